#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BotBattle.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"

namespace siege::battle_heroes {
namespace {

// Watches the area detectors' lists every frame: the room they had on the
// first frame, whether it covered every building registered, and whether a
// cast ever grew it.
class DetectorRoomProbe : public battle::ISimProbe {
 public:
  struct Room {
    std::size_t builds = 0, soldiers = 0;
  };
  std::vector<Room> first;
  int frames = 0, shortOfBuilds = 0, grown = 0;

  void OnFrame(bool begin, double) override {
    const auto* detectors = SkillDetectorMgr::Instance;
    const auto* registry = battle::ExpeditionBuildMgr::Instance;
    if (begin || detectors == nullptr || registry == nullptr) return;
    ++frames;
    const auto& data = detectors->detectorDatas;
    for (std::size_t i = 0; i < data.size(); ++i) {
      const RangeSkillDetector& d = *data[i].Config.Detector;
      const Room now{d.buildBases.capacity(), d.soldierPathFindingMgrs.capacity()};
      if (first.size() <= i) first.push_back(now);
      if (now.builds < registry->OnGetAll().size()) ++shortOfBuilds;
      if (now.builds != first[i].builds || now.soldiers != first[i].soldiers) ++grown;
    }
  }
  void OnReport(bool) override {}
};

// Whole battles with area casts (the charm lists the soldiers in its volume
// before it strikes): the detectors take room for every building before the
// buildings register, and for the soldiers the battle keeps room for, and no
// cast grows it. A list a cast grew keeps its larger room after it is emptied.
TEST(SkillRoomBattles, AreaDetectorsNeverOutgrowTheRoomTakenAtTheStart) {
  const BotBattleCase cases[] = {
      {"charms", 60, {203, 101, 104}, "\"skill\":2003"},
      {"largest map", 118, {}, "\"event\":\"result\""},
  };
  for (const BotBattleCase& c : cases) {
    SCOPED_TRACE(c.name);
    DetectorRoomProbe probe;
    std::ostringstream out;
    std::string error;
    battle::SimOptions options = c.Options();
    options.probe = &probe;
    ASSERT_EQ(RunBotBattle(options, out, error), 0) << error;
    EXPECT_NE(out.str().find(c.mustShow), std::string::npos);
    EXPECT_GT(probe.frames, 600);
    ASSERT_FALSE(probe.first.empty());
    for (const auto& room : probe.first) EXPECT_EQ(room.soldiers, RangeSkillDetector::SoldierRoom());
    EXPECT_EQ(probe.shortOfBuilds, 0);
    EXPECT_EQ(probe.grown, 0);
  }
}

}  // namespace
}  // namespace siege::battle_heroes
