#pragma once

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "battle/sim/BattleSim.h"

namespace siege::battle::testing {

// A small map for a scenario: buildings in No order and straight lanes.
struct ScenarioBuild {
  const char* side;  // "Player", "Enemy", "Neutrality", "YellowEnemy"
  int kind;          // BuildKind
  float x, z;
  int level = 1;
  const char* component = "BuildBaseMgr";
};
struct ScenarioLane {
  int from, to;
  // Corner points between the two ends; none for a straight lane.
  std::vector<std::pair<float, float>> via = {};
};

// An assets folder in a temp dir: the shipped tables (one level row
// replaced), the shipped settings and sounds, and one scenario map. The
// level row names the map as its prefab.
class ScenarioAssets {
 public:
  // A main level past the scripted tutorial fights, so nothing but the rules runs.
  static constexpr int kLevel = 7;

  explicit ScenarioAssets(const std::string& name) {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("siege_scn_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "maps");
    const fs::path shipped = fs::path(SIEGE_SOURCE_DIR) / "assets";
    fs::copy(shipped / "tables", root_ / "tables", fs::copy_options::recursive);
    for (const char* dir : {"settings", "sounds"})
      if (fs::exists(shipped / dir)) fs::create_directory_symlink(shipped / dir, root_ / dir);
  }
  ~ScenarioAssets() { std::filesystem::remove_all(root_); }
  ScenarioAssets(const ScenarioAssets&) = delete;
  ScenarioAssets& operator=(const ScenarioAssets&) = delete;

  // The level row of kLevel: no enemy heroes, the given AI weights and rate.
  void SetLevel(const std::string& aiWeights = "20|30|20|10", const std::string& aiRate = "6.0",
                int countdown = 150, int fightTime = 90) {
    const std::string row = std::to_string(kLevel) + ",Scn_Map,1,1,黄巾之乱,chapter_bg_01,battle_bg_01," +
                            std::to_string(countdown) + "," + std::to_string(fightTime) +
                            ",1.5,1,占领所有敌方建筑,0,\"1,100\",\"1,20\",road_01,0," + aiWeights + "," +
                            aiRate + ",1,1,0,0,0,1,1.5,1,0";
    const auto path = root_ / "tables" / "关卡表.csv";
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    const std::string prefix = std::to_string(kLevel) + ",";
    for (std::string line; std::getline(in, line);) out << (line.rfind(prefix, 0) == 0 ? row : line) << '\n';
    in.close();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << out.str();
  }

  void SetMap(const std::vector<ScenarioBuild>& builds, const std::vector<ScenarioLane>& lanes) {
    using nlohmann::json;
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    json buildObjects = json::array();
    for (std::size_t i = 0; i < builds.size(); ++i) {
      const ScenarioBuild& b = builds[i];
      minX = std::min(minX, b.x), maxX = std::max(maxX, b.x);
      minZ = std::min(minZ, b.z), maxZ = std::max(maxZ, b.z);
      char name[32];
      std::snprintf(name, sizeof name, "Build_%02zu", i);
      buildObjects.push_back({{"name", name},
                              {"components",
                               {{{"type", "Transform"}, {"position", {b.x, 0.0, b.z}}},
                                {{"type", b.component},
                                 {"m_Kind", b.kind},
                                 {"m_Type", b.side},
                                 {"startLevel", b.level},
                                 {"isFinalityBuild", false},
                                 {"initialHaveHero", false},
                                 {"m_box_hight", 5.0}}}}});
    }
    json laneObjects = json::array();
    for (const ScenarioLane& l : lanes) {
      const ScenarioBuild& a = builds[static_cast<std::size_t>(l.from)];
      const ScenarioBuild& b = builds[static_cast<std::size_t>(l.to)];
      std::vector<std::pair<float, float>> corners{{a.x, a.z}};
      corners.insert(corners.end(), l.via.begin(), l.via.end());
      corners.push_back({b.x, b.z});
      // Straight cubic segments: handles a third of the way along each piece.
      json points = json::array({{corners[0].first, corners[0].second}});
      for (std::size_t k = 1; k < corners.size(); ++k) {
        auto [x0, z0] = corners[k - 1];
        auto [x1, z1] = corners[k];
        points.push_back({x0 + (x1 - x0) / 3, z0 + (z1 - z0) / 3});
        points.push_back({x0 + 2 * (x1 - x0) / 3, z0 + 2 * (z1 - z0) / 3});
        points.push_back({x1, z1});
      }
      char name[32];
      std::snprintf(name, sizeof name, "Lane_%02d_%02d", l.from, l.to);
      laneObjects.push_back(
          {{"name", name},
           {"components", {{{"type", "Lane"}, {"from", l.from}, {"to", l.to}, {"points", points}}}}});
    }
    const float cx = (minX + maxX) / 2, cz = (minZ + maxZ) / 2;
    const float half = std::max({(maxZ - minZ) / 2 / 0.7f, (maxX - minX) / 2 * 16 / 9 / 0.9f, 40.f});
    json map = {{"name", "Scn_Map"},
                {"components",
                 {{{"type", "BattleMap"},
                   {"prefab", "Scn_Map"},
                   {"sides", {"Player", "Enemy"}},
                   {"camera", {{"center", {cx, cz - 0.06f * half}}, {"halfHeight", half}}}}}},
                {"children",
                 {{{"name", "对象023"},
                   {"components",
                    {{{"type", "BoxCollider"},
                      {"center", {cx, -0.5, cz - 0.06f * half}},
                      {"size", {half * 2 * 9 / 16 + 2, 1.0, half * 2 + 2}}}}}},
                  {{"name", "Builds"}, {"children", buildObjects}},
                  {{"name", "Lanes"}, {"children", laneObjects}}}}};
    std::ofstream(root_ / "maps" / "Scn_Map.json", std::ios::binary | std::ios::trunc) << map.dump(1);
  }

  // Plays kLevel on these assets; the JSON lines it printed.
  std::vector<nlohmann::json> Run(std::string& error, double maxSeconds = 60, bool bot = false,
                                  std::vector<SimCommand> script = {}) const {
    SimOptions options;
    options.level = kLevel;
    options.assets = root_;
    options.seed = 7;
    options.maxSeconds = maxSeconds;
    options.bot = bot;
    options.script = std::move(script);
    std::ostringstream out;
    std::vector<nlohmann::json> lines;
    if (BattleSim::Run(options, out, error) != 0) return lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// A drag at a game second of the battle.
inline SimCommand ScenarioDrag(double at, std::vector<int> from, int to) {
  SimCommand c;
  c.at = at;
  c.kind = SimCommand::Kind::Drag;
  c.from = std::move(from);
  c.target = to;
  return c;
}

// Names parameterised cases after their `name` field, in characters a test
// name may hold.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name = info.param.name;
    for (char& ch : name)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
  }
};

}  // namespace siege::battle::testing
