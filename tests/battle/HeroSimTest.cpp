#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/sim/BattleSim.h"

namespace siege::battle {
namespace {

// Puts one player hero on the level's start placement for the run.
class HeroSimStartHero {
 public:
  explicit HeroSimStartHero(progression::Hero::HeroPropertyData hero)
      : saved_(ExpeditionSceneMgr::onBattleBuilt) {
    ExpeditionSceneMgr::onBattleBuilt = [hero](ExpeditionSceneMgr& scene) {
      scene.buildMgr->SetStartHeroes(BuildBelong::Player, {hero});
    };
  }
  ~HeroSimStartHero() { ExpeditionSceneMgr::onBattleBuilt = saved_; }

 private:
  decltype(ExpeditionSceneMgr::onBattleBuilt) saved_;
};

TEST(HeroSim, PlacedHeroLeavesWithTheFirstSendAndIsReportedMarching) {
  progression::Hero::HeroPropertyData hero;
  hero.HeroId = 101;
  hero.maxHp = hero.currentHp = 60;
  HeroSimStartHero startHero(hero);

  // Level 2: the player's building 0 and a neutral building 1 beside it.
  SimOptions options;
  options.level = 2;
  options.assets = SIEGE_SOURCE_DIR "/assets";
  options.maxSeconds = 20;
  std::istringstream script("3 drag 0 1\n");
  std::string error;
  ASSERT_TRUE(BattleSim::ParseScript(script, "plan", options.script, error)) << error;
  std::ostringstream out;
  ASSERT_EQ(BattleSim::Run(options, out, error), 0) << error;

  std::vector<nlohmann::json> heroLines;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    auto j = nlohmann::json::parse(line);
    if (j["event"] == "hero") heroLines.push_back(j);
  }
  ASSERT_GE(heroLines.size(), 2u) << out.str();
  EXPECT_EQ(heroLines[0]["state"], "placed");
  EXPECT_EQ(heroLines[0]["hero"], 101);
  EXPECT_EQ(heroLines[0]["building"], 0);
  EXPECT_EQ(heroLines[1]["state"], "marching");
  EXPECT_EQ(heroLines[1]["hero"], 101);
  EXPECT_EQ(heroLines[1]["building"], 0);
  EXPECT_NEAR(heroLines[1]["t"].get<double>(), 3, 0.05);
  // Whatever the fight brings, the march ends at building 1.
  ASSERT_GE(heroLines.size(), 3u) << out.str();
  EXPECT_TRUE(heroLines[2]["state"] == "garrisoned" || heroLines[2]["state"] == "dead") << heroLines[2];
  EXPECT_EQ(heroLines[2]["building"], 1);
}

}  // namespace
}  // namespace siege::battle
