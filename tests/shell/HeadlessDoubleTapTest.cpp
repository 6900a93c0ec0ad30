#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/view/BattleScenes.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/sim/ReferenceBotPlayer.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/InMemoryServices.h"
#include "engine/WallClock.h"
#include "shell/SessionScript.h"
#include "shell/ShellScene.h"

using namespace siege;

namespace {

namespace fs = std::filesystem;
using battle::BuildBaseMgr;
using battle::BuildBelong;

// The real battle of main level 1 behind a headless front end, fed a session
// script as `siege --headless --script` feeds it. The wall clock moves only
// when the test says, so it can play a fast machine (standing still) or a slow
// one (seconds a frame).
class HeadlessDoubleTap : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  HeadlessDoubleTap() : InMemoryServices(3, fs::path(SIEGE_SOURCE_DIR) / "assets") {
    Reset();
    battle::ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");
    battle::BattleScenes::Register(engine);
    engine.Scenes().Register("merge", [](engine::Engine& e) { e.CreateObject("Home"); });
    battle::ReferenceBotPlayer::Install(false);
  }
  ~HeadlessDoubleTap() override { Reset(); }
  static void Reset() {
    battle::BattleEntry::ResetForTests();
    battle::BattleFeedback::ResetForTests();
    battle::ExpeditionManager::ResetForTests();
    core::ValueControl::ResetForTests();
  }

  // Into the battle, then on until the player's first camp can pay for an upgrade.
  BuildBaseMgr* CampReadyToUpgrade() {
    started_ = false;
    battle::BattleEntry::SetLevelID(1, battle::SectionType::Main);
    EXPECT_TRUE(engine.Scenes().LoadScene(battle::ExpeditionManager::SectionSceneName));
    for (int i = 0; i < 60 * 60; ++i) {
      scene.Frames(1);
      if (!started_ || !battle::ExpeditionBuildMgr::Instance) continue;
      auto camps = battle::ExpeditionBuildMgr::Instance->OnGetBuildsByType(BuildBelong::Player, false);
      if (!camps.empty() && camps.front()->IsCanUpGrade()) return camps.front();
    }
    return nullptr;
  }

  // Plays the script; the wall clock moves wallMillisPerFrame after each frame.
  void Play(const std::string& text, int64_t wallMillisPerFrame) {
    shell::SessionScript script;
    ASSERT_FALSE(shell::SessionScript::Parse(text, "taps.txt", script).has_value());
    for (int frame = 0; frame <= script.LastFrame() + 1; ++frame) {
      script.InjectInput(frame, front.GetInput());
      scene.Frames(1);
      clock.AdvanceMillis(wallMillisPerFrame);
    }
  }

  engine::FixedWallClock clock{1'700'000'000'000LL, 8 * 3600};
  engine::ScopedServices withClock{[this] {
    engine::Services s = engine::Services::Current();
    s.wallClock = &clock;
    return s;
  }()};
  shell::testing::ShellScene scene;  // takes the services above, the clock with them
  engine::Engine& engine = scene.engine;
  engine::FrontEnd& front = scene.fe;

 private:
  bool started_ = false;
  engine::Subscription onStart_ =
      engine.Events().AddListener(core::EventName::OnGameStart, [this] { started_ = true; });
};

struct TapCase {
  const char* name;
  int gapFrames;  // at 60 a second
  int64_t wallMillisPerFrame;
  bool upgrades;
};

// Only the frames between the taps count, never how long the machine took.
TEST_F(HeadlessDoubleTap, TheFrameClockDecidesNotTheMachinesSpeed) {
  const TapCase cases[] = {
      {"10 frames apart on a fast machine", 10, 0, true},
      {"10 frames apart on a slow machine", 10, 2000, true},
      {"29 frames apart (483 ms)", 29, 0, true},
      {"31 frames apart (517 ms) on a fast machine", 31, 0, false},
      {"a second apart, the device clock set back meanwhile", 60, -3'600'000 / 60, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BuildBaseMgr* camp = CampReadyToUpgrade();
    ASSERT_NE(camp, nullptr) << "the player's camp never had enough soldiers to upgrade";
    const int level = camp->startLevel;
    engine::Vec2 at = front.WorldCamera().WorldToScreen(camp->Position());
    const std::string tap =
        " tap " + std::to_string(std::lround(at.x)) + " " + std::to_string(std::lround(at.y));
    Play("0" + tap + "\n" + std::to_string(c.gapFrames) + tap + "\n", c.wallMillisPerFrame);
    EXPECT_EQ(camp->startLevel, c.upgrades ? level + 1 : level);
    Reset();
  }
}

}  // namespace
