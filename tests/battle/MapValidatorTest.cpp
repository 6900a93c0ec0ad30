#include "battle/validate/MapValidator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace siege::battle {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A fresh assets folder with tables/ and maps/, removed afterwards.
class AssetsDir {
 public:
  AssetsDir() {
    std::string tmpl = (fs::temp_directory_path() / "siege-maps-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
    fs::create_directories(root_ / "tables");
    fs::create_directories(root_ / "maps");
  }
  ~AssetsDir() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& Root() const { return root_; }
  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream out(root_ / fs::u8path(relative), std::ios::binary | std::ios::trunc);
    out << text;
  }

 private:
  fs::path root_;
};

json Building(const char* type, int kind, const char* side, float x, float z) {
  return {{"name", "B"},
          {"components",
           {{{"type", "Transform"}, {"position", {x, 0.0, z}}},
            {{"type", type},
             {"m_Kind", kind},
             {"m_Type", side},
             {"startLevel", 1},
             {"isFinalityBuild", false}}}}};
}

json StraightLane(int from, int to, float x0, float z0, float x1, float z1) {
  return {{"name", "L"},
          {"components",
           {{{"type", "Lane"},
             {"from", from},
             {"to", to},
             {"points",
              {{x0, z0},
               {x0 + (x1 - x0) / 3, z0 + (z1 - z0) / 3},
               {x0 + 2 * (x1 - x0) / 3, z0 + 2 * (z1 - z0) / 3},
               {x1, z1}}}}}}};
}

// Player 0 at the bottom, a neutral empty point 1 and a neutral tower 2 in
// the middle, Enemy 3 at the top; lanes 0-1, 0-2, 1-3, 2-3.
json GoodMap() {
  json builds = json::array(
      {Building("BuildBaseMgr", 1, "Player", 0, -30), Building("EmptyBuildMgr", 5, "Neutrality", -15, 0),
       Building("TurretBuildMgr", 3, "Neutrality", 15, 0), Building("BuildBaseMgr", 1, "Enemy", 0, 30)});
  json lanes = json::array({StraightLane(0, 1, 0, -30, -15, 0), StraightLane(0, 2, 0, -30, 15, 0),
                            StraightLane(1, 3, -15, 0, 0, 30), StraightLane(2, 3, 15, 0, 0, 30)});
  return {{"name", "Test_1"},
          {"components", {{{"type", "BattleMap"}, {"sides", {"Player", "Enemy"}}}}},
          {"children",
           {{{"name", "对象023"},
             {"components", {{{"type", "BoxCollider"}, {"center", {0, -0.5, 0}}, {"size", {70, 1, 120}}}}}},
            {{"name", "Builds"}, {"children", builds}},
            {{"name", "Lanes"}, {"children", lanes}}}}};
}

const std::string kHeader =
    "ID,prefab,chapterid,mission_type,para,yellow_enemy\n"
    "关卡id,地图模板,章节id,任务类型,任务参数,第二敌方\n"
    "int,string,int,int,string,int\n";

bool HasProblem(const core::Problems& problems, const std::string& column, const std::string& text) {
  for (const auto& p : problems)
    if (p.column.find(column) != std::string::npos && p.message.find(text) != std::string::npos) return true;
  return false;
}

std::string Dump(const core::Problems& problems) {
  std::string out;
  for (const auto& p : problems) out += core::FormatProblem(p) + "\n";
  return out;
}

TEST(MapValidator, SmallGoodMapPasses) {
  MapNeeds needs;
  auto problems = MapValidator::ValidateMap(GoodMap(), "maps/Test_1.json", &needs);
  EXPECT_TRUE(problems.empty()) << Dump(problems);
}

struct BrokenCase {
  const char* name;
  std::function<void(json&, MapNeeds&)> breakIt;
  const char* column;   // part of the JSON pointer expected
  const char* message;  // part of the message expected
};

json& Builds(json& m) { return m["children"][1]["children"]; }
json& Lanes(json& m) { return m["children"][2]["children"]; }
json& BuildComp(json& m, int i) { return Builds(m)[i]["components"][1]; }

TEST(MapValidator, BrokenCopiesAreEachReported) {
  const BrokenCase cases[] = {
      {"lane to a missing building", [](json& m, MapNeeds&) { Lanes(m)[3]["components"][0]["to"] = 9; },
       "/children/2/children/3/components/0/to", "is not a building"},
      {"lane too long",
       [](json& m, MapNeeds&) {
         Lanes(m)[0]["components"][0]["points"] = {{0, -30}, {0, 900}, {-15, 900}, {-15, 0}};
       },
       "/children/2/children/0/components/0/points", "lane costs"},
      {"route too long though every lane fits",
       [](json& m, MapNeeds&) {
         // A chain 0-1-3 of two detours of ~500 each; 0-2 and 2-3 removed.
         Lanes(m)[0]["components"][0]["points"] = {{0, -30}, {-420, -30}, {-420, 0}, {-15, 0}};
         Lanes(m)[2]["components"][0]["points"] = {{-15, 0}, {-420, 0}, {-420, 30}, {0, 30}};
         Lanes(m).erase(3);
         Lanes(m).erase(1);
       },
       "/children/1/children/0", "the shortest route"},
      {"empty point of a side", [](json& m, MapNeeds&) { BuildComp(m, 1)["m_Type"] = "Enemy"; },
       "/children/1/children/1/components/1/m_Type", "must be Neutrality"},
      {"same lane twice", [](json& m, MapNeeds&) { Lanes(m).push_back(StraightLane(1, 0, -15, 0, 0, -30)); },
       "/children/2/children/4/components/0", "a second lane"},
      {"building without lanes",
       [](json& m, MapNeeds&) {
         Lanes(m).erase(3);
         Lanes(m).erase(1);
       },
       "/children/1/children/2", "cannot be reached"},
      {"building off the ground",
       [](json& m, MapNeeds&) {
         Builds(m)[3]["components"][0]["position"] = {0, 0, 300};
       },
       "/children/1/children/3", "outside the ground"},
      {"lane end away from its building",
       [](json& m, MapNeeds&) {
         Lanes(m)[0]["components"][0]["points"][3] = {-5, 0};
       },
       "/children/2/children/0/components/0/points", "away from building 1"},
      {"lane through a building",
       [](json& m, MapNeeds&) {
         Builds(m)[2]["components"][0]["position"] = {-7, 0, -15};
       },
       "/children/2/children/0/components/0/points", "runs through building 2"},
      {"side the level needs is missing",
       [](json& m, MapNeeds&) { BuildComp(m, 3)["m_Type"] = "Neutrality"; }, "/children/1", "side Enemy"},
      {"yellow side asked but absent",
       [](json&, MapNeeds& n) { n.sides.push_back(BuildBelong::YellowEnemy); }, "/children/1",
       "side YellowEnemy"},
      {"tower that cannot fire", [](json& m, MapNeeds&) { BuildComp(m, 2)["type"] = "BuildBaseMgr"; },
       "/children/1/children/2/components/1/type", "TurretBuildMgr"},
      {"occupy mission without a marked building",
       [](json&, MapNeeds& n) { n.mission = MissionType::OccupySpecific; }, "/children/1", "isFinalityBuild"},
      {"own-level mission asks for more buildings than there are",
       [](json&, MapNeeds& n) {
         n.mission = MissionType::OwnLevelBuild;
         n.ownLevelCount = 4;  // the empty point does not count
       },
       "/children/1", "own 4 buildings"},
      {"no ground", [](json& m, MapNeeds&) { m["children"][0]["name"] = "Ground"; }, "/children", "对象023"},
      {"unknown side name", [](json& m, MapNeeds&) { BuildComp(m, 0)["m_Type"] = "Blue"; },
       "/children/1/children/0/components/1/m_Type", "must be Player"},
  };
  for (const auto& c : cases) {
    json map = GoodMap();
    MapNeeds needs;
    c.breakIt(map, needs);
    auto problems = MapValidator::ValidateMap(map, "maps/Test_1.json", &needs);
    EXPECT_TRUE(HasProblem(problems, c.column, c.message)) << c.name << ":\n" << Dump(problems);
    for (const auto& p : problems) EXPECT_EQ(p.file, "maps/Test_1.json") << c.name;
  }
}

TEST(MapValidator, BuildingsNeedRowsOfTheBuildingTable) {
  // Kinds 1 and 3 go up to level 2; the empty point needs no row.
  const BuildingLevels rows{{1, 1}, {1, 2}, {3, 1}, {3, 2}};
  MapNeeds needs;
  EXPECT_TRUE(MapValidator::ValidateMap(GoodMap(), "maps/Test_1.json", &needs, &rows).empty());

  json map = GoodMap();
  BuildComp(map, 3)["startLevel"] = 3;
  auto problems = MapValidator::ValidateMap(map, "maps/Test_1.json", &needs, &rows);
  EXPECT_TRUE(HasProblem(problems, "/children/1/children/3/components/1/startLevel", "kind 1 at level 3"))
      << Dump(problems);

  needs.mission = MissionType::OwnLevelBuild;
  needs.ownLevelCount = 2;
  needs.ownLevel = 3;
  problems = MapValidator::ValidateMap(GoodMap(), "maps/Test_1.json", &needs, &rows);
  EXPECT_TRUE(HasProblem(problems, "/children/1", "level 3")) << Dump(problems);
  needs.ownLevel = 2;
  EXPECT_TRUE(MapValidator::ValidateMap(GoodMap(), "maps/Test_1.json", &needs, &rows).empty());
}

TEST(MapValidator, LevelTablesNeedTheirMaps) {
  AssetsDir dir;
  dir.Write("tables/关卡表.csv", kHeader + "1,Test_1,1,1,0,0\n2,Test_2,1,1,0,0\n3,Test_3,1,2,30,1\n");
  dir.Write("maps/Test_1.json", GoodMap().dump());
  // Test_2 has no map; Test_3's map lacks the marked building and the yellow side.
  dir.Write("maps/Test_3.json", GoodMap().dump());
  auto problems = MapValidator::ValidateMaps(dir.Root());
  EXPECT_TRUE(HasProblem(problems, "prefab", "no map maps/Test_2.json")) << Dump(problems);
  bool rowNamed = false;
  for (const auto& p : problems)
    if (p.file == "tables/关卡表.csv" && p.row == 5 && p.column == "prefab") rowNamed = true;
  EXPECT_TRUE(rowNamed) << Dump(problems);
  EXPECT_TRUE(HasProblem(problems, "/children/1", "side YellowEnemy")) << Dump(problems);
  EXPECT_TRUE(HasProblem(problems, "/children/1", "isFinalityBuild")) << Dump(problems);
  for (const auto& p : problems) EXPECT_NE(p.file, "maps/Test_1.json") << Dump(problems);
}

TEST(MapValidator, ArenaMapsAndBadJsonAreReported) {
  AssetsDir dir;
  dir.Write("tables/pvp关卡表.csv", kHeader + "1,1v1_level1,0,1,0,0\n");
  dir.Write("maps/1v1_level1.json", GoodMap().dump());
  dir.Write("maps/1v1_level2.json", "{\"name\": \"broken\",");
  auto problems = MapValidator::ValidateMaps(dir.Root());
  EXPECT_TRUE(HasProblem(problems, "", "bad JSON")) << Dump(problems);
  // The arena draws among seven maps, whatever its table names.
  bool missingSeventh = false;
  for (const auto& p : problems)
    if (p.file == "maps/1v1_level7.json" && p.message.find("missing") != std::string::npos)
      missingSeventh = true;
  EXPECT_TRUE(missingSeventh) << Dump(problems);
}

TEST(MapValidator, EveryShippedMapPasses) {
  const fs::path assets = fs::path(SIEGE_SOURCE_DIR) / "assets";
  ASSERT_TRUE(fs::exists(assets / "maps"));
  auto problems = MapValidator::ValidateMaps(assets);
  EXPECT_TRUE(problems.empty()) << Dump(problems);
  // Not a vacuous pass: the main campaign's maps are there.
  EXPECT_TRUE(fs::exists(assets / "maps" / "Main_001.json"));
  EXPECT_TRUE(fs::exists(assets / "maps" / "1v1_level7.json"));
}

}  // namespace
}  // namespace siege::battle
