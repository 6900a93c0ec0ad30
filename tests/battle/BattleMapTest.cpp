/*
 * Loads shipped map files into a live scene and checks the buildings and lanes that come out, then
 * damages copies of the parsed document to check that the loader refuses them. The refusal tests
 * compare the root's child count or expect a TemplateError, and the start-level test also checks
 * where the error points. The last test builds no scene: it walks the map files and looks up each
 * building's kind and start level in the shipped table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "BuildBattleFixture.h"
#include "TableFixture.h"
#include "battle/scene/BattleMap.h"
#include "battle/buildings/EmptyBuildMgr.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/units/TurretBuildMgr.h"
#include "engine/TemplateError.h"
#include "engine/TemplateLoader.h"

namespace siege::battle {
namespace {

namespace fs = std::filesystem;
using testing::BuildBattleFixture;

// Built from the source directory fixed at compile time, so the working directory of the test run
// does not matter.
fs::path MapFile(const std::string& prefab) {
  return fs::path(SIEGE_SOURCE_DIR) / "assets" / "maps" / (prefab + ".json");
}

class MapLoad : public BuildBattleFixture {
 protected:
  MapLoad() {
    // Rows exist for kinds 1 to 5 at levels 1 to 3 only; StartLevelMustNameATableRow relies on
    // level 4 having none.
    for (int kind = 1; kind <= 5; ++kind)
      for (int level = 1; level <= 3; ++level)
        stats.AddRow(static_cast<BuildKind>(kind), level, 10, 2, 1, 10 * level, 0.5f);
  }
};

TEST_F(MapLoad, ShippedMapBecomesBuildingsWithLanesOnBothEnds) {
  engine::GameObject* map = BattleMap::LoadFile(MapFile("Branch_11"), root);
  auto* battleMap = map->GetComponent<BattleMap>();
  ASSERT_NE(battleMap, nullptr);
  EXPECT_EQ(battleMap->prefab, "Branch_11");
  engine.RunFrames(1, kStep);

  auto builds = battleMap->Builds();
  ASSERT_EQ(builds.size(), 13u);
  EXPECT_EQ(registry->OnGetAll().size(), 13u);
  // Building numbers equal list positions, which lets the checks below use an index as a building
  // number.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(builds[i]->No(), i);
  EXPECT_EQ(builds[0]->m_Type, BuildBelong::Player);
  EXPECT_EQ(builds[12]->m_Type, BuildBelong::Enemy);
  EXPECT_NE(dynamic_cast<EmptyBuildMgr*>(builds[2]), nullptr);
  EXPECT_NE(dynamic_cast<TurretBuildMgr*>(builds[6]), nullptr);
  EXPECT_EQ(builds[2]->GetSkillResult(), nullptr);  // an empty point takes no skills
  EXPECT_EQ(builds[0]->SoldierNum, builds[0]->maxSoldierNum);

  // A set, so the order in which the lanes are stored does not matter.
  std::set<int> near0;
  for (const auto& info : builds[0]->m_NearbyBuild) near0.insert(info.m_Pos->No());
  EXPECT_EQ(near0, (std::set<int>{1, 2, 3, 4}));
  int lanes = 0;
  // A lane is stored at both of its ends, and the two entries must share the same m_Path. Walking
  // every building therefore meets each lane twice: 26 lanes give 52 entries.
  for (auto* b : builds)
    for (const auto& info : b->m_NearbyBuild) {
      ++lanes;
      bool back = false;
      for (const auto& other : info.m_Pos->m_NearbyBuild)
        back |= other.m_Pos == b && other.m_Path == info.m_Path;
      EXPECT_TRUE(back) << b->No() << " -> " << info.m_Pos->No();
    }
  EXPECT_EQ(lanes, 2 * 26);

  // Building 4 is among the neighbours of 0 found above, and 12 is not.
  EXPECT_TRUE(paths->SetBuildPos(BuildBelong::Player, OperationType::Occupy, builds[0], builds[4], false));
  EXPECT_FALSE(paths->SetBuildPos(BuildBelong::Player, OperationType::Attack, builds[0], builds[12], false));
}

TEST_F(MapLoad, LaneToAMissingBuildingIsRefusedBeforeAnythingIsBuilt) {
  auto doc = engine::TemplateLoader::ReadFile(MapFile("Main_001"));
  // Points the first lane at number 9, which no building in this map has.
  doc["children"][2]["children"][0]["components"][0]["to"] = 9;
  int roots = root->ChildCount();
  EXPECT_THROW(BattleMap::Load(doc, "broken", root), engine::TemplateError);
  // An unchanged child count shows that the refused load left nothing under the root.
  EXPECT_EQ(root->ChildCount(), roots);
}

TEST_F(MapLoad, BadSideIsRefused) {
  auto doc = engine::TemplateLoader::ReadFile(MapFile("Main_001"));
  doc["children"][1]["children"][0]["components"][1]["m_Type"] = "Blue";
  EXPECT_THROW(BattleMap::Load(doc, "broken", root), engine::TemplateError);
}

// A start level names a row of the building table; anything else is refused
// at the load, before a building could add one to it.
TEST_F(MapLoad, StartLevelMustNameATableRow) {
  // The level is held as JSON so that a case can carry a fraction or a number wider than int.
  struct Case {
    const char* name;
    nlohmann::json level;
    const char* message;
  };
  // 2147483647 still fits an int, so the table lookup refuses it. 4294967297 is 2^32 + 1 and would
  // wrap to the valid level 1 if narrowed to 32 bits before the range check; 1.5 would likewise be
  // cut to 1.
  const Case cases[] = {
      {"the largest int", 2147483647, "no row for kind 1 at level 2147483647"},
      {"above the table", 4, "no row for kind 1 at level 4"},
      {"below 1", 0, "1 or more"},
      {"past the int range", 4294967297LL, "out of range"},
      {"a fraction", 1.5, "whole number"},
  };
  for (const Case& c : cases) {
    // Read afresh for each case, so one broken level does not carry over into the next.
    auto doc = engine::TemplateLoader::ReadFile(MapFile("Main_001"));
    doc["children"][1]["children"][0]["components"][1]["startLevel"] = c.level;
    int roots = root->ChildCount();
    try {
      BattleMap::Load(doc, "maps/Main_001.json", root);
      // Records the failure without leaving the test, so the root count and the remaining cases
      // are still checked.
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const engine::TemplateError& e) {
      // The pointer must lead to the very field that was changed, so that a map's editor can find
      // it.
      EXPECT_EQ(e.Pointer(), "/children/1/children/0/components/1/startLevel") << c.name << ": " << e.what();
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
    EXPECT_EQ(root->ChildCount(), roots) << c.name;
  }
}

// The shipped building table holds a row for every kind and level a shipped map starts with.
TEST(ShippedMaps, EveryBuildingHasItsTableRow) {
  // Uses the shipped tables, not the made-up rows of MapLoad, since the real pairing of maps and
  // table is under test.
  ExpeditionConfig::LoadFrom(testing::ShippedTables());
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(SIEGE_SOURCE_DIR) / "assets" / "maps")) {
    if (entry.path().extension() != ".json") continue;
    auto doc = engine::TemplateLoader::ReadFile(entry.path());
    for (const auto& b : doc["children"][1]["children"]) {
      const auto& c = b["components"][1];
      EXPECT_NE(ExpeditionConfig::GetBuild(c["m_Kind"].get<int>(), c["startLevel"].get<int>()), nullptr)
          << entry.path().filename();
      ++checked;
    }
  }
  // Without a lower bound, an empty folder or an empty building list would let the test pass with
  // nothing checked.
  EXPECT_GT(checked, 500);
}

}  // namespace
}  // namespace siege::battle
