/*
 * Drives the settings popup, the older settings dialog, the click sound of buttons and the back
 * key's quit in the headless world of ShellFixture. The fixture here adds an audio player over a
 * silent backend and lends it to SoundControl for the length of one test, so the backend's record
 * of music and effects can be read in place of sound. The tests build the widgets by hand, assign
 * them to the component's fields and run a frame before they act. They then read the result from
 * the settings store, the backend, the clipboard or the quit request.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/ValueControl.h"
#include "engine/AudioPlayer.h"
#include "engine/Button.h"
#include "engine/PointerEventData.h"
#include "shell/AlertSettings.h"
#include "shell/ButtonAudioMgr.h"
#include "shell/ExitApp.h"
#include "shell/SettingView.h"
#include "shell/ShellFixture.h"
#include "shell/SoundControl.h"

using namespace siege;
using siege::shell::testing::ShellFixture;

namespace {

class SettingsTest : public ShellFixture {
 protected:
  // The raw pointer is taken before the backend is moved into the player, which owns it from then
  // on. It is valid only as long as player lives.
  SettingsTest() {
    auto silent = std::make_unique<engine::NullAudioBackend>();
    backend = silent.get();
    player = std::make_unique<engine::AudioPlayer>(std::move(silent), "sounds");
    player->RegisterEffect("dianji", "click.wav");
    player->RegisterEffect("Upgrade", "level_up.wav");
    player->RegisterMusic("bgm1", "home.wav");
    shell::SoundControl::SetAudioPlayer(player.get());
  }
  // This body runs before player is destroyed and before the base destructor takes the world down,
  // so components that die there find no dangling player in SoundControl.
  ~SettingsTest() override { shell::SoundControl::SetAudioPlayer(nullptr); }

  engine::NullAudioBackend* backend = nullptr;
  std::unique_ptr<engine::AudioPlayer> player;
};

TEST_F(SettingsTest, SettingsPopupTogglesWriteTheSwitchesAndShowVersionAndGroup) {
  shell::SoundControl::Instance();
  engine::GameObject* o = engine::GameObject::Create("设置弹窗");
  auto* view = o->AddComponent<shell::SettingView>();
  auto* version = engine::GameObject::Create("版本号", o)->AddComponent<engine::Text>();
  auto* group = engine::GameObject::Create("内测QQ群", o)->AddComponent<engine::Text>();
  auto* music = engine::GameObject::Create("音乐", o)->AddComponent<engine::Toggle>();
  auto* sound = engine::GameObject::Create("音效", o)->AddComponent<engine::Toggle>();
  view->版本号 = version;
  view->内测QQ群 = group;
  view->音乐 = music;
  view->音效 = sound;
  // The four fields have to be assigned before this first frame, because the texts and toggle
  // states checked next are filled in by it.
  Frame();
  EXPECT_EQ(version->text, "v" + engine::Application::Version());
  EXPECT_EQ(group->text, std::string("内测QQ群: ") + shell::SettingView::qq);
  EXPECT_TRUE(music->IsOn());  // fresh install: both on
  EXPECT_TRUE(sound->IsOn());

  // The stored switch is inverted: off writes 1 and on writes 0. The default of -1 matches
  // neither, so a key that was never written fails the check too.
  music->SetIsOn(false);
  EXPECT_EQ(store.GetInt("SettingsBGM", -1), 1);
  EXPECT_EQ(backend->music, "");
  music->SetIsOn(true);
  EXPECT_EQ(store.GetInt("SettingsBGM", -1), 0);
  EXPECT_EQ(backend->music, "home.wav");
  sound->SetIsOn(false);
  EXPECT_EQ(store.GetInt("SettingsSound", -1), 1);

  view->复制();
  EXPECT_EQ(app->GetClipboardText(), shell::SettingView::qq);

  engine::Destroy(view);  // the toggles stay: they reach the view no more
  Frame();
  // SettingsBGM is still 0 from the last switch to on. A listener that outlived the view would
  // write 1 here.
  music->SetIsOn(false);
  EXPECT_EQ(store.GetInt("SettingsBGM", -1), 0);
}

TEST_F(SettingsTest, ButtonAudioPlaysTheClickOnlyWithAButton) {
  engine::GameObject* with = engine::GameObject::Create("with");
  auto* button = with->AddComponent<engine::Button>();
  auto* audio = with->AddComponent<shell::ButtonAudioMgr>();
  engine::GameObject* without = engine::GameObject::Create("without");
  auto* lonely = without->AddComponent<shell::ButtonAudioMgr>();
  Frame();
  EXPECT_EQ(lonely->GetButton(), nullptr);
  EXPECT_EQ(audio->GetButton(), button);
  engine::PointerEventData data;
  // The click is handed straight to the button, without hit testing. What the backend records is
  // the file registered for the effect, not its name "dianji".
  button->OnPointerClick(data);
  EXPECT_EQ(backend->effects, std::vector<std::string>{"click.wav"});
  // Only the audio component goes. The button stays and is clicked again, so a count still at 1
  // shows that the sound came through the component's own listener.
  world->Destroy(audio);
  Frame();
  button->OnPointerClick(data);  // listener removed with it
  EXPECT_EQ(backend->effects.size(), 1u);
}

TEST_F(SettingsTest, OlderDialogBlocksTheBackKeyQuitUntilDestroyed) {
  engine::GameObject::Create("ExitApp")->AddComponent<shell::ExitApp>();
  engine::GameObject* dialog = engine::GameObject::Create("AlertSettings");
  auto* alert = dialog->AddComponent<shell::AlertSettings>();
  auto* bgm = engine::GameObject::Create("BGM", dialog)->AddComponent<engine::Toggle>();
  alert->ToggleBGM = bgm;
  // Set before the first frame, so the toggle has to come up off from the stored switch.
  core::ValueControl::SetSettingsIsPlayBGM(false);
  Frame();
  EXPECT_FALSE(bgm->IsOn());
  EXPECT_TRUE(shell::ExitApp::Instance()->ban);

  PressBack();  // closes the dialog, does not arm the quit
  Frame();
  Frame();
  EXPECT_EQ(engine::Engine::Current().FindObject("AlertSettings"), nullptr);
  EXPECT_FALSE(shell::ExitApp::Instance()->ban);
  EXPECT_FALSE(shell::ExitApp::Instance()->canExit);
  // Each press needs a frame of its own, since PressBack only queues the key. canExit was still
  // false before these two, so the press that closed the dialog counts for neither of them.
  PressBack();
  Frame();
  PressBack();
  Frame();
  EXPECT_TRUE(app->QuitRequested());
}

TEST_F(SettingsTest, OlderDialogWritesEachSwitchFromItsToggle) {
  engine::GameObject* dialog = engine::GameObject::Create("AlertSettings");
  auto* alert = dialog->AddComponent<shell::AlertSettings>();
  auto* bgm = engine::GameObject::Create("BGM", dialog)->AddComponent<engine::Toggle>();
  auto* sound = engine::GameObject::Create("Sound", dialog)->AddComponent<engine::Toggle>();
  auto* vibration = engine::GameObject::Create("Vibration", dialog)->AddComponent<engine::Toggle>();
  alert->ToggleBGM = bgm;
  alert->ToggleSound = sound;
  alert->ToggleVibration = vibration;
  Frame();
  // Changing the toggles without notifying runs no listener, so the switches can change only
  // through the ChangeState calls below.
  bgm->SetIsOnWithoutNotify(false);
  sound->SetIsOnWithoutNotify(false);
  vibration->SetIsOnWithoutNotify(true);
  // The music toggle is already off at this point. The switch still reading on shows that an index
  // out of range copies nothing from it.
  alert->ChangeState(7);  // unknown: nothing
  EXPECT_TRUE(core::ValueControl::SettingsIsPlayBGM());
  alert->ChangeState(0);
  alert->ChangeState(1);
  alert->ChangeState(2);
  EXPECT_FALSE(core::ValueControl::SettingsIsPlayBGM());
  EXPECT_FALSE(core::ValueControl::SettingsIsPlaySound());
  EXPECT_TRUE(core::ValueControl::SettingsIsVibration());
  alert->CopyText();
  EXPECT_EQ(app->GetClipboardText(), shell::AlertSettings::kSupportGroup);
}

}  // namespace
