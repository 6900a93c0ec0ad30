/*
 * Plays shipped battles with BattleReporter installed and compares the analytics events it sends
 * with the expected item lists. Start loads a battle and waits for its start event; the test then
 * ends the battle or leaves for another scene, and reads the recorder through Keys and Head. The
 * reporter, hub and battle state are static, so the fixture puts them back after each test.
 */
#include "battle/result/BattleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/view/BattleScenes.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/InMemoryServices.h"
#include "hub/QXHub.h"
#include "hub/RecordingAnalytics.h"

namespace siege::battle {
namespace {

namespace fs = std::filesystem;
using Items = std::vector<std::string>;
constexpr double kStep = 1.0 / 60.0;

// Shipped battles with the reporter installed, reporting into a recorder.
class BattleReportsTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  BattleReportsTest() : InMemoryServices(7ULL, fs::path(SIEGE_SOURCE_DIR) / "assets") {
    Reset();
    ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");
    BattleScenes::Register(engine);
    // A bare scene under this name gives the tests somewhere to go when they leave a battle.
    engine.Scenes().Register("merge", [](engine::Engine& e) { e.CreateObject("Home"); });
    // The hook is static; its value is kept before Install so that the destructor can put it back.
    saved_ = ExpeditionSceneMgr::onBattleBuilt;
    BattleReporter::Install();
    hub::QXHub::Init({sink});
    started_ = engine.Events().AddListener(core::EventName::OnGameStart, [this] { ++starts; });
  }
  ~BattleReportsTest() override {
    ExpeditionSceneMgr::onBattleBuilt = saved_;
    // One test sets this static source of numbers, and it must not reach the next test.
    BattleReporter::arenaNumbers = nullptr;
    hub::QXHub::ResetForTests();
    Reset();
  }
  static void Reset() {
    BattleEntry::ResetForTests();
    BattleFeedback::ResetForTests();
    ExpeditionManager::ResetForTests();
    core::ValueControl::ResetForTests();
  }

  // Clears the counter and the recorder before loading, so the wait sees this battle's own start
  // and event 0 belongs to it. The level must be set before the scene loads. Any type but PVP uses
  // the section scene.
  ExpeditionSceneMgr* Start(int level, SectionType type) {
    starts = 0;
    sink->events.clear();
    BattleEntry::SetLevelID(level, type);
    engine.Scenes().LoadScene(type == SectionType::PVP ? ExpeditionManager::ArenaSceneName
                                                       : ExpeditionManager::SectionSceneName);
    // Waits at most 600 frames, 10 s of game time. An ASSERT cannot leave a function that returns
    // a value, so a time-out is only recorded here and callers check the pointer they get.
    EXPECT_TRUE(engine.RunUntil([this] { return starts > 0; }, 600, kStep));
    return ExpeditionSceneMgr::Instance;
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& e : sink->events) keys.push_back(e.eventId);
    return keys;
  }
  // The first n items of event i.
  Items Head(size_t i, size_t n) const {
    // A missing event throws from at() instead of being read out of bounds.
    const Items& all = *sink->events.at(i).info;
    // Cut to the items present, so an event that is too short gives a shorter list and fails the
    // comparison.
    return Items(all.begin(), all.begin() + long(std::min(n, all.size())));
  }

  // Initialised before the constructor body runs, where it is handed to the hub.
  std::shared_ptr<hub::RecordingAnalytics> sink = std::make_shared<hub::RecordingAnalytics>();
  int starts = 0;
  engine::Engine engine;

 private:
  std::function<void(ExpeditionSceneMgr&)> saved_;
  engine::Subscription started_;
};

TEST_F(BattleReportsTest, AMainOrBranchBattleReportsItsStartAndEnd) {
  // The end list stops at the section name; chapter and id are added in the loop, because they
  // depend on the loaded section and the level.
  struct Case {
    int level;
    SectionType type;
    bool win;
    Items end;
  } cases[] = {
      {1,
       SectionType::Main,
       true,
       {"result:成功", "duration:3", "total_hero_use:0", "total_skill_use:0", "lucky1:空", "lucky2:空",
        "ectype_name:主线"}},
      {5,
       SectionType::Branch,
       false,
       {"result:失败", "duration:3", "total_hero_use:0", "total_skill_use:0", "lucky1:空", "lucky2:空",
        "ectype_name:支线"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ExpeditionSceneMgr* scene = Start(c.level, c.type);
    ASSERT_NE(scene, nullptr);
    const SectionData* section = scene->OnGetCurrentSectionData();
    // Branch levels are reported with 10000 added: branch 5 gives 10005, while main 1 stays 1.
    const std::string id =
        "ectype_id:" + std::to_string(c.level + (c.type == SectionType::Branch ? 10000 : 0));
    engine.RunFrames(180, kStep);  // 3 s of play
    scene->OnCompleteGame(c.win);
    ASSERT_EQ(Keys(), (Items{"start_play", "end_play"}));
    // The start event carries no result or duration. Item 6 of the end list is the section name,
    // which both events share.
    EXPECT_EQ(Head(0, 5),
              (Items{"lucky1:空", "lucky2:空", c.end[6], "ectype_chapter:" + section->chaptername, id}));
    Items end = c.end;
    end.push_back("ectype_chapter:" + section->chaptername);
    end.push_back(id);
    end.push_back("hero_1:空");  // the line-up follows the fields
    EXPECT_EQ(Head(1, end.size()), end);
    engine.Scenes().LoadScene("merge");
    engine.RunFrames(2, kStep);
    // The count must stay at two, because leaving the scene is itself reported as a quit when the
    // battle has not ended.
    EXPECT_EQ(sink->events.size(), 2u) << "an ended battle is not reported again when left";
  }
}

TEST_F(BattleReportsTest, ABattleLeftBeforeItsEndIsAQuit) {
  Start(2, SectionType::Main);
  // 60 frames of 1/60 s make the one second reported below.
  engine.RunFrames(60, kStep);
  engine.Scenes().LoadScene("merge");
  engine.RunFrames(2, kStep);
  ASSERT_EQ(Keys(), (Items{"start_play", "end_play"}));
  EXPECT_EQ(Head(1, 2), (Items{"result:中途退出", "duration:1"}));
  const Items& all = *sink->events[1].info;
  // The line-up after the nine fields: heroes of the four slots, then the
  // soldier and building kinds.
  Items names;
  // Compares only the names before the colon, so the order of the line-up is fixed here but its
  // values are not.
  for (size_t i = 9; i < all.size(); ++i) names.push_back(all[i].substr(0, all[i].find(':')));
  EXPECT_EQ(names, (Items{"hero_1",          "hero1_level",     "hero1_star",      "hero_2",
                          "hero2_level",     "hero2_star",      "hero_3",          "hero3_level",
                          "hero3_star",      "hero_4",          "hero4_level",     "hero4_star",
                          "soldier1_level",  "soldier2_level",  "soldier1_star",   "soldier2_star",
                          "building1_level", "building2_level", "building3_level", "building1_star",
                          "building2_star",  "building3_star"}));
  // Guards the iterators below, which reach item 18.
  ASSERT_GE(all.size(), 18u);
  // Each hero takes three items after the nine fields, so the third starts at 9 + 2 * 3 = 15. An
  // empty slot is still reported, with level and star 0.
  EXPECT_EQ(Items(all.begin() + 15, all.begin() + 18), (Items{"hero_3:空", "hero3_level:0", "hero3_star:0"}));
}

TEST_F(BattleReportsTest, AnArenaBattleReportsItsOwnEvents) {
  // Answers differently at the start and at the end, so the end event can only match if the
  // numbers were asked for again with atEnd set.
  BattleReporter::arenaNumbers = [](bool atEnd) {
    return BattleReporter::ArenaNumbers{4, atEnd ? 2 : 0, atEnd ? 15 : 0, atEnd ? 1 : 0};
  };
  ExpeditionSceneMgr* scene = Start(1, SectionType::PVP);
  ASSERT_NE(scene, nullptr);
  scene->OnCompleteGame(true);
  ASSERT_EQ(Keys(), (Items{"start_pvp", "end_pvp"}));
  EXPECT_EQ(Head(0, 1), Items{"total_pvp_num:4"});
  // The battle is ended without running another frame, hence a duration of 0.
  EXPECT_EQ(Head(1, 7), (Items{"result:成功", "total_pvp_num:4", "duker_num:2", "score:15", "pvp_rank:1",
                               "duration:0", "total_skill_use:0"}));
}

}  // namespace
}  // namespace siege::battle
