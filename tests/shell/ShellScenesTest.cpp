/*
 * Follows the scene changes of the shell: loading to home, home to battle by the play button, and
 * back home through the transition scene. ShellScenes registers the real scenes, and a stub stands
 * in for the battle. Unlike the base fixture, this one also feeds taps to the UI.
 */
#include <gtest/gtest.h>

#include "battle/data/BattleEntry.h"
#include "core/ValueControl.h"

#include "engine/UiSystem.h"
#include "engine/ui/WidgetTree.h"
#include "shell/ShellFixture.h"
#include "shell/ShellScenes.h"

using namespace siege;
using siege::shell::testing::ShellFixture;

namespace {

class ShellScenesTest : public ShellFixture {
 protected:
  // Frame cannot be used for a tap because it has no UI step. The UI must see the input after
  // BeginFrame and before the world runs.
  void Tap(engine::Vec2 at) {
    input.Tap(at);
    input.BeginFrame();
    ui.ProcessInput(input);
    world->Frame(1.0 / 60.0);
    app->DeliverCallbacks();
  }
  // Built on the world of the base class, which exists by then, and destroyed before the base
  // destructor resets that world.
  engine::UiSystem ui{*world};
};

TEST_F(ShellScenesTest, HomeButtonEntersTheNextLevelAndTheTransitionLeadsHome) {
  shell::ShellScenes::Register(*world);
  world->Scenes().Register("Expedition", [](engine::Engine& e) { e.CreateObject("Battle"); });
  core::ValueControl::GMGameLevel(3);
  world->Scenes().LoadScene(shell::ShellScenes::kLoading);
  // 103 frames are about 1.7 s, by which time the loading scene has given way to the home scene.
  Frames(103);
  ASSERT_EQ(world->Scenes().ActiveSceneName(), "merge");
  Frame();
  Tap(*engine::WidgetTree::FindTextCentre(*world, "出征"));
  // Half a second is 30 frames; one more steps past it.
  Frames(31);  // the play button waits half a second
  EXPECT_EQ(world->Scenes().ActiveSceneName(), "Expedition");
  EXPECT_EQ(battle::BattleEntry::GetLevelID(), 3);
  world->Scenes().LoadScene(shell::ShellScenes::kLoadingUI);
  Frames(3);
  EXPECT_EQ(world->Scenes().ActiveSceneName(), "merge");
  EXPECT_EQ(shell::LoadingUI::page, 1);
}

TEST_F(ShellScenesTest, MergeInAnyCaseFindsTheHomeScene) {
  shell::ShellScenes::Register(*world);
  EXPECT_TRUE(world->Scenes().LoadScene("Merge"));
  Frame();
  EXPECT_EQ(world->Scenes().ActiveSceneName(), "merge");
}

}  // namespace
