#include <gtest/gtest.h>

#include "engine/UiSystem.h"
#include "shell/ShellFixture.h"
#include "shell/ShellScenes.h"

using namespace siege;
using siege::shell::testing::ShellFixture;

namespace {

class ShellScenesTest : public ShellFixture {
 protected:
  void Tap(engine::Vec2 at) {
    input.Tap(at);
    input.BeginFrame();
    ui.ProcessInput(input);
    world->Frame(1.0 / 60.0);
    app->DeliverCallbacks();
  }
  engine::UiSystem ui{*world};
};

TEST_F(ShellScenesTest, HomeButtonLeadsToTheTestSceneAndBackHomeThroughTheTransition) {
  shell::ShellScenes::Register(*world);
  world->Scenes().LoadScene(shell::ShellScenes::kLoading);
  Frames(103);
  ASSERT_EQ(world->Scenes().ActiveSceneName(), "merge");
  Frame();
  Tap({540, 1485});
  EXPECT_EQ(world->Scenes().ActiveSceneName(), shell::ShellScenes::kTest);
  Frame();
  Tap({540, 1285});
  EXPECT_EQ(world->Scenes().ActiveSceneName(), shell::ShellScenes::kLoadingUI);
  Frames(2);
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
