#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/buildings/HeroDefenseRange.h"
#include "battle/data/ISoldierPathFinding.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/sim/BattleSim.h"
#include "battle_heroes/BattleHeroesWiring.h"

namespace siege::battle_heroes {
namespace {

using battle::BattleSim;
using battle::BuildBaseMgr;
using battle::BuildBelong;
using battle::ExpeditionBuildMgr;
using battle::ExpeditionSceneMgr;
using battle::HeroDefenseRange;
using battle::ISimProbe;
using battle::ISoldierPathFinding;
using battle::SectionType;
using battle::SimOptions;

// At the end of every frame of a real battle, a range on every building looks
// as the game's do (through the registry's unit index) and is matched with
// the plain look: every unit of every met side, one after the other.
class PlainLookProbe : public ISimProbe {
 public:
  void OnFrame(bool begin, double) override {
    auto* registry = ExpeditionBuildMgr::Instance;
    if (begin || registry == nullptr || !mismatch.empty()) return;
    ++frames;
    const auto& builds = registry->OnGetAll();
    // Battles never remove buildings: a building keeps its place in the list.
    if (watches_.size() < builds.size()) watches_.resize(builds.size());
    for (std::size_t i = 0; i < builds.size(); ++i) Compare(*registry, *builds[i], watches_[i]);
  }
  void OnReport(bool) override {}

  std::string mismatch;  // the first, with its frame
  int frames = 0;
  int arrivals = 0;   // units found coming in by the plain look
  int insideMax = 0;  // most units in one box at once

 private:
  struct Watch {
    HeroDefenseRange indexed;
    HeroDefenseRange plain;  // its direction and time only
    std::vector<const ISoldierPathFinding*> inside;
  };

  void PlainLook(const ExpeditionBuildMgr& registry, Watch& w) {
    if (auto own = HeroDefenseRange::LayerOf(w.plain.buildBaseManager->OnGetType())) w.plain.layer = own;
    if (!w.plain.layer) return;
    const engine::Vec3 c = w.plain.buildBaseManager->Position();
    std::vector<const ISoldierPathFinding*> now;
    for (BuildBelong side : {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy}) {
      if (!HeroDefenseRange::Meets(*w.plain.layer, side)) continue;
      registry.ForEachSoldier(side, [&](const ISoldierPathFinding* unit) {
        const engine::Vec3 p = unit->GetPosition();
        if (std::abs(p.x - c.x) > HeroDefenseRange::kSizeX / 2 || std::abs(p.y - c.y) > HeroDefenseRange::kSizeY / 2 ||
            std::abs(p.z - c.z) > HeroDefenseRange::kSizeZ / 2)
          return;
        now.push_back(unit);
        if (std::find(w.inside.begin(), w.inside.end(), unit) == w.inside.end()) {
          w.plain.SaveDirection(p);
          ++arrivals;
        }
      });
    }
    w.inside = std::move(now);
    insideMax = std::max(insideMax, static_cast<int>(w.inside.size()));
  }

  void Compare(const ExpeditionBuildMgr& registry, BuildBaseMgr& build, Watch& w) {
    w.indexed.buildBaseManager = w.plain.buildBaseManager = &build;
    w.indexed.Update();
    PlainLook(registry, w);
    std::ostringstream what;
    if (w.indexed.InsideUnits() != w.inside) what << "inside lists differ";
    if (!(w.indexed.direction == w.plain.direction)) what << " directions differ";
    if (w.indexed.recordDirectionTime != w.plain.recordDirectionTime) what << " times differ";
    if (!what.str().empty())
      mismatch = "frame " + std::to_string(frames) + ", building " + std::to_string(build.No()) + ": " + what.str();
  }

  std::deque<Watch> watches_;  // ranges do not move
};

TEST(HeroDefenseRangeBattle, IndexedLookMatchesThePlainOneEveryFrame) {
  struct Case {
    int level;
    SectionType type;
  };
  // The largest map, and an arena fight with heroes on both sides.
  const Case cases[] = {{118, SectionType::Main}, {1, SectionType::PVP}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    InstallIntoBattleScene();
    PlainLookProbe probe;
    SimOptions options;
    options.level = c.level;
    options.type = c.type;
    options.assets = SIEGE_SOURCE_DIR "/assets";
    options.bot = true;
    options.maxSeconds = 120;
    options.probe = &probe;
    std::ostringstream out;
    std::string error;
    const int code = BattleSim::Run(options, out, error);
    ExpeditionSceneMgr::onRegistryBuilt = nullptr;
    ASSERT_EQ(code, 0) << error;
    EXPECT_EQ(probe.mismatch, "");
    EXPECT_GT(probe.frames, 600);
    EXPECT_GT(probe.arrivals, 50) << "units must come into the boxes for the match to mean anything";
    EXPECT_GE(probe.insideMax, 5);
  }
}

}  // namespace
}  // namespace siege::battle_heroes
