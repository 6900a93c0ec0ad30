#include "battle/sim/ReferenceBotPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/view/BattleScenes.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/InMemoryServices.h"

namespace siege::battle {
namespace {

namespace fs = std::filesystem;
constexpr double kStep = 1.0 / 60.0;

// The bot inside the real battle scene of main level 1: it plays the player's
// side from the start and stops at the end.
class BotPlayerTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  BotPlayerTest() : InMemoryServices(5, fs::path(SIEGE_SOURCE_DIR) / "assets") {
    Reset();
    ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");
    BattleScenes::Register(engine);
    engine.Scenes().Register("merge", [](engine::Engine& e) { e.CreateObject("Home"); });
  }
  ~BotPlayerTest() override {
    ReferenceBotPlayer::Install(false);
    Reset();
  }
  static void Reset() {
    BattleEntry::ResetForTests();
    BattleFeedback::ResetForTests();
    ExpeditionManager::ResetForTests();
    core::ValueControl::ResetForTests();
  }
  // Enters main level 1 and runs until "OnGameStart".
  bool Start() {
    started_ = false;
    BattleEntry::SetLevelID(1, SectionType::Main);
    EXPECT_TRUE(engine.Scenes().LoadScene(ExpeditionManager::SectionSceneName));
    return engine.RunUntil([this] { return started_; }, 600, kStep);
  }
  int PlayerLevels() {
    int sum = 0;
    for (BuildBaseMgr* b : ExpeditionBuildMgr::Instance->OnGetBuildsByType(BuildBelong::Player, false))
      sum += b->OnGetBuildLevel();
    return sum;
  }

  engine::Engine engine;

 private:
  bool started_ = false;
  engine::Subscription onStart_ =
      engine.Events().AddListener(core::EventName::OnGameStart, [this] { started_ = true; });
};

TEST_F(BotPlayerTest, PlaysThePlayersSideWhenInstalledAndNothingWhenNot) {
  int levels[2] = {0, 0};
  for (bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "installed" : "not installed");
    ReferenceBotPlayer::Install(installed);
    ASSERT_TRUE(Start());
    engine.RunFrames(120, kStep);
    levels[installed] = PlayerLevels();
    EXPECT_EQ(ExpeditionSceneMgr::Instance->GetGameObject()->GetComponent<ReferenceBotPlayer>() != nullptr,
              installed);
    Reset();
  }
  // Its first turns upgrade the full player buildings; left alone they stay.
  EXPECT_GT(levels[1], levels[0]);
}

// The battle entered again in one run, straight from the battle (再来一次) or
// through the home scene (出征): the first battle's bot went with its
// listeners, and the new battle is played by its own bot.
TEST_F(BotPlayerTest, BattleEnteredAgainIsPlayedByItsOwnBotOnly) {
  ASSERT_TRUE(Start());
  engine.RunFrames(120, kStep);
  const int alone = PlayerLevels();  // nobody playing
  Reset();
  struct Case {
    const char* name;
    bool throughHome;
  };
  ReferenceBotPlayer::Install(true);
  for (const Case& c : {Case{"again from the battle", false}, Case{"home, then into battle", true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start());
    auto& bus = engine.Events();
    const int onStart = bus.ListenerCount(core::EventName::OnGameStart);
    const int onEnd = bus.ListenerCount(core::EventName::OnCompletedGame);
    engine.RunFrames(120, kStep);
    if (c.throughHome) {
      ASSERT_TRUE(engine.Scenes().LoadScene("merge"));
      engine.RunFrames(2, kStep);
      // Only the fixture listens at home.
      EXPECT_EQ(bus.ListenerCount(core::EventName::OnGameStart), 1);
      EXPECT_EQ(bus.ListenerCount(core::EventName::OnCompletedGame), 0);
    }
    ASSERT_TRUE(Start());  // a new "OnGameStart": the first bot must not hear it
    EXPECT_EQ(bus.ListenerCount(core::EventName::OnGameStart), onStart);
    EXPECT_EQ(bus.ListenerCount(core::EventName::OnCompletedGame), onEnd);
    engine.RunFrames(120, kStep);
    EXPECT_GT(PlayerLevels(), alone);
    Reset();
  }
}

}  // namespace
}  // namespace siege::battle
