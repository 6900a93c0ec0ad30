#include "battle/validate/MapValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <sstream>
#include <unordered_map>

#include "battle/scene/BattleMap.h"
#include "battle/data/ExpeditionTables.h"
#include "battle/data/MapDoc.h"
#include "core/CsvReader.h"
#include "core/NumberParse.h"
#include "engine/AssetLocator.h"
#include "engine/BezierPath.h"
#include "engine/TemplateError.h"
#include "engine/TemplateLoader.h"
#include "engine/Vec3.h"

namespace siege::battle {

namespace {

using core::Problem;
using core::Problems;
using nlohmann::json;

struct Building {
  std::string pointer;  // of the building node
  float x = 0, z = 0;
  int kind = 0;
  BuildBelong side = BuildBelong::None;
  bool marked = false;
  bool ok = false;  // has a place and a building component
};

struct Lane {
  std::string pointer;  // of the lane component
  int from = -1, to = -1;
  float cost = 0;
};

std::optional<BuildBelong> SideFromName(const std::string& name) {
  for (BuildBelong s :
       {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::Neutrality, BuildBelong::YellowEnemy})
    if (name == ToString(s)) return s;
  return std::nullopt;
}

std::string Fixed(double v) {
  std::ostringstream out;
  out.precision(1);
  out << std::fixed << v;
  return out.str();
}

// Buildings by square cell of the ground, so "who is near this point" looks
// at a few cells instead of every building. Asked radii are at most a cell.
class BuildingGrid {
 public:
  explicit BuildingGrid(float cell) : cell_(cell) {}

  void Add(int index, float x, float z) { cells_[Key(Cell(x), Cell(z))].push_back(index); }

  // Every building added in the 3 x 3 cells around (x, z).
  template <class F>
  void ForNear(float x, float z, F&& visit) const {
    const std::int64_t cx = Cell(x), cz = Cell(z);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dz = -1; dz <= 1; ++dz)
        if (auto it = cells_.find(Key(cx + dx, cz + dz)); it != cells_.end())
          for (int index : it->second) visit(index);
  }

 private:
  // Map coordinates are bounded by the loader, so cells fit 32 bits each.
  std::int64_t Cell(float v) const { return static_cast<std::int64_t>(std::floor(v / cell_)); }
  static std::int64_t Key(std::int64_t cx, std::int64_t cz) { return (cx << 32) ^ (cz & 0xffffffff); }

  float cell_;
  std::unordered_map<std::int64_t, std::vector<int>> cells_;
};

// The rules of a map the loader has taken: every node is an object with a
// name, every component has its fields of the right types, "Builds" exists
// and lanes join existing buildings.
class MapCheck {
 public:
  MapCheck(const json& doc, std::string file, const MapNeeds* needs, const BuildingLevels* rows)
      : doc_(doc), file_(std::move(file)), needs_(needs), rows_(rows) {}

  Problems Run() {
    ReadRoot();
    int groundIndex = ChildIndex("对象023");
    int buildsIndex = ChildIndex("Builds");
    int lanesIndex = ChildIndex("Lanes");
    if (groundIndex < 0) Add("/children", "no ground object \"对象023\"");
    if (lanesIndex < 0) Add("/children", "no \"Lanes\" object holding the lanes");
    if (groundIndex >= 0) ReadGround(groundIndex);
    ReadBuildings(buildsIndex);
    if (lanesIndex >= 0) ReadLanes(lanesIndex);
    CheckPlacement();
    CheckRoutes();
    CheckNeeds(buildsIndex);
    return problems_;
  }

 private:
  void Add(const std::string& pointer, const std::string& message) {
    problems_.push_back(Problem{file_, 0, pointer, message});
  }

  static const json& Children(const json& node) { return MapDoc::Children(node); }
  int ChildIndex(const std::string& name) const { return MapDoc::ChildIndex(doc_, name); }

  // The first component that passes is, with its index.
  template <class Is>
  static const json* FindComponent(const json& node, Is is, int& index) {
    const json& list = MapDoc::Components(node);
    for (std::size_t i = 0; i < list.size(); ++i)
      if (is(list[i])) {
        index = static_cast<int>(i);
        return &list[i];
      }
    return nullptr;
  }
  static const json* FindComponent(const json& node, const char* type, int& index) {
    return FindComponent(
        node, [type](const json& c) { return c.at("type") == type; }, index);
  }

  void ReadRoot() {
    int index = -1;
    const json* map = FindComponent(doc_, "BattleMap", index);
    std::string at = "/components/" + std::to_string(index);
    auto sides = map->find("sides");
    if (sides == map->end()) return;
    for (std::size_t i = 0; i < sides->size(); ++i) {
      auto side = SideFromName((*sides)[i].get<std::string>());
      if (!side || *side == BuildBelong::Neutrality)
        Add(at + "/sides/" + std::to_string(i), "not a fighting side: " + (*sides)[i].dump());
      else
        listedSides_.push_back({*side, at + "/sides/" + std::to_string(i)});
    }
  }

  void ReadGround(int index) {
    std::string at = "/children/" + std::to_string(index);
    int ci = -1;
    const json* box = FindComponent(doc_.at("children").at(index), "BoxCollider", ci);
    if (!box) {
      Add(at + "/components", "the ground has no \"BoxCollider\"");
      return;
    }
    at += "/components/" + std::to_string(ci);
    const auto centre = box->at("center").get<std::vector<float>>();
    const auto size = box->at("size").get<std::vector<float>>();
    if (size[0] <= 0 || size[2] <= 0) {
      Add(at + "/size", "\"size\" must be [x, y, z] with a positive x and z");
      return;
    }
    ground_ = {centre[0] - size[0] / 2, centre[2] - size[2] / 2, centre[0] + size[0] / 2,
               centre[2] + size[2] / 2};
  }

  void ReadBuildings(int index) {
    const json& list = Children(doc_.at("children").at(index));
    std::string base = "/children/" + std::to_string(index) + "/children/";
    if (list.empty()) Add("/children/" + std::to_string(index), "the map has no buildings");
    for (std::size_t i = 0; i < list.size(); ++i) {
      Building b;
      b.pointer = base + std::to_string(i);
      const json& node = list[i];
      int ti = -1;
      const json* transform = FindComponent(node, "Transform", ti);
      if (!transform) {
        Add(b.pointer + "/components", "no \"Transform\" with the building's position");
      } else {
        const auto pos = transform->at("position").get<std::vector<float>>();
        b.x = pos[0];
        b.z = pos[2];
        if (std::fabs(pos[1]) > 1e-3f)
          Add(b.pointer + "/components/" + std::to_string(ti) + "/position",
              "a building stands on the ground (y = 0)");
      }
      int ci = -1;
      const json* comp = FindComponent(node, MapDoc::IsBuilding, ci);
      if (!comp) {
        Add(b.pointer + "/components", "no building component");
        buildings_.push_back(b);
        continue;
      }
      std::string at = b.pointer + "/components/" + std::to_string(ci);
      const std::string type = comp->at("type").get<std::string>();
      b.kind = comp->at("m_Kind").get<int>();
      // The class decides the behaviour: a tower only fires as a
      // TurretBuildMgr, an empty point only stays inert as an EmptyBuildMgr.
      if ((b.kind == 3) != (type == "TurretBuildMgr"))
        Add(at + "/type", "kind " + std::to_string(b.kind) + " does not go with " + type +
                              " (towers, and only towers, are TurretBuildMgr)");
      if ((b.kind == 5) != (type == "EmptyBuildMgr"))
        Add(at + "/type", "kind " + std::to_string(b.kind) + " does not go with " + type +
                              " (empty points, and only they, are EmptyBuildMgr)");
      const std::string side = comp->at("m_Type").get<std::string>();
      b.side = SideFromName(side).value_or(BuildBelong::None);
      b.marked = comp->value("isFinalityBuild", false);
      if (b.kind == 5 && b.side != BuildBelong::Neutrality)
        // A side's empty point runs that side's AI and keeps it alive.
        Add(at + "/m_Type", "an empty point must be Neutrality, not " + side);
      b.ok = transform != nullptr;
      buildings_.push_back(b);
    }
  }

  void ReadLanes(int index) {
    const json& list = Children(doc_.at("children").at(index));
    std::string base = "/children/" + std::to_string(index) + "/children/";
    std::map<std::pair<int, int>, std::string> seen;
    BuildingGrid grid(MapValidator::kMinSpacing / 2);
    for (std::size_t k = 0; k < buildings_.size(); ++k)
      if (buildings_[k].ok) grid.Add(static_cast<int>(k), buildings_[k].x, buildings_[k].z);
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string node = base + std::to_string(i);
      int ci = -1;
      const json* comp = FindComponent(list[i], "Lane", ci);
      if (!comp) {
        Add(node, "no \"Lane\" component");
        continue;
      }
      Lane lane;
      lane.pointer = node + "/components/" + std::to_string(ci);
      lane.from = comp->at("from").get<int>();
      lane.to = comp->at("to").get<int>();
      auto key = std::minmax(lane.from, lane.to);
      if (auto it = seen.find(key); it != seen.end()) {
        Add(lane.pointer, "a second lane between buildings " + std::to_string(key.first) + " and " +
                              std::to_string(key.second) + " (first at " + it->second + ")");
        continue;
      }
      seen[key] = lane.pointer;
      std::vector<engine::Vec3> control;
      for (const auto& pt : comp->at("points"))
        control.emplace_back(pt.at(0).get<float>(), 0.0f, pt.at(1).get<float>());
      auto path = engine::BezierPath::FromControlPoints(control);
      lane.cost = path.Length() + MapValidator::kLaneCost;
      CheckLaneEnd(lane, lane.from, control.front(), "starts");
      CheckLaneEnd(lane, lane.to, control.back(), "ends");
      if (lane.cost >= MapValidator::kRouteBound)
        // Too long to walk anyway; its course is not worth checking.
        Add(lane.pointer + "/points", "lane costs " + Fixed(lane.cost) +
                                          " (length + 10); the route search needs < " +
                                          Fixed(MapValidator::kRouteBound));
      else
        CheckLaneClear(lane, path, grid);
      lanes_.push_back(lane);
    }
  }

  // Units walk the lane; one that runs through another building's collider
  // would look as if it entered it.
  void CheckLaneClear(const Lane& lane, const engine::BezierPath& path, const BuildingGrid& grid) {
    const float radius = MapValidator::kMinSpacing / 2;
    std::set<int> crossed;
    // A step of 1 along the lane, counted in whole steps so a long lane
    // still ends; the lane is shorter than the route bound here.
    const int steps = static_cast<int>(path.Length()) + 1;
    for (int i = 0; i <= steps; ++i) {
      engine::Vec3 p = path.PointAtDistance(static_cast<float>(i));
      grid.ForNear(p.x, p.z, [&](int k) {
        if (k == lane.from || k == lane.to || crossed.count(k)) return;
        if (std::hypot(p.x - buildings_[k].x, p.z - buildings_[k].z) < radius) crossed.insert(k);
      });
    }
    for (int k : crossed) Add(lane.pointer + "/points", "lane runs through building " + std::to_string(k));
  }

  void CheckLaneEnd(const Lane& lane, int building, const engine::Vec3& end, const char* which) {
    const Building& b = buildings_[building];
    if (!b.ok) return;
    float d = std::hypot(end.x - b.x, end.z - b.z);
    // Units spawn at the building and snap onto the lane end.
    if (d > MapValidator::kLaneEndSlack)
      Add(lane.pointer + "/points", std::string("lane ") + which + " " + Fixed(d) + " away from building " +
                                        std::to_string(building) + "'s centre");
  }

  void CheckPlacement() {
    BuildingGrid grid(MapValidator::kMinSpacing);
    for (std::size_t i = 0; i < buildings_.size(); ++i) {
      const Building& b = buildings_[i];
      if (!b.ok) continue;
      if (ground_ && (b.x < ground_->x0 || b.x > ground_->x1 || b.z < ground_->z0 || b.z > ground_->z1))
        Add(b.pointer, "building " + std::to_string(i) + " at (" + Fixed(b.x) + ", " + Fixed(b.z) +
                           ") is outside the ground \"对象023\"");
      // The grid holds the buildings before this one.
      std::vector<int> overlaps;
      grid.ForNear(b.x, b.z, [&](int j) {
        if (std::hypot(b.x - buildings_[j].x, b.z - buildings_[j].z) < MapValidator::kMinSpacing)
          overlaps.push_back(j);
      });
      std::sort(overlaps.begin(), overlaps.end());
      for (int j : overlaps)
        Add(b.pointer, "building " + std::to_string(i) + " overlaps building " + std::to_string(j));
      grid.Add(static_cast<int>(i), b.x, b.z);
    }
  }

  using Adjacency = std::vector<std::vector<std::pair<int, float>>>;
  static constexpr float kUnreached = std::numeric_limits<float>::infinity();

  // Route costs from start; with a bound, the search stops at the first stop
  // whose route costs that much or more and returns it (-1: none), leaving
  // only the stops below the bound settled.
  static int Search(const Adjacency& adj, int start, float bound, std::vector<float>& dist,
                    std::vector<int>& touched) {
    for (int u : touched) dist[u] = kUnreached;
    touched.clear();
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> todo;
    dist[start] = 0;
    touched.push_back(start);
    todo.push({0.0f, start});
    while (!todo.empty()) {
      auto [d, u] = todo.top();
      todo.pop();
      if (d > dist[u]) continue;
      if (d >= bound) return u;
      for (auto [v, w] : adj[u])
        if (d + w < dist[v]) {
          if (dist[v] == kUnreached) touched.push_back(v);
          dist[v] = d + w;
          todo.push({dist[v], v});
        }
    }
    return -1;
  }

  // The reached stop of the costliest route.
  static int Farthest(const std::vector<float>& dist) {
    int best = -1;
    for (int t = 0; t < static_cast<int>(dist.size()); ++t)
      if (dist[t] != kUnreached && (best < 0 || dist[t] > dist[best])) best = t;
    return best;
  }

  // The reached stop whose costlier route to a or b is the cheapest.
  static int Centre(const std::vector<float>& a, const std::vector<float>& b) {
    int best = -1;
    for (int t = 0; t < static_cast<int>(a.size()); ++t)
      if (a[t] != kUnreached && (best < 0 || std::max(a[t], b[t]) < std::max(a[best], b[best]))) best = t;
    return best;
  }

  // Every pair of buildings must have a route below the bound. One search
  // per start would be quadratic; instead a centre r of building 0's part is
  // found (a double sweep), and a start s with d(r, s) + max d(r, .) below
  // the bound has every route below it. The other starts are searched only
  // up to the bound, so each search stays among the buildings near its start.
  void CheckRoutes() {
    const int n = static_cast<int>(buildings_.size());
    if (n == 0) return;
    Adjacency adj(n);
    for (const Lane& l : lanes_) {
      adj[l.from].push_back({l.to, l.cost});
      adj[l.to].push_back({l.from, l.cost});
    }
    std::vector<int> touched;
    auto full = [&](int start) {
      std::vector<float> dist(n, kUnreached);
      touched.clear();
      Search(adj, start, kUnreached, dist, touched);
      return dist;
    };
    const std::vector<float> from0 = full(0);
    for (int t = 1; t < n; ++t)
      if (from0[t] == kUnreached)
        Add(buildings_[t].pointer, "building " + std::to_string(t) + " cannot be reached from building 0");
    const std::vector<float> fromA = full(Farthest(from0));
    const std::vector<float> fromB = full(Farthest(fromA));
    const std::vector<float> fromCentre = full(Centre(fromA, fromB));
    const float reach = fromCentre[Farthest(fromCentre)];

    // The nearest stop past the bound of each start, and what it costs.
    std::vector<int> beyond(n, -1);
    std::vector<float> cost(n, 0);
    std::vector<float> dist(n, kUnreached);
    touched.clear();
    for (int s = 0; s < n; ++s) {
      if (fromCentre[s] + reach < MapValidator::kRouteBound) continue;
      beyond[s] = Search(adj, s, MapValidator::kRouteBound, dist, touched);
      if (beyond[s] >= 0) cost[s] = dist[beyond[s]];
    }
    for (int s = 0; s < n; ++s) {
      const int t = beyond[s];
      // Two buildings that are each other's nearest are told once.
      if (t < 0 || (t < s && beyond[t] == s)) continue;
      Add(buildings_[s].pointer, "the shortest route from building " + std::to_string(s) + " to building " +
                                     std::to_string(t) + " costs " + Fixed(cost[s]) +
                                     "; the route search settles only routes below " +
                                     Fixed(MapValidator::kRouteBound));
    }
  }

  void CheckNeeds(int buildsIndex) {
    std::string builds = "/children/" + std::to_string(buildsIndex);
    auto owns = [&](BuildBelong side) {
      return std::count_if(buildings_.begin(), buildings_.end(),
                           [&](const Building& b) { return b.side == side && b.kind != 5; });
    };
    for (auto& [side, pointer] : listedSides_)
      if (owns(side) == 0)
        Add(pointer, std::string("side ") + ToString(side) + " is listed but owns no building");
    if (!needs_) return;
    for (BuildBelong side : needs_->sides)
      if (owns(side) == 0) Add(builds, std::string("the level needs a building of side ") + ToString(side));
    if (needs_->mission == MissionType::OccupySpecific &&
        std::none_of(buildings_.begin(), buildings_.end(), [](const Building& b) { return b.marked; }))
      Add(builds, "an OccupySpecific level needs a marked building (isFinalityBuild)");
    if (needs_->mission == MissionType::OwnLevelBuild) {
      auto usable =
          std::count_if(buildings_.begin(), buildings_.end(), [](const Building& b) { return b.kind != 5; });
      if (usable < needs_->ownLevelCount)
        Add(builds, "the level asks to own " + std::to_string(needs_->ownLevelCount) +
                        " buildings but the map has " + std::to_string(usable));
      if (rows_ && needs_->ownLevel > 0) {
        // Some kind on the map must be able to reach the asked level.
        bool reachable = std::any_of(buildings_.begin(), buildings_.end(), [&](const Building& b) {
          return b.kind != 5 && rows_->count({b.kind, needs_->ownLevel});
        });
        if (!reachable)
          Add(builds, "the level asks for buildings of level " + std::to_string(needs_->ownLevel) +
                          ", which no building kind on the map reaches");
      }
    }
  }

  struct Box {
    float x0, z0, x1, z1;
  };

  const json& doc_;
  std::string file_;
  const MapNeeds* needs_;
  const BuildingLevels* rows_;
  Problems problems_;
  std::optional<Box> ground_;
  std::vector<Building> buildings_;
  std::vector<Lane> lanes_;
  std::vector<std::pair<BuildBelong, std::string>> listedSides_;
};

// A level row marks a second computer side with a column about it holding a
// positive number, or a cell naming "YellowEnemy".
bool RowNeedsYellow(const core::RowMap& row) {
  for (const auto& [key, value] : row) {
    std::string lower = key;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.find("yellow") != std::string::npos) {
      char* end = nullptr;
      double v = std::strtod(value.c_str(), &end);
      if (end != value.c_str() && v > 0) return true;
    }
    if (value.find("YellowEnemy") != std::string::npos) return true;
  }
  return false;
}

int CellInt(const core::RowMap& row, const std::string& key, int fallback) {
  auto it = row.find(key);
  if (it == row.end()) return fallback;
  return core::NumberParse::Int32(it->second).value_or(fallback);
}

struct LevelTable {
  const char* name;
  SectionType type;
};

// A message that repeats the file's own path says it the way the problem
// names the file.
std::string Relative(std::string message, const std::string& path, const std::string& file) {
  if (path.empty()) return message;
  for (auto at = message.find(path); at != std::string::npos; at = message.find(path, at + file.size()))
    message.replace(at, path.size(), file);
  return message;
}

// A name too long or odd for the file system is no file, not a throw.
bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

std::optional<BuildingLevels> MapValidator::ReadBuildingLevels(const std::filesystem::path& assetsRoot) {
  for (const ExpeditionTables::Table& table : ExpeditionTables::TableList()) {
    if (std::string(table.file) != "远征建筑表.csv") continue;
    try {
      ExpeditionTables tables;
      tables.LoadTable(table, ExpeditionTables::FolderReader(assetsRoot / "tables"));
      BuildingLevels rows;
      for (const ExpeditionBuildData& b : tables.builds) rows.insert({b.buildid, b.level});
      return rows;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

Problems MapValidator::ValidateMap(const json& doc, const std::string& file, const MapNeeds* needs,
                                   const BuildingLevels* rows) {
  try {
    BattleMap::Check(doc, file, [rows](int kind, int level) {
      return rows ? rows->count({kind, level}) > 0 : level >= 1;
    });
  } catch (const engine::TemplateError& e) {
    return {Problem{file, 0, e.Pointer(), e.Message()}};
  } catch (const std::exception& e) {
    return {Problem{file, 0, "", std::string("the game cannot load the map: ") + e.what()}};
  }
  try {
    return MapCheck(doc, file, needs, rows).Run();
  } catch (const std::exception& e) {
    // A rule tripping over a map the loader took is a fault here, not in the map.
    return {Problem{file, 0, "", std::string("map check failed: ") + e.what()}};
  }
}

Problems MapValidator::ValidateMapText(std::string_view text, const std::string& file, const MapNeeds* needs,
                                       const BuildingLevels* rows) {
  json doc;
  try {
    doc = engine::TemplateLoader::Parse(text, file);
  } catch (const engine::TemplateError& e) {
    return {Problem{file, 0, e.Pointer(), e.Message()}};
  } catch (const std::exception& e) {
    return {Problem{file, 0, "", std::string("bad JSON: ") + e.what()}};
  }
  return ValidateMap(doc, file, needs, rows);
}

Problems MapValidator::ValidateMapFile(const std::filesystem::path& path, const std::string& file,
                                       const MapNeeds* needs, const BuildingLevels* rows) {
  std::string text;
  try {
    text = engine::ReadTextFile(path);
  } catch (const std::exception& e) {
    return {Problem{file, 0, "", "cannot read: " + Relative(e.what(), path.string(), file)}};
  }
  return ValidateMapText(text, file, needs, rows);
}

Problems MapValidator::ValidateMaps(const std::filesystem::path& assetsRoot) {
  Problems problems;
  const std::filesystem::path maps = assetsRoot / "maps";
  std::set<std::string> checked;
  auto mapFile = [](const std::string& prefab) { return "maps/" + prefab + ".json"; };
  // Without a loadable building table the start levels are held to >= 1
  // only; the table checks report the table itself.
  const std::optional<BuildingLevels> rows = ReadBuildingLevels(assetsRoot);
  auto checkMap = [&](const std::string& prefab, const MapNeeds* needs) {
    auto found = ValidateMapFile(maps / (prefab + ".json"), mapFile(prefab), needs, rows ? &*rows : nullptr);
    problems.insert(problems.end(), found.begin(), found.end());
    checked.insert(prefab);
  };
  const LevelTable tables[] = {{"关卡表.csv", SectionType::Main},
                               {"支线关卡表.csv", SectionType::Branch},
                               {"pvp关卡表.csv", SectionType::PVP}};
  bool arena = false;
  for (const LevelTable& table : tables) {
    const std::string tableFile = std::string("tables/") + table.name;
    const std::filesystem::path path = assetsRoot / "tables" / table.name;
    // A missing or broken table is the table checks' to report.
    if (!Exists(path)) continue;
    std::vector<core::RowMap> rows;
    try {
      rows = core::CsvReader::Flat(core::CsvReader::ReadText(engine::ReadTextFile(path), 3, tableFile));
    } catch (const std::exception& e) {
      problems.push_back(Problem{
          tableFile, 0, "", "cannot read the level table: " + Relative(e.what(), path.string(), tableFile)});
      continue;
    }
    if (table.type == SectionType::PVP) arena = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const core::RowMap& row = rows[i];
      // Data rows follow the header and the two description rows.
      const int line = static_cast<int>(i) + 4;
      auto prefab = row.find("prefab");
      if (prefab == row.end()) {
        problems.push_back(Problem{tableFile, 0, "prefab", "the level table has no \"prefab\" column"});
        break;
      }
      if (prefab->second.empty()) {
        problems.push_back(Problem{tableFile, line, "prefab", "no map named"});
        continue;
      }
      if (!Exists(maps / (prefab->second + ".json"))) {
        problems.push_back(Problem{tableFile, line, "prefab", "no map " + mapFile(prefab->second)});
        continue;
      }
      if (checked.count(prefab->second)) continue;
      MapNeeds needs;
      if (table.type != SectionType::PVP && RowNeedsYellow(row))
        needs.sides.push_back(BuildBelong::YellowEnemy);
      needs.mission = static_cast<MissionType>(CellInt(row, "mission_type", 1));
      if (needs.mission == MissionType::OwnLevelBuild) {
        // "N|L": N buildings of level L or higher.
        const std::string para = row.count("para") ? row.at("para") : std::string();
        const auto bar = para.find('|');
        needs.ownLevelCount = core::NumberParse::Int32(para.substr(0, bar)).value_or(0);
        if (bar != std::string::npos)
          needs.ownLevel = core::NumberParse::Int32(para.substr(bar + 1)).value_or(0);
      }
      checkMap(prefab->second, &needs);
    }
  }
  // The arena replaces the record's map by one of these before each battle.
  if (arena) {
    MapNeeds needs;
    for (int k = 1; k <= 7; ++k) {
      std::string prefab = "1v1_level" + std::to_string(k);
      if (checked.count(prefab)) continue;
      if (!Exists(maps / (prefab + ".json")))
        problems.push_back(
            Problem{mapFile(prefab), 0, "", "missing: arena battles draw their map from 1v1_level1..7"});
      else
        checkMap(prefab, &needs);
    }
  }
  std::error_code ec;
  std::vector<std::string> rest;
  for (const auto& entry : std::filesystem::directory_iterator(maps, ec))
    if (entry.path().extension() == ".json") {
      std::string prefab = entry.path().stem().string();
      if (!checked.count(prefab)) rest.push_back(prefab);
    }
  std::sort(rest.begin(), rest.end());
  for (const auto& prefab : rest) checkMap(prefab, nullptr);
  return problems;
}

}  // namespace siege::battle
