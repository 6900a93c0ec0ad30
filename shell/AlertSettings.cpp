/*
 * Shows the stored settings on three toggles and writes a toggle's state back when ChangeState is
 * called with its index. Start also marks the dialog as open and bans the exit button; CloseUI
 * clears the mark and destroys the object, and OnDestroy lifts the ban.
 */
#include "shell/AlertSettings.h"

#include "core/ValueControl.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "shell/AppInput.h"
#include "shell/ExitApp.h"
#include "shell/SoundControl.h"
#include "shell/home/MergeUI.h"

namespace siege::shell {

void AlertSettings::Start() {
  // Set without notifying, because filling in the stored value is not a change by the player and
  // must not run the toggle's listeners.
  if (engine::Toggle* t = ToggleBGM.Get()) t->SetIsOnWithoutNotify(core::ValueControl::SettingsIsPlayBGM());
  if (engine::Toggle* t = ToggleSound.Get())
    t->SetIsOnWithoutNotify(core::ValueControl::SettingsIsPlaySound());
  if (engine::Toggle* t = ToggleVibration.Get())
    t->SetIsOnWithoutNotify(core::ValueControl::SettingsIsVibration());
  if (MergeUI* frame = MergeUI::GetInstance()) frame->isOpenTwoUI = true;
  if (ExitApp* exit = ExitApp::Instance()) exit->BanButton(true);
}

void AlertSettings::Update() {
  engine::Input* input = AppInput::Current();
  if (input && (input->GetKeyDown(engine::Key::Escape) || input->GetKeyDown(engine::Key::Home))) CloseUI();
}

void AlertSettings::OnDestroy() {
  // Lifted here and not in CloseUI, so the ban also ends when the dialog is destroyed some other
  // way.
  if (ExitApp* exit = ExitApp::Instance()) exit->BanButton(false);
}

void AlertSettings::ChangeState(int index) {
  switch (index) {
    case 0:
      // The switch's setter already tells the sound control; telling it a
      // second time would restart the music twice.
      if (engine::Toggle* t = ToggleBGM.Get()) core::ValueControl::SetSettingsIsPlayBGM(t->IsOn());
      break;
    case 1:
      // The toggle already holds the new state when this runs; a missing toggle leaves the setting
      // as it was.
      if (engine::Toggle* t = ToggleSound.Get()) core::ValueControl::SetSettingsIsPlaySound(t->IsOn());
      break;
    case 2:
      if (engine::Toggle* t = ToggleVibration.Get()) core::ValueControl::SetSettingsIsVibration(t->IsOn());
      break;
    default:
      break;
  }
}

void AlertSettings::CopyText() {
  SoundControl::Instance().PlayOneShot("Upgrade");
  if (engine::Application* app = engine::Application::CurrentOrNull()) app->SetClipboardText(kSupportGroup);
}

void AlertSettings::CloseUI() {
  if (MergeUI* frame = MergeUI::GetInstance()) frame->isOpenTwoUI = false;
  // A second close while destruction is under way must not ask for it again.
  if (!GetGameObject()->IsDestroying()) GetEngine().Destroy(GetGameObject());
}

}  // namespace siege::shell
