/*
 * Plays whole battles through BattleSim::Run and checks what the player's heroes do, once from the
 * JSON lines the run writes and once from hero hp sampled by a probe. Heroes enter through the
 * static hook ExpeditionSceneMgr::onBattleBuilt, so the guard object that sets it has to exist
 * before Run is called. The second test plays one bot battle twice, changing only how routines are
 * resumed, and wants identical hp changes and identical output.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/BuildHeroMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/sim/BattleSim.h"
#include "engine/Engine.h"

namespace siege::battle {
namespace {

// Puts player heroes on the level's start placement for the run.
class HeroSimStartHero {
 public:
  // The lambda holds its own copy of the list, so the hook does not depend on the caller's heroes.
  // The previous hook goes back in the destructor, also when an ASSERT leaves the test early,
  // which keeps these heroes out of later battles.
  explicit HeroSimStartHero(ExpeditionBuildMgr::HeroList heroes) : saved_(ExpeditionSceneMgr::onBattleBuilt) {
    ExpeditionSceneMgr::onBattleBuilt = [heroes](ExpeditionSceneMgr& scene) {
      scene.buildMgr->SetStartHeroes(BuildBelong::Player, heroes);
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
  HeroSimStartHero startHero({hero});

  // Level 2: the player's building 0 and a neutral building 1 beside it.
  SimOptions options;
  options.level = 2;
  options.assets = SIEGE_SOURCE_DIR "/assets";
  options.maxSeconds = 20;
  // The order is given at second 3, hence the marching line expected at t = 3 below.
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

// Every change of a garrisoned hero's hp, at the end of the frame it happened.
class HeroHpProbe : public ISimProbe {
 public:
  explicit HeroHpProbe(bool resumeAtEveryEnd) : resumeAtEveryEnd_(resumeAtEveryEnd) {}
  // The resume mode is set at the beginning of a frame, before anything is compared; hp is read
  // only at the end, when the frame's changes are in.
  void OnFrame(bool begin, double gameSeconds) override {
    auto& engine = engine::Engine::Current();
    if (begin) {
      engine.Routines().ResumeAtEveryEnd(resumeAtEveryEnd_);
      return;
    }
    auto* registry = ExpeditionBuildMgr::Instance;
    if (!registry) return;
    const auto& builds = registry->OnGetAll();
    for (std::size_t b = 0; b < builds.size(); ++b) {
      if (!builds[b]->m_BuildHero) continue;
      for (const auto& hero : builds[b]->m_BuildHero->heros) {
        // The key pairs building index and hero id, so a hero entering another building starts a
        // new entry. First sight at 40 writes a line but counts no heal; 41 next writes a line and
        // one heal; 41 again writes nothing.
        auto [last, added] = hp_.try_emplace({b, hero.HeroId}, hero.currentHp);
        if (!added && last->second == hero.currentHp) continue;
        if (!added && hero.currentHp > last->second) ++heals;
        last->second = hero.currentHp;
        std::ostringstream line;
        // Nine significant digits tell any two floats apart, so comparing these strings compares
        // hp exactly.
        line << engine.Time().FrameCount() << " " << gameSeconds << " b" << b << " h" << hero.HeroId << " "
             << std::setprecision(9) << hero.currentHp;
        changes.push_back(line.str());
      }
    }
  }
  void OnReport(bool) override {}

  std::vector<std::string> changes;
  int heals = 0;

 private:
  bool resumeAtEveryEnd_;
  std::map<std::pair<std::size_t, int>, float> hp_;
};

// A bot battle with hurt heroes that march, fight and garrison: every heal
// lands on the frame and with the amount of the loop woken at every step.
TEST(HeroSim, GarrisonHealsLandAsWithTheLoopWokenAtEveryStep) {
  ExpeditionBuildMgr::HeroList heroes;
  for (int id : {101, 102, 103}) {
    progression::Hero::HeroPropertyData hero;
    hero.HeroId = id;
    hero.maxHp = 400;
    // Gives 40, 80 and 120 of 400 hp, which leaves each hero room to heal.
    hero.currentHp = 40.0f * static_cast<float>(id - 100);
    heroes.push_back(hero);
  }
  HeroSimStartHero startHeroes(heroes);
  struct Run {
    std::string out;
    HeroHpProbe probe;
  };
  std::vector<Run> runs;
  for (bool resumeAtEveryEnd : {true, false}) {
    Run run{{}, HeroHpProbe(resumeAtEveryEnd)};
    SimOptions options;
    options.level = 5;
    options.assets = SIEGE_SOURCE_DIR "/assets";
    options.bot = true;
    options.maxSeconds = 120;
    // The pointer aims at the local run, which is moved into runs only after Run has returned.
    options.probe = &run.probe;
    std::ostringstream out;
    std::string error;
    ASSERT_EQ(BattleSim::Run(options, out, error), 0) << error;
    run.out = out.str();
    runs.push_back(std::move(run));
  }
  // Without this, two battles in which nobody healed would count as equal.
  EXPECT_GT(runs[0].probe.heals, 50);
  EXPECT_EQ(runs[1].probe.changes, runs[0].probe.changes);
  EXPECT_EQ(runs[1].out, runs[0].out);
}

}  // namespace
}  // namespace siege::battle
