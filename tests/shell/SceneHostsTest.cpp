/*
 * Checks that installed scene hosts give the running scenes their music, alert dialogs and
 * settings popup. The tests go through the real screens, from home by the battle button into the
 * expedition, and read the results from the fixture's audio, tip and store. Hosts are installed in
 * the constructor, before a test opens its first scene.
 */
#include <gtest/gtest.h>

#include "battle/data/BattleFeedback.h"
#include "engine/RectTransform.h"
#include "engine/Toggle.h"
#include "shell/DialogAlert.h"
#include "shell/HomeFixture.h"
#include "shell/SceneHosts.h"

using namespace siege;
using shell::testing::HomeFixture;

namespace {

class SceneHostsTest : public HomeFixture {
 protected:
  SceneHostsTest() { shell::SceneHosts::Install(engine); }
  void TapGear() {
    Tap(engine.FindObject("MergeMain/TopPanel/SettingsBtn")
            ->GetComponent<engine::RectTransform>()
            ->CanvasBounds()
            .Center());
  }
};

TEST_F(SceneHostsTest, HomePlaysTheChaptersMusicAndTheBattleItsOwn) {
  OpenHome(5);
  EXPECT_EQ(audio->music, "bgm1.wav");
  Frames(2);
  TapText("出征");
  // Leaves time for the change of scene before its name is checked.
  Seconds(0.6);
  ASSERT_EQ(Scene(), "Expedition");
  Frames(1);
  EXPECT_EQ(audio->music, "battle.wav");
  EXPECT_FALSE(audio->musicPaused);

  // Muted and back on in the battle: the battle's music again.
  core::ValueControl::SetSettingsIsPlayBGM(false);
  // An empty name means that no music is playing.
  EXPECT_EQ(audio->music, "");
  core::ValueControl::SetSettingsIsPlayBGM(true);
  EXPECT_EQ(audio->music, "battle.wav");

  OpenHome(10);  // chapter 2
  EXPECT_EQ(audio->music, "bgm2.wav");
}

TEST_F(SceneHostsTest, BattleAlertsReachTheScreenThroughTheScenesDialogHost) {
  OpenHome(5);
  Frames(2);
  TapText("出征");
  Seconds(0.6);
  ASSERT_EQ(Scene(), "Expedition");
  Frames(1);
  EXPECT_NE(shell::DialogAlert::Instance(), nullptr);
  battle::BattleFeedback::ShowMainText("成功占领建筑10秒", 1);
  EXPECT_EQ(Tip(), "成功占领建筑10秒");
  // The alert was asked to stay for 1 second, so after 1.1 it must be gone.
  Seconds(1.1);
  EXPECT_EQ(Tip(), "");
}

TEST_F(SceneHostsTest, TheGearOpensTheSettingsWhoseMusicSwitchStopsAndResumesTheMusic) {
  OpenHome(5);
  Frames(2);
  TapGear();
  Seconds(0.35);
  ASSERT_TRUE(engine::ViewManager::Instance().IsShowing("设置弹窗"));
  EXPECT_TRUE(Shows("v" + engine::Application::Version()));
  auto* music = engine.FindObject("ViewManager/设置弹窗/Container/音乐")->GetComponent<engine::Toggle>();
  EXPECT_TRUE(music->IsOn());
  TapText("音乐");
  EXPECT_FALSE(music->IsOn());
  // The stored number is the reverse of the switch: 1 is music off, 0 is music on. The default of
  // -1 would show that nothing had been stored.
  EXPECT_EQ(store.GetInt("SettingsBGM", -1), 1);
  EXPECT_EQ(audio->music, "");
  TapText("音乐");
  EXPECT_EQ(store.GetInt("SettingsBGM", -1), 0);
  EXPECT_EQ(audio->music, "bgm1.wav");

  TapText("音效");
  EXPECT_FALSE(core::ValueControl::SettingsIsPlaySound());
  TapText("确定");
  Seconds(0.3);
  EXPECT_FALSE(engine::ViewManager::Instance().IsShowing("设置弹窗"));
  // Shown again, it reads the stored switches.
  core::ValueControl::SetSettingsIsPlaySound(true);
  // The sound was switched on behind the closed popup, so a toggle that kept its old state would
  // still be off here.
  TapGear();
  Seconds(0.35);
  EXPECT_TRUE(
      engine.FindObject("ViewManager/设置弹窗/Container/音效")->GetComponent<engine::Toggle>()->IsOn());
}

}  // namespace
