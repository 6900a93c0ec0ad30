#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerPrefsKeys.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "shell/Loading.h"
#include "shell/LoadingUI.h"
#include "shell/ShellFixture.h"
#include "shell/ShellScenes.h"

using namespace siege;
using siege::shell::testing::ShellFixture;

namespace {

class LoadingTest : public ShellFixture {
 protected:
  LoadingTest() {
    // The builder stores its objects in the fixture, so each load of Boot replaces the three
    // pointers. They are null until the first load has run its frame.
    world->Scenes().Register("Boot", [this](engine::Engine&) {
      engine::GameObject* o = engine::GameObject::Create("Loading");
      bar = o->AddComponent<engine::Image>();
      label = engine::GameObject::Create("Percent", o)->AddComponent<engine::Text>();
      loading = o->AddComponent<shell::Loading>();
      loading->image_Progress = bar;
      loading->text_Progress = label;
    });
    world->Scenes().Register("merge", [this](engine::Engine&) { ++homeBuilds; });
  }

  // Frames until the home scene is active, recording the bar each frame.
  int RunUntilHome(int limit = 300) {
    world->Scenes().LoadScene("Boot");
    Frame();  // the scene is built at the end of this frame
    for (int frame = 1; frame <= limit; ++frame) {
      Frame();
      // Checked before the bar is read: once home is active the Boot objects are gone, and loading
      // must not be touched. The frame that reaches home therefore adds no entry to progress.
      if (world->Scenes().ActiveSceneName() == "merge") return frame;
      progress.push_back(loading->Progress());
    }
    // Tells a bar that never finished from a real frame count, which starts at 1.
    return -1;
  }

  engine::Image* bar = nullptr;
  engine::Text* label = nullptr;
  shell::Loading* loading = nullptr;
  int homeBuilds = 0;
  std::vector<int> progress;
};

TEST_F(LoadingTest, BarFillsOneStepPerFrameThenLoadsHome) {
  engine::LogCapture log;
  int frames = RunUntilHome();
  // The desktop asks no permission: 1..100 one per frame from the start, and
  // the home scene is built in the frame after 100.
  ASSERT_EQ(frames, 101);
  ASSERT_EQ(progress.size(), 100u);
  // The first recorded frame already shows 1, not 0, so entry i - 1 holds i.
  for (int i = 1; i <= 100; ++i) EXPECT_EQ(progress[size_t(i - 1)], i) << "frame " << i;
  EXPECT_EQ(homeBuilds, 1);
  EXPECT_FALSE(log.Contains("external storage"));
  EXPECT_FALSE(log.Contains("Permission"));
  EXPECT_TRUE(log.Contains("允许跳转"));
  // The default is 0, so this also fails if the key was never written.
  EXPECT_EQ(store.GetInt(core::PlayerPrefsKeys::OnApplicationEnterPopupSignInOnce, 0), 1);
}

TEST_F(LoadingTest, UpdateUiShowsFillAndPercent) {
  world->Scenes().LoadScene("Boot");
  Frame();
  // The argument is a whole percentage: 37 gives a fill of 37 / 100 and is printed as it is.
  loading->UpdateUI(37);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.37f);
  EXPECT_EQ(label->text, "37%");
}

TEST_F(LoadingTest, OnThePhoneEveryAnswerStillLoadsHome) {
  for (auto answer : {engine::PermissionResult::Granted, engine::PermissionResult::Denied,
                      engine::PermissionResult::AskAgain}) {
    homeBuilds = 0;
    progress.clear();
    shell::Loading::SetPermissionRequest(
        [answer](const std::string& permission, std::function<void(engine::PermissionResult)> done) {
          EXPECT_EQ(permission, "android.permission.READ_PHONE_STATE");
          // Answered inside the request itself, and the bar still waits for the next frame before
          // it moves.
          done(answer);
        });
    // A new capture for each answer, so the Granted line from the first round cannot satisfy or
    // break the later checks.
    engine::LogCapture log;
    // The answer is seen a frame after the ask, then the bar fills.
    EXPECT_EQ(RunUntilHome(), 102);
    EXPECT_EQ(progress[0], 0);
    EXPECT_EQ(homeBuilds, 1);
    if (answer == engine::PermissionResult::Granted) {
      EXPECT_TRUE(log.Contains("We have permission to access external storage!"));
    } else {
      EXPECT_TRUE(log.Contains(std::string("Permission state: ") +
                               (answer == engine::PermissionResult::Denied ? "Denied" : "AskAgain")));
      EXPECT_FALSE(log.Contains("We have permission"));
    }
  }
}

TEST_F(LoadingTest, NoPermissionAnswerHoldsTheBar) {
  shell::Loading::SetPermissionRequest(
      [](const std::string&, std::function<void(engine::PermissionResult)>) {});
  EXPECT_EQ(RunUntilHome(50), -1);
  EXPECT_EQ(loading->Progress(), 0);
}

TEST_F(LoadingTest, TheShellsOwnScenesReachTheHomeFrame) {
  // Registers the real scenes under the names in use, so merge now builds the actual home frame
  // instead of counting.
  shell::ShellScenes::Register(*world);
  world->Scenes().LoadScene(shell::ShellScenes::kLoading);
  // One frame to build the loading scene and 101 to reach home, with a few to spare.
  Frames(110);
  EXPECT_EQ(world->Scenes().ActiveSceneName(), "merge");
  EXPECT_NE(shell::MergeMain::GetInstance(), nullptr);
}

TEST_F(LoadingTest, TransitionCyclesTheTipsAndGoesHome) {
  engine::Text* tip = nullptr;
  world->Scenes().Register("LoadingUI", [&](engine::Engine&) {
    engine::GameObject* o = engine::GameObject::Create("LoadingUI");
    if (!tip) {  // kept, so the tip can be read after the scene went home
      engine::GameObject* kept = engine::GameObject::Create("Tip");
      world->DontDestroyOnLoad(kept);
      tip = kept->AddComponent<engine::Text>();
    }
    o->AddComponent<shell::LoadingUI>()->TextContent = tip;
  });
  std::vector<std::string> shown;
  // Five visits for four tips, so the last one shows the wrap back to the first. The position has
  // to survive between visits, because each builds a new LoadingUI component.
  for (int visit = 0; visit < 5; ++visit) {
    world->Scenes().LoadScene("LoadingUI");
    Frame();  // built
    Frame();  // started: tip shown, home asked
    shown.push_back(tip->text);
    EXPECT_EQ(world->Scenes().ActiveSceneName(), "merge");
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"强化技能可以得到更好的游戏体验", "不要一味的升级，尝试尝试快攻",
                                             "可以通过商店免费获得碎片", "可以通过看广告快速获得",
                                             "强化技能可以得到更好的游戏体验"}));
  EXPECT_EQ(homeBuilds, 5);
}

}  // namespace
