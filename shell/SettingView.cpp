/*
 * Shows the stored music and sound switches on their toggles and writes the player's changes back
 * through ValueControl. OnEnable only reads, while Start fills the texts and attaches the
 * listeners. A widget whose handle is empty is skipped.
 */
#include "shell/SettingView.h"

#include "core/ValueControl.h"
#include "engine/Application.h"
#include "shell/DialogUtils.h"

namespace siege::shell {

void SettingView::OnEnable() {
  if (engine::Toggle* t = 音乐.Get()) t->SetIsOnWithoutNotify(core::ValueControl::SettingsIsPlayBGM());
  if (engine::Toggle* t = 音效.Get()) t->SetIsOnWithoutNotify(core::ValueControl::SettingsIsPlaySound());
}

void SettingView::Start() {
  if (engine::Text* t = 版本号.Get()) t->text = "v" + engine::Application::Version();
  if (engine::Text* t = 内测QQ群.Get()) t->text = std::string("内测QQ群: ") + qq;
  // The toggles may outlive the view: their listeners reach it through a handle.
  engine::Handle<SettingView> self(this);
  // The helper borrows self only while Start runs; each listener keeps its own copy.
  auto bind = [&self](engine::Toggle* t, void (SettingView::*set)(bool)) {
    t->onValueChanged.AddListener([self, set](bool on) {
      if (SettingView* view = self.Get()) (view->*set)(on);
    });
  };
  // The toggles take the stored values before their listeners are attached here, and without
  // notifying, so showing them does not write back to the store.
  OnEnable();
  if (engine::Toggle* t = 音乐.Get()) bind(t, &SettingView::SetMusic);
  if (engine::Toggle* t = 音效.Get()) bind(t, &SettingView::SetSound);
  if (engine::Toggle* t = 震动.Get()) bind(t, &SettingView::SetVibrate);
}

void SettingView::复制() {
  if (engine::Application* app = engine::Application::CurrentOrNull()) app->SetClipboardText(qq);
  DialogUtils::ShowTextTips("已复制", false);
}

void SettingView::SetMusic(bool on) { core::ValueControl::SetSettingsIsPlayBGM(on); }

void SettingView::SetSound(bool on) { core::ValueControl::SetSettingsIsPlaySound(on); }

}  // namespace siege::shell
