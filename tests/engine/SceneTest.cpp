/*
 * Drives scene loading frame by frame and checks what is torn down, what survives and in which
 * order. The fixture registers two scenes whose builders bump g_builds and create one object with
 * a Recorder, which writes its lifecycle callbacks to the shared log. A test asks for a scene,
 * runs a frame so the load can happen at its end, then looks at the log, the active name or an
 * ObjectRef.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RecorderComponent.h"

using namespace siege::engine;
using siege::engine::testing::OnUpdate;
using siege::engine::testing::Recorder;
using Log_ = std::vector<std::string>;

namespace {

int g_builds = 0;  // static game state: must survive loads

class Scenes : public ::testing::Test {
 protected:
  Scenes() {
    // The counter outlives each fixture, so without this reset the builds of earlier tests in the
    // same process would add to the expected 2.
    g_builds = 0;
    engine.Scenes().Register("merge", [this](Engine&) {
      ++g_builds;
      GameObject::Create("MergeMain")->AddComponent<Recorder>(log, "merge");
    });
    engine.Scenes().Register("Expedition", [this](Engine&) {
      ++g_builds;
      GameObject::Create("ExpeditionSceneMgr")->AddComponent<Recorder>(log, "exp");
    });
  }
  Log_ log;  // outlives the engine, whose teardown still logs
  Engine engine;
};

}  // namespace

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrame) {
  engine.Scenes().LoadScene("merge");
  // The scene is built at the end of this frame, so its Awake and OnEnable fall before log.clear()
  // and its Start opens the next frame's log.
  engine.RunFrames(1);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "merge");
  log.clear();
  // Home is created after MergeMain and updates after it, so "asked" follows merge:Update. The
  // PendingScene() test keeps it from asking twice.
  GameObject::Create("Home")->AddComponent<OnUpdate>([&](int) {
    if (engine.Scenes().ActiveSceneName() == "merge" && !engine.Scenes().PendingScene()) {
      EXPECT_TRUE(engine.Scenes().LoadScene("Expedition"));
      log.push_back("asked");
    }
  });
  engine.RunFrames(1);
  // The frame that asked finishes with the old scene, then the new one is built.
  EXPECT_EQ(log, (Log_{"merge:Start", "merge:Update", "asked", "merge:LateUpdate", "merge:OnDisable",
                       "merge:OnDestroy", "exp:Awake", "exp:OnEnable"}));
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Expedition");
  EXPECT_EQ(engine.FindObject("Home"), nullptr);
  log.clear();
  engine.RunFrames(1);
  EXPECT_EQ(log, (Log_{"exp:Start", "exp:Update", "exp:LateUpdate"}));
  EXPECT_EQ(g_builds, 2);
}

TEST_F(Scenes, DontDestroyOnLoadSurvivesWithItsChildren) {
  engine.Scenes().LoadScene("merge");
  engine.RunFrames(1);
  GameObject* app = GameObject::Create("ApplicationManager");
  GameObject* child = GameObject::Create("child", app);
  DontDestroyOnLoad(child);  // applies to the root
  // Raw pointers could not tell whether their objects were destroyed; the refs turn false when
  // that happens.
  ObjectRef appRef(app), childRef(child), mergeRef(engine.FindObject("MergeMain"));
  engine.Scenes().LoadScene("Expedition");
  engine.RunFrames(1);
  EXPECT_TRUE(appRef);
  EXPECT_TRUE(childRef);
  EXPECT_FALSE(mergeRef);
  EXPECT_TRUE(app->IsDontDestroyOnLoad());
}

TEST_F(Scenes, UnknownSceneIsAnErrorAndKeepsTheCurrentOne) {
  engine.Scenes().LoadScene("merge");
  engine.RunFrames(1);
  LogCapture capture;
  EXPECT_TRUE(engine.Scenes().LoadScene("Expedition"));
  EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Unknown scene: Nowhere"));
  engine.RunFrames(1);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Expedition");  // the valid request still stands

  EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
  engine.RunFrames(1);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Expedition");
  EXPECT_NE(engine.FindObject("ExpeditionSceneMgr"), nullptr);
}

TEST_F(Scenes, NamesMatchWithoutLetterCaseAsAFallback) {
  EXPECT_TRUE(engine.Scenes().LoadScene("Merge"));
  engine.RunFrames(1);
  // The active name is the registered spelling, not the one asked for.
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "merge");
}

TEST_F(Scenes, ReloadBuildsAFreshScene) {
  LogCapture capture;
  EXPECT_FALSE(engine.Scenes().ReloadScene());  // nothing loaded yet
  engine.Scenes().LoadScene("Expedition");
  engine.RunFrames(1);
  ObjectRef first(engine.FindObject("ExpeditionSceneMgr"));
  EXPECT_TRUE(engine.Scenes().ReloadScene());
  engine.RunFrames(1);
  EXPECT_FALSE(first);
  EXPECT_NE(engine.FindObject("ExpeditionSceneMgr"), nullptr);
  // One build for the load and one for the reload; the refused reload at the start adds none.
  EXPECT_EQ(g_builds, 2);
}

TEST_F(Scenes, ChangesMadeByABuilderToKeptObjectsTakeEffect) {
  GameObject* kept = GameObject::Create("SoundControl");
  kept->AddComponent<Recorder>(log, "sound");
  DontDestroyOnLoad(kept);
  // The builder runs after kept's LateUpdate, so OnDisable comes last in the log. The captured
  // pointer is still valid then because DontDestroyOnLoad keeps the object through the load.
  engine.Scenes().Register("quiet", [kept](Engine&) { kept->SetActive(false); });
  engine.Scenes().LoadScene("quiet");
  engine.RunFrames(1);
  EXPECT_EQ(log, (Log_{"sound:Awake", "sound:OnEnable", "sound:Start", "sound:Update", "sound:LateUpdate",
                       "sound:OnDisable"}));
}
