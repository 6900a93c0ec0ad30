/*
 * Holds MapValidator to maps whose verdict is known: a small good map built in JSON, copies of it
 * with one thing broken, temporary assets folders, the shipped maps and seeded random edits. Most
 * tests edit GoodMap and look for a problem by its JSON pointer and message. The MapVerdict tests
 * also pass the same map to BattleMap::Load and compare the loader's TemplateError with the
 * validator's problems. The editing helpers depend on GoodMap's child order, which is ground,
 * buildings, lanes.
 */
#include "battle/validate/MapValidator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "BuildBattleFixture.h"
#include "TableFixture.h"
#include "battle/scene/BattleMap.h"
#include "engine/TemplateError.h"
#include "engine/TemplateLoader.h"

namespace siege::battle {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A fresh assets folder with tables/ and maps/, removed afterwards.
class AssetsDir {
 public:
  // mkdtemp replaces the XXXXXX inside the buffer it is given, so tmpl must be a writable string
  // and holds the real folder name afterwards.
  AssetsDir() {
    std::string tmpl = (fs::temp_directory_path() / "siege-maps-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
    fs::create_directories(root_ / "tables");
    fs::create_directories(root_ / "maps");
  }
  // The error_code overload reports a failed removal through ec instead of throwing out of the
  // destructor.
  ~AssetsDir() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& Root() const { return root_; }
  // u8path reads the name as UTF-8, which the Chinese table names need, and binary mode keeps line
  // breaks as given. The stream creates no folders, so relative has to start with tables/ or
  // maps/. A second write to the same name replaces the first.
  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream out(root_ / fs::u8path(relative), std::ios::binary | std::ios::trunc);
    out << text;
  }

 private:
  fs::path root_;
};

// The order of the components matters: Transform is 0 and the building itself is 1, and BuildComp
// and the expected pointers count on that.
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

// The two inner points sit at one and two thirds of the way. From (0, -30) to (-15, 0) they are
// (-5, -20) and (-10, -10).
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
  // A building's place in this array is the number that lanes use in from and to, so reordering it
  // would rewire the map.
  json builds = json::array(
      {Building("BuildBaseMgr", 1, "Player", 0, -30), Building("EmptyBuildMgr", 5, "Neutrality", -15, 0),
       Building("TurretBuildMgr", 3, "Neutrality", 15, 0), Building("BuildBaseMgr", 1, "Enemy", 0, 30)});
  // Each lane starts and ends exactly where its two buildings stand; moving a building means
  // moving these coordinates too.
  json lanes = json::array({StraightLane(0, 1, 0, -30, -15, 0), StraightLane(0, 2, 0, -30, 15, 0),
                            StraightLane(1, 3, -15, 0, 0, 30), StraightLane(2, 3, 15, 0, 0, 30)});
  // The ground box is 70 by 120 around the origin, so it reaches 35 to each side in x and 60 in z,
  // with every building inside.
  return {{"name", "Test_1"},
          {"components", {{{"type", "BattleMap"}, {"prefab", "Test_1"}, {"sides", {"Player", "Enemy"}}}}},
          {"children",
           {{{"name", "对象023"},
             {"components", {{{"type", "BoxCollider"}, {"center", {0, -0.5, 0}}, {"size", {70, 1, 120}}}}}},
            {{"name", "Builds"}, {"children", builds}},
            {{"name", "Lanes"}, {"children", lanes}}}}};
}

// Three header lines come before the data, so the first level is row 4 of the file and the second
// is row 5.
const std::string kHeader =
    "ID,prefab,chapterid,mission_type,para,yellow_enemy\n"
    "关卡id,地图模板,章节id,任务类型,任务参数,第二敌方\n"
    "int,string,int,int,string,int\n";

// Both arguments are matched as parts: "/children/1" is also found in "/children/1/children/0".
// Use the longer pointer where the exact place matters.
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

// The baseline for the broken copies: if the unedited map had a problem of its own, a case below
// could pass without its edit being noticed.
TEST(MapValidator, SmallGoodMapPasses) {
  MapNeeds needs;
  auto problems = MapValidator::ValidateMap(GoodMap(), "maps/Test_1.json", &needs);
  EXPECT_TRUE(problems.empty()) << Dump(problems);
}

// breakIt receives the needs as well as the map, so a case can either damage the map or leave it
// whole and ask more of it than it offers.
struct BrokenCase {
  const char* name;
  std::function<void(json&, MapNeeds&)> breakIt;
  const char* column;   // part of the JSON pointer expected
  const char* message;  // part of the message expected
};

// These return references into the map they are given, so assigning or erasing through them
// changes that map.
json& Builds(json& m) { return m["children"][1]["children"]; }
json& Lanes(json& m) { return m["children"][2]["children"]; }
json& BuildComp(json& m, int i) { return Builds(m)[i]["components"][1]; }

TEST(MapValidator, BrokenCopiesAreEachReported) {
  const BrokenCase cases[] = {
      {"lane to a missing building", [](json& m, MapNeeds&) { Lanes(m)[3]["components"][0]["to"] = 9; },
       "/children/2/children/3/components/0/to", "is not a building"},
      {"lane too long",
       [](json& m, MapNeeds&) {
         // The lane still starts at building 0 and ends at building 1; only the detour through z =
         // 900 is wrong, so the length is what gets reported.
         Lanes(m)[0]["components"][0]["points"] = {{0, -30}, {0, 900}, {-15, 900}, {-15, 0}};
       },
       "/children/2/children/0/components/0/points", "lane costs"},
      {"route too long though every lane fits",
       [](json& m, MapNeeds&) {
         // A chain 0-1-3 of two detours of ~500 each; 0-2 and 2-3 removed.
         Lanes(m)[0]["components"][0]["points"] = {{0, -30}, {-420, -30}, {-420, 0}, {-15, 0}};
         // Together with the lane above, this makes 0-1-3 the only way from building 0 to building
         // 3, with each lane short enough alone.
         Lanes(m)[2]["components"][0]["points"] = {{-15, 0}, {-420, 0}, {-420, 30}, {0, 30}};
         // Index 3 goes first, since erasing 1 would shift lane 2-3 down to index 2. Left in
         // place, 0-2-3 would offer a short route and the detours would not count between 0 and 3.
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
         // Removes 2-3 and then 0-2, the higher index first so the lower one stays valid. Building
         // 2 is left with no lane at all.
         Lanes(m).erase(3);
         Lanes(m).erase(1);
       },
       "/children/1/children/2", "cannot be reached"},
      {"building off the ground",
       [](json& m, MapNeeds&) {
         // The ground ends at z = 60, so 300 lies far outside it.
         Builds(m)[3]["components"][0]["position"] = {0, 0, 300};
       },
       "/children/1/children/3", "outside the ground"},
      {"lane end away from its building",
       [](json& m, MapNeeds&) {
         // Building 1 stands at (-15, 0), so the lane now stops 10 short of it.
         Lanes(m)[0]["components"][0]["points"][3] = {-5, 0};
       },
       "/children/2/children/0/components/0/points", "away from building 1"},
      {"lane through a building",
       [](json& m, MapNeeds&) {
         // Lane 0 passes its midpoint at (-7.5, -15), half a unit from where building 2 is put.
         // Neither end of that lane belongs to building 2.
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
         // Three of the four buildings count, so a goal of four cannot be met.
         n.mission = MissionType::OwnLevelBuild;
         n.ownLevelCount = 4;  // the empty point does not count
       },
       "/children/1", "own 4 buildings"},
      {"no ground", [](json& m, MapNeeds&) { m["children"][0]["name"] = "Ground"; }, "/children", "对象023"},
      {"unknown side name", [](json& m, MapNeeds&) { BuildComp(m, 0)["m_Type"] = "Blue"; },
       "/children/1/children/0/components/1/m_Type", "must be Player"},
  };
  // Each case starts from a new map and new needs. Further problems besides the expected one are
  // allowed, because one edit can trip several checks: moving building 2 also pulls it away from
  // the ends of its own lanes.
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
  // Kinds 1 and 3 go up to level 2, the empty point has its one level.
  const BuildingLevels rows{{1, 1}, {1, 2}, {3, 1}, {3, 2}, {5, 1}};
  MapNeeds needs;
  EXPECT_TRUE(MapValidator::ValidateMap(GoodMap(), "maps/Test_1.json", &needs, &rows).empty());

  json map = GoodMap();
  // Building 3 is of kind 1, whose rows end at level 2.
  BuildComp(map, 3)["startLevel"] = 3;
  auto problems = MapValidator::ValidateMap(map, "maps/Test_1.json", &needs, &rows);
  EXPECT_TRUE(HasProblem(problems, "/children/1/children/3/components/1/startLevel", "kind 1 at level 3"))
      << Dump(problems);

  // Two buildings are available, but no kind in the rows reaches level 3, so the goal is out of
  // reach. Lowering ownLevel to 2 below makes the same map pass.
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
  // Level 3 has mission type 2 and the yellow enemy set, which leads to the two "/children/1"
  // problems checked below. The prefab of level 4 is quoted because it contains a real line break.
  dir.Write("tables/关卡表.csv",
            kHeader + "1,Test_1,1,1,0,0\n2,Test_2,1,1,0,0\n3,Test_3,1,2,30,1\n4,\"Test\n4\",1,1,0,0\n");
  dir.Write("maps/Test_1.json", GoodMap().dump());
  // Test_2 has no map; Test_3's map lacks the marked building and the yellow side.
  dir.Write("maps/Test_3.json", GoodMap().dump());
  auto problems = MapValidator::ValidateMaps(dir.Root());
  EXPECT_TRUE(HasProblem(problems, "prefab", "no map maps/Test_2.json")) << Dump(problems);
  // A missing map is charged to the table that names it, not to a map file. Test_2 is the second
  // data row, and after three header lines that is row 5.
  bool rowNamed = false;
  for (const auto& p : problems)
    if (p.file == "tables/关卡表.csv" && p.row == 5 && p.column == "prefab") rowNamed = true;
  EXPECT_TRUE(rowNamed) << Dump(problems);
  EXPECT_TRUE(HasProblem(problems, "/children/1", "side YellowEnemy")) << Dump(problems);
  EXPECT_TRUE(HasProblem(problems, "/children/1", "isFinalityBuild")) << Dump(problems);
  // The folder holds no building table, and the good map must still come out without a problem.
  for (const auto& p : problems) EXPECT_NE(p.file, "maps/Test_1.json") << Dump(problems);
  // A cell's line break is written as an escape: still one line per problem.
  EXPECT_NE(Dump(problems).find("prefab: no map maps/Test\\n4.json\n"), std::string::npos) << Dump(problems);
}

TEST(MapValidator, ArenaMapsAndBadJsonAreReported) {
  AssetsDir dir;
  // The table names only level 1, while the folder also holds a truncated level 2 and nothing for
  // level 7. That separates problems found from the files themselves from those of the fixed arena
  // set.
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

// The text of GoodMap changed by edit.
std::string Edited(const std::function<void(json&)>& edit) {
  json map = GoodMap();
  edit(map);
  return map.dump();
}

// The text of GoodMap with one value written as raw text.
std::string WithRaw(const std::function<void(json&)>& mark, const std::string& raw) {
  // dump writes the mark with its quotes, and the marker includes them, so the raw text lands as a
  // bare token: "@raw@" becomes 1e400, which a json double could not hold. The mark callback must
  // place the marker, because replace throws when find returns npos.
  std::string text = Edited(mark);
  const std::string marker = "\"@raw@\"";
  return text.replace(text.find(marker), marker.size(), raw);
}

// The map is given as text, since some cases cannot be expressed as a json value. Here column is
// compared whole, unlike in BrokenCase, so it must be the full pointer.
struct HostileCase {
  const char* name;
  std::function<std::string()> text;
  const char* column;   // the JSON pointer expected
  const char* message;  // part of the message expected
};

// Maps that broke the game or the checks: each is one problem naming its
// file, found by loading the map as the game does, and none hides the others.
TEST(MapValidator, HostileMapsAreEachOneProblemOfTheirFile) {
  // The return type is spelled out because a plain lambda would return a copy, and the edits would
  // then miss the map.
  auto lanePoint = [](json& m) -> json& { return Lanes(m)[0]["components"][0]["points"][1]; };
  const HostileCase cases[] = {
      {"name not a string", [] { return Edited([](json& m) { m["name"] = 5; }); }, "/name",
       "\"name\" must be a string"},
      {"control point far away", [&] { return Edited([&](json& m) {
                                         // Point 1 of lane 0 gets x = 1e7, and the pointer ends in
                                         // /1/0 because x is the first number of the pair.
                                         lanePoint(m) = {1e7, 0};
                                       }); },
       "/children/2/children/0/components/0/points/1/0", "lies within ±10000"},
      {"number past the float range",
       [&] { return WithRaw([&](json& m) { lanePoint(m)[0] = "@raw@"; }, "1e39"); },
       "/children/2/children/0/components/0/points/1/0", "out of range"},
      {"number past the double range",
       [&] { return WithRaw([&](json& m) { lanePoint(m)[0] = "@raw@"; }, "1e400"); }, "", "bad JSON"},
      {"camera centre of three",
       [] { return Edited([](json& m) {
              m["components"][0]["camera"] = {{"center", {0, 0, 0}}};
            }); },
       "/components/0/camera/center", "needs [x, z]"},
      {"mark left empty",
       [] { return Edited([](json& m) { BuildComp(m, 0)["isFinalityBuild"] = nullptr; }); },
       "/children/1/children/0/components/1/isFinalityBuild", "isFinalityBuild"},
      {"no prefab", [] { return Edited([](json& m) { m["components"][0].erase("prefab"); }); },
       "/components/0/prefab", "missing field \"prefab\""},
      {"misspelt field", [] { return Edited([](json& m) { BuildComp(m, 0)["startLvel"] = 2; }); },
       "/children/1/children/0/components/1/startLvel", "unknown field"},
      {"misspelt key", [] { return Edited([](json& m) { m["childern"] = json::array(); }); }, "/childern",
       "unknown key"},
      {"start level at the int limit",
       [] { return Edited([](json& m) { BuildComp(m, 0)["startLevel"] = 2147483647; }); },
       "/children/1/children/0/components/1/startLevel", "no row for kind 1 at level 2147483647"},
      {"kind as a fraction", [] { return Edited([](json& m) { BuildComp(m, 0)["m_Kind"] = 1.5; }); },
       "/children/1/children/0/components/1/m_Kind", "whole number"},
      {"no map component", [] { return Edited([](json& m) { m.erase("components"); }); }, "/components",
       "BattleMap"},
      {"20,000 levels deep",
       [] {
         // Every opening is closed again, so the text is well-formed JSON and the depth alone can
         // be the reason to refuse it.
         std::string text;
         for (int i = 0; i < 20000; ++i) text += R"({"name": "N", "children": [)";
         for (int i = 0; i < 20000; ++i) text += "]}";
         return text;
       },
       "", "nested deeper than"},
      {"line break in a key", [] { return Edited([](json& m) { BuildComp(m, 0)["bad\nkey"] = 1; }); },
       "/children/1/children/0/components/1/bad\nkey", "unknown field"},
  };
  AssetsDir dir;
  // The case with the start level at the int limit expects a missing table row, which can only be
  // told when the building table is in the folder.
  std::filesystem::copy_file(testing::ShippedTables() / testing::U8("远征建筑表.csv"),
                             dir.Root() / "tables" / testing::U8("远征建筑表.csv"));
  // A good map among the bad ones shows that their problems do not spill over to it.
  dir.Write("maps/Test_1.json", GoodMap().dump());
  std::vector<std::string> files;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The number in the name ties a file to its case: Hostile_3.json is cases[3].
    files.push_back("maps/Hostile_" + std::to_string(i) + ".json");
    dir.Write(files.back(), cases[i].text());
  }
  // One call checks the whole folder, so a map that stopped the run would also cost the other
  // cases their problem.
  auto problems = MapValidator::ValidateMaps(dir.Root());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const HostileCase& c = cases[i];
    core::Problems mine;
    for (const auto& p : problems)
      if (p.file == files[i]) mine.push_back(p);
    // Exactly one problem is wanted, so follow-up errors from the same edit fail the case too.
    // ASSERT guards the reads of mine[0].
    ASSERT_EQ(mine.size(), 1u) << c.name << ":\n" << Dump(problems);
    EXPECT_EQ(mine[0].column, c.column) << c.name << ": " << core::FormatProblem(mine[0]);
    EXPECT_NE(mine[0].message.find(c.message), std::string::npos)
        << c.name << ": " << core::FormatProblem(mine[0]);
  }
  for (const auto& p : problems) {
    EXPECT_NE(p.file, "maps/Test_1.json") << core::FormatProblem(p);
    // One line each, whatever a key or cell holds.
    EXPECT_EQ(core::FormatProblem(p).find('\n'), std::string::npos) << core::FormatProblem(p);
  }
}

// Buildings in a row, each joined to the next: every route is a sum of lane
// costs, so the checks' route lines can be held to the true costs.
TEST(MapValidator, RouteLinesMatchTheTrueRouteCosts) {
  // A fixed seed and plain remainders of the engine's output give the same maps on every platform,
  // which the standard's distributions would not promise.
  std::mt19937 rng(7);
  int mapsWithLines = 0;
  for (int round = 0; round < 40; ++round) {
    // Gives 6 to 11 buildings, placed 20 to 319 apart, so some rows stay under the route bound and
    // others pass it.
    const int n = 6 + static_cast<int>(rng() % 6);
    std::vector<float> x{0};
    for (int i = 1; i < n; ++i) x.push_back(x.back() + 20 + static_cast<float>(rng() % 300));
    json builds = json::array(), lanes = json::array();
    for (int i = 0; i < n; ++i)
      builds.push_back(Building("BuildBaseMgr", 1,
                                i == 0       ? "Player"
                                : i == n - 1 ? "Enemy"
                                             : "Neutrality",
                                x[i], 0));
    for (int i = 0; i + 1 < n; ++i) lanes.push_back(StraightLane(i, i + 1, x[i], 0, x[i + 1], 0));
    json map = GoodMap();
    // The ground is stretched to fit the row with 20 to spare at each end: for a last building at
    // x = 1000 it runs from -20 to 1020.
    map["children"][0]["components"][0]["center"] = {x.back() / 2, -0.5, 0};
    map["children"][0]["components"][0]["size"] = {x.back() + 40, 1, 40};
    Builds(map) = builds;
    Lanes(map) = lanes;
    // Null needs mean no demands from a level, so the only problems left to expect are about
    // routes.
    auto problems = MapValidator::ValidateMap(map, "maps/Test_1.json", nullptr);
    // Lane costs are length + 10; a route is the sum along the row.
    auto route = [&](int a, int b) {
      // For buildings 1 and 3 at x = 100 and x = 400 this is 300 for the distance plus 10 for each
      // of two lanes, so 320.
      return std::fabs(x[b] - x[a]) + 10.0f * static_cast<float>(std::abs(b - a));
    };
    int lines = 0;
    for (const auto& p : problems) {
      int from = -1, to = -1;
      float cost = 0;
      // sscanf returns 3 only if the whole wording up to the cost matched, so a problem of any
      // other kind fails here, as does a reworded message.
      ASSERT_EQ(std::sscanf(p.message.c_str(), "the shortest route from building %d to building %d costs %f",
                            &from, &to, &cost),
                3)
          << Dump(problems);
      EXPECT_NEAR(cost, route(from, to), 0.2f) << Dump(problems);
      EXPECT_GE(cost, MapValidator::kRouteBound);
      ++lines;
    }
    // The route from first to last building is the longest in the row, so lines must appear
    // exactly when that one reaches the bound.
    EXPECT_EQ(lines > 0, route(0, n - 1) >= MapValidator::kRouteBound) << Dump(problems);
    mapsWithLines += lines > 0;
  }
  // Of 40 rounds, more than 5 and fewer than 35 must have lines; otherwise one side of the bound
  // was hardly tried.
  EXPECT_GT(mapsWithLines, 5);
  EXPECT_LT(mapsWithLines, 35);
}

// A lane as long as the coordinates allow is told too long, and its course is
// not walked step by step.
TEST(MapValidator, LongestLaneIsToldTooLong) {
  json map = GoodMap();
  json points = json::array({{0, -30}});
  // Each round adds three points, 901 in all with the first. The coordinates stay just under the
  // limit of 10000, and the last point is building 1's position (-15, 0), so the lane's ends are
  // right and its length is the error.
  for (int k = 0; k < 300; ++k) {
    float x = k % 2 ? -9999.f : 9999.f;
    points.push_back({x, 9999});
    points.push_back({x, -9999});
    points.push_back({k == 299 ? -15.f : 0.f, k == 299 ? 0.f : -30.f});
  }
  Lanes(map)[0]["components"][0]["points"] = points;
  MapNeeds needs;
  auto problems = MapValidator::ValidateMap(map, "maps/Test_1.json", &needs);
  EXPECT_TRUE(HasProblem(problems, "/children/2/children/0/components/0/points", "lane costs"))
      << Dump(problems);
}

// Values and keys a careless or hostile edit leaves anywhere in a map.
const json kOddValues[] = {nullptr,
                           true,
                           0,
                           -1,
                           1.5,
                           2,
                           2147483647,
                           4294967297LL,
                           1e7,
                           -1e30,
                           "",
                           "Enemy",
                           "x\ny",
                           json::array(),
                           json::array({1, 2, 3}),
                           json::object(),
                           json::array({json::array({1, 2})})};
// Real keys are mixed with two misspelt ones, so an edit can put a known field where it does not
// belong or add one that nothing knows.
const char* const kOddKeys[] = {"name",   "active",   "children",        "components", "type",
                                "m_Kind", "m_Type",   "startLevel",      "from",       "to",
                                "points", "position", "center",          "size",       "camera",
                                "prefab", "sides",    "isFinalityBuild", "childern",   "startLvel"};

// One seeded edit somewhere in the map: a value replaced, removed or added.
void Mutate(json& map, std::mt19937& rng) {
  json* at = &map;
  // Walks down from the root to a random place, stopping at a plain value, at an empty container,
  // or with a chance of one in five at each step, so whole subtrees get edited as well as single
  // values.
  while ((at->is_object() || at->is_array()) && !at->empty() && rng() % 5 != 0) {
    std::size_t k = rng() % at->size();
    if (at->is_array()) {
      at = &(*at)[k];
    } else {
      // Objects cannot be indexed by position, so the iterator is moved k steps. json keeps its
      // keys sorted, which makes the same seed pick the same member again.
      auto it = at->begin();
      std::advance(it, static_cast<std::ptrdiff_t>(k));
      at = &it.value();
    }
  }
  const json& odd = kOddValues[rng() % std::size(kOddValues)];
  // Replace, remove, add and nudge are equally likely. Removing or adding needs a container to
  // work on; where there is none, the value is replaced by the odd one instead.
  switch (rng() % 4) {
    case 0:
      *at = odd;
      break;
    case 1:
      if (at->is_object() && !at->empty()) {
        auto it = at->begin();
        std::advance(it, static_cast<std::ptrdiff_t>(rng() % at->size()));
        at->erase(it);
      } else if (at->is_array() && !at->empty()) {
        at->erase(rng() % at->size());
      } else {
        *at = odd;
      }
      break;
    case 2:
      // An array usually gets a second copy of one of its own elements, such as a repeated lane.
      // The copy is made before push_back, which may move the elements it came from.
      if (at->is_object())
        (*at)[kOddKeys[rng() % std::size(kOddKeys)]] = odd;
      else if (at->is_array())
        at->push_back(at->empty() ? odd : json((*at)[rng() % at->size()]));
      else
        *at = odd;
      break;
    // An integer goes up by one, so a start level 1 becomes 2 and still has its row, while a
    // lane's to of 3 becomes 4 and names no building. A coordinate of 15.0 becomes 15.15.
    default:
      // A nearby number, so that some edits still make a playable map.
      if (at->is_number_integer())
        *at = at->get<long long>() + 1;
      else if (at->is_number())
        *at = at->get<double>() * 1.01;
      else
        *at = odd;
  }
}

class MapVerdict : public testing::BuildBattleFixture {
 protected:
  MapVerdict() {
    // One loop fills both the game's stats and the validator's rows, for kinds 1 to 5 at levels 1
    // to 3. They have to stay equal, or the two verdicts would differ over the tables and not over
    // the map.
    for (int kind = 1; kind <= 5; ++kind)
      for (int level = 1; level <= 3; ++level) {
        stats.AddRow(static_cast<BuildKind>(kind), level, 10, 2, 1, 10 * level, 0.5f);
        rows.insert({kind, level});
      }
  }
  BuildingLevels rows;
};

// One verdict: a map validate passes loads in the game, and a map the game
// refuses gets the game's own error from validate.
TEST_F(MapVerdict, ValidateAndTheGameLoaderAgree) {
  std::mt19937 rng(20240611);
  int passed = 0, refused = 0;
  for (int i = 0; i < 1000; ++i) {
    json map = GoodMap();
    Mutate(map, rng);
    // About half of the maps get a second edit, which can land on top of the first.
    if (rng() % 2) Mutate(map, rng);
    const std::string file = "maps/Fuzz_" + std::to_string(i) + ".json";
    // Needs are null because the loader is given only the map and no level's demands; the rows are
    // passed because the fixture's stats have the same ones.
    auto problems = MapValidator::ValidateMap(map, file, nullptr, &rows);
    for (const auto& p : problems) EXPECT_EQ(p.file, file);
    try {
      engine::GameObject* loaded = BattleMap::Load(map, file, root);
      EXPECT_NE(loaded, nullptr);
      engine.Destroy(loaded);
      engine.RunFrames(1, kStep);
      // Counts only maps that both sides accept. A map that loads although the validator
      // complained is no failure, since the validator also checks things such as route costs.
      passed += problems.empty();
    } catch (const engine::TemplateError& e) {
      // The loader's error has to be the validator's first problem, with the same pointer and the
      // same message, so the loader's finding must come before the validator's own. ASSERT stops
      // the test before problems[0] is read from an empty list.
      ++refused;
      ASSERT_FALSE(problems.empty()) << map.dump() << "\nthe game refuses it: " << e.what();
      EXPECT_EQ(problems[0].column, e.Pointer()) << map.dump();
      EXPECT_EQ(problems[0].message, e.Message()) << map.dump();
    } catch (const std::exception& e) {
      // Any other exception type is a failure, but the loop goes on and can show further maps.
      ADD_FAILURE() << "the loader threw no TemplateError: " << e.what() << "\n" << map.dump();
    }
  }
  // Not vacuous: both verdicts came up often.
  EXPECT_GT(passed, 30);
  EXPECT_GT(refused, 300);
}


// Inputs the fuzzer once stopped on: each is now one problem of its file, and
// the game's loader refuses it with its own error instead of crashing or hanging.
TEST_F(MapVerdict, FuzzFindingsAreProblemsNotCrashes) {
  const fs::path dir = fs::path(SIEGE_SOURCE_DIR) / "tests/battle/regressions";
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    ++seen;
    const std::string file = "maps/" + entry.path().filename().string();
    SCOPED_TRACE(file);
    // The validator reads the file itself, while the loader below gets the same bytes through
    // Parse, so text that is not even JSON can be among the inputs.
    const auto problems = MapValidator::ValidateMapFile(entry.path(), file, nullptr, &rows);
    ASSERT_FALSE(problems.empty());
    for (const auto& p : problems) EXPECT_EQ(p.file, file);
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      // Parse is called inside the try, so a TemplateError from reading the text is accepted just
      // like one from building the map. Any other exception escapes and fails the test, with the
      // file named by SCOPED_TRACE.
      engine::GameObject* loaded = BattleMap::Load(engine::TemplateLoader::Parse(text, file), file, root);
      engine.Destroy(loaded);
      engine.RunFrames(1, kStep);
    } catch (const engine::TemplateError&) {
    }
  }
  // Keeps an emptied folder from passing, as the loop would then check nothing.
  EXPECT_GE(seen, 4);
}

}  // namespace
}  // namespace siege::battle
