#include "battle/validate/MapValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <sstream>

#include "core/CsvReader.h"
#include "engine/AssetLocator.h"
#include "engine/BezierPath.h"
#include "engine/Vec3.h"

namespace siege::battle {

namespace {

using core::Problem;
using core::Problems;
using nlohmann::json;

struct Building {
  std::string pointer;  // of the building node
  std::string componentPointer;
  float x = 0, z = 0;
  int kind = 0;
  BuildBelong side = BuildBelong::None;
  bool marked = false;
  bool ok = false;  // read well enough for the graph checks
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

class MapCheck {
 public:
  MapCheck(const json& doc, std::string file, const MapNeeds* needs, const BuildingLevels* rows)
      : doc_(doc), file_(std::move(file)), needs_(needs), rows_(rows) {}

  Problems Run() {
    if (!doc_.is_object()) {
      Add("", "a map must be a JSON object");
      return problems_;
    }
    ReadRoot();
    int groundIndex = ChildIndex("对象023");
    int buildsIndex = ChildIndex("Builds");
    int lanesIndex = ChildIndex("Lanes");
    if (groundIndex < 0) Add("/children", "no ground object \"对象023\"");
    if (buildsIndex < 0) Add("/children", "no \"Builds\" object holding the buildings");
    if (lanesIndex < 0) Add("/children", "no \"Lanes\" object holding the lanes");
    if (groundIndex >= 0) ReadGround(groundIndex);
    if (buildsIndex >= 0) ReadBuildings(buildsIndex);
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

  const json* Children(const json& node) const {
    auto it = node.find("children");
    return it != node.end() && it->is_array() ? &*it : nullptr;
  }

  int ChildIndex(const std::string& name) const {
    const json* children = Children(doc_);
    if (!children) return -1;
    for (std::size_t i = 0; i < children->size(); ++i) {
      const json& c = (*children)[i];
      if (c.is_object() && c.value("name", std::string()) == name) return static_cast<int>(i);
    }
    return -1;
  }

  // The first component of one of the types, with its index.
  const json* FindComponent(const json& node, std::initializer_list<const char*> types, int& index) const {
    auto it = node.find("components");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& c = (*it)[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
      for (const char* t : types)
        if (c["type"] == t) {
          index = static_cast<int>(i);
          return &c;
        }
    }
    return nullptr;
  }

  bool ReadNumbers(const json& v, std::size_t count, std::vector<float>& out) const {
    if (!v.is_array() || v.size() != count) return false;
    out.clear();
    for (const auto& n : v) {
      if (!n.is_number()) return false;
      out.push_back(n.get<float>());
      if (!std::isfinite(out.back())) return false;
    }
    return true;
  }

  void ReadRoot() {
    int index = -1;
    const json* map = FindComponent(doc_, {"BattleMap"}, index);
    if (!map) {
      Add("/components", "no \"BattleMap\" component");
      return;
    }
    std::string at = "/components/" + std::to_string(index);
    if (auto sides = map->find("sides"); sides != map->end()) {
      if (!sides->is_array()) {
        Add(at + "/sides", "\"sides\" must be a list of side names");
      } else {
        for (std::size_t i = 0; i < sides->size(); ++i) {
          const json& s = (*sides)[i];
          auto side = s.is_string() ? SideFromName(s.get<std::string>()) : std::nullopt;
          if (!side || *side == BuildBelong::Neutrality)
            Add(at + "/sides/" + std::to_string(i), "not a fighting side: " + s.dump());
          else
            listedSides_.push_back({*side, at + "/sides/" + std::to_string(i)});
        }
      }
    }
  }

  void ReadGround(int index) {
    std::string at = "/children/" + std::to_string(index);
    int ci = -1;
    const json* box = FindComponent(doc_["children"][index], {"BoxCollider"}, ci);
    if (!box) {
      Add(at + "/components", "the ground has no \"BoxCollider\"");
      return;
    }
    at += "/components/" + std::to_string(ci);
    std::vector<float> centre, size;
    if (!ReadNumbers(box->value("center", json()), 3, centre)) {
      Add(at + "/center", "\"center\" must be [x, y, z]");
      return;
    }
    if (!ReadNumbers(box->value("size", json()), 3, size) || size[0] <= 0 || size[2] <= 0) {
      Add(at + "/size", "\"size\" must be [x, y, z] with a positive x and z");
      return;
    }
    ground_ = {centre[0] - size[0] / 2, centre[2] - size[2] / 2, centre[0] + size[0] / 2,
               centre[2] + size[2] / 2};
  }

  void ReadBuildings(int index) {
    const json* list = Children(doc_["children"][index]);
    std::string base = "/children/" + std::to_string(index) + "/children/";
    if (!list) {
      Add("/children/" + std::to_string(index), "\"Builds\" has no children");
      return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
      Building b;
      b.pointer = base + std::to_string(i);
      const json& node = (*list)[i];
      if (!node.is_object()) {
        Add(b.pointer, "a building must be an object");
        buildings_.push_back(b);
        continue;
      }
      bool ok = true;
      int ti = -1;
      const json* transform = FindComponent(node, {"Transform"}, ti);
      std::vector<float> pos;
      if (!transform) {
        Add(b.pointer + "/components", "no \"Transform\" with the building's position");
        ok = false;
      } else if (!ReadNumbers(transform->value("position", json()), 3, pos)) {
        Add(b.pointer + "/components/" + std::to_string(ti) + "/position", "\"position\" must be [x, y, z]");
        ok = false;
      } else {
        b.x = pos[0];
        b.z = pos[2];
        if (std::fabs(pos[1]) > 1e-3f)
          Add(b.pointer + "/components/" + std::to_string(ti) + "/position",
              "a building stands on the ground (y = 0)");
      }
      int ci = -1;
      const json* comp = FindComponent(
          node, {"BuildBaseMgr", "TurretBuildMgr", "EmptyBuildMgr", "StaticOccupyBuildMgr"}, ci);
      if (!comp) {
        Add(b.pointer + "/components", "no building component");
        buildings_.push_back(b);
        continue;
      }
      std::string at = b.pointer + "/components/" + std::to_string(ci);
      b.componentPointer = at;
      std::string type = (*comp)["type"].get<std::string>();
      const json& kind = comp->value("m_Kind", json());
      if (!kind.is_number_integer() || kind.get<int>() < 1 || kind.get<int>() > 5) {
        Add(at + "/m_Kind", "\"m_Kind\" must be a building kind 1..5");
        ok = false;
      } else {
        b.kind = kind.get<int>();
        // The class decides the behaviour: a tower only fires as a
        // TurretBuildMgr, an empty point only stays inert as an EmptyBuildMgr.
        if ((b.kind == 3) != (type == "TurretBuildMgr"))
          Add(at + "/type", "kind " + std::to_string(b.kind) + " does not go with " + type +
                                " (towers, and only towers, are TurretBuildMgr)");
        if ((b.kind == 5) != (type == "EmptyBuildMgr"))
          Add(at + "/type", "kind " + std::to_string(b.kind) + " does not go with " + type +
                                " (empty points, and only they, are EmptyBuildMgr)");
      }
      const json& side = comp->value("m_Type", json());
      auto s = side.is_string() ? SideFromName(side.get<std::string>()) : std::nullopt;
      if (!s) {
        Add(at + "/m_Type", "\"m_Type\" must be Player, Enemy, Neutrality or YellowEnemy");
        ok = false;
      } else {
        b.side = *s;
      }
      const json& level = comp->value("startLevel", json(1));
      if (!level.is_number_integer() || level.get<int>() < 1)
        Add(at + "/startLevel", "\"startLevel\" must be 1 or more");
      // The building loads its row at the start; an empty point loads none.
      else if (rows_ && b.kind >= 1 && b.kind <= 4 && !rows_->count({b.kind, level.get<int>()}))
        Add(at + "/startLevel", "远征建筑表.csv has no row for kind " + std::to_string(b.kind) +
                                    " at level " + std::to_string(level.get<int>()));
      const json& marked = comp->value("isFinalityBuild", json(false));
      if (!marked.is_boolean())
        Add(at + "/isFinalityBuild", "\"isFinalityBuild\" must be true or false");
      else
        b.marked = marked.get<bool>();
      if (b.kind == 5 && s && *s != BuildBelong::Neutrality)
        // A side's empty point runs that side's AI and keeps it alive.
        Add(at + "/m_Type", "an empty point must be Neutrality, not " + side.get<std::string>());
      b.ok = ok;
      buildings_.push_back(b);
    }
    if (buildings_.empty()) Add("/children/" + std::to_string(index), "the map has no buildings");
  }

  void ReadLanes(int index) {
    const json* list = Children(doc_["children"][index]);
    if (!list) return;
    std::string base = "/children/" + std::to_string(index) + "/children/";
    std::map<std::pair<int, int>, std::string> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
      std::string node = base + std::to_string(i);
      int ci = -1;
      const json* comp = (*list)[i].is_object() ? FindComponent((*list)[i], {"Lane"}, ci) : nullptr;
      if (!comp) {
        Add(node, "no \"Lane\" component");
        continue;
      }
      Lane lane;
      lane.pointer = node + "/components/" + std::to_string(ci);
      const json& from = comp->value("from", json());
      const json& to = comp->value("to", json());
      int n = static_cast<int>(buildings_.size());
      bool ends = true;
      for (auto [key, v] : {std::pair<const char*, const json*>{"from", &from}, {"to", &to}}) {
        if (!v->is_number_integer() || v->get<int>() < 0 || v->get<int>() >= n) {
          Add(lane.pointer + "/" + key, std::string("\"") + key + "\" " + v->dump() +
                                            " is not a building (0.." + std::to_string(n - 1) + ")");
          ends = false;
        }
      }
      if (!ends) continue;
      lane.from = from.get<int>();
      lane.to = to.get<int>();
      if (lane.from == lane.to) {
        Add(lane.pointer + "/to", "a lane joins two different buildings");
        continue;
      }
      auto key = std::minmax(lane.from, lane.to);
      if (auto it = seen.find(key); it != seen.end()) {
        Add(lane.pointer, "a second lane between buildings " + std::to_string(key.first) + " and " +
                              std::to_string(key.second) + " (first at " + it->second + ")");
        continue;
      }
      seen[key] = lane.pointer;
      const json& points = comp->value("points", json());
      std::vector<engine::Vec3> control;
      bool shape = points.is_array() && points.size() >= 4 && points.size() % 3 == 1;
      if (shape) {
        std::vector<float> p;
        for (const auto& pt : points) {
          if (!ReadNumbers(pt, 2, p)) {
            shape = false;
            break;
          }
          control.emplace_back(p[0], 0.0f, p[1]);
        }
      }
      if (!shape) {
        Add(lane.pointer + "/points", "\"points\" must be 3n + 1 ground points [x, z] (n >= 1)");
        continue;
      }
      auto path = engine::BezierPath::FromControlPoints(control);
      lane.cost = path.Length() + MapValidator::kLaneCost;
      CheckLaneClear(lane, path);
      CheckLaneEnd(lane, lane.from, control.front(), "starts");
      CheckLaneEnd(lane, lane.to, control.back(), "ends");
      if (lane.cost >= MapValidator::kRouteBound)
        Add(lane.pointer + "/points", "lane costs " + Fixed(lane.cost) +
                                          " (length + 10); the route search needs < " +
                                          Fixed(MapValidator::kRouteBound));
      lanes_.push_back(lane);
    }
  }

  // Units walk the lane; one that runs through another building's collider
  // would look as if it entered it.
  void CheckLaneClear(const Lane& lane, const engine::BezierPath& path) {
    const float step = 1.0f;
    for (std::size_t k = 0; k < buildings_.size(); ++k) {
      const Building& b = buildings_[k];
      if (!b.ok || static_cast<int>(k) == lane.from || static_cast<int>(k) == lane.to) continue;
      for (float d = 0; d <= path.Length() + step; d += step) {
        engine::Vec3 p = path.PointAtDistance(d);
        if (std::hypot(p.x - b.x, p.z - b.z) < MapValidator::kMinSpacing / 2) {
          Add(lane.pointer + "/points", "lane runs through building " + std::to_string(k));
          break;
        }
      }
    }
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
    for (std::size_t i = 0; i < buildings_.size(); ++i) {
      const Building& b = buildings_[i];
      if (!b.ok) continue;
      if (ground_ && (b.x < ground_->x0 || b.x > ground_->x1 || b.z < ground_->z0 || b.z > ground_->z1))
        Add(b.pointer, "building " + std::to_string(i) + " at (" + Fixed(b.x) + ", " + Fixed(b.z) +
                           ") is outside the ground \"对象023\"");
      for (std::size_t j = 0; j < i; ++j) {
        const Building& o = buildings_[j];
        if (o.ok && std::hypot(b.x - o.x, b.z - o.z) < MapValidator::kMinSpacing)
          Add(b.pointer, "building " + std::to_string(i) + " overlaps building " + std::to_string(j));
      }
    }
  }

  void CheckRoutes() {
    int n = static_cast<int>(buildings_.size());
    if (n == 0) return;
    std::vector<std::vector<std::pair<int, float>>> adj(n);
    for (const Lane& l : lanes_) {
      adj[l.from].push_back({l.to, l.cost});
      adj[l.to].push_back({l.from, l.cost});
    }
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<bool> reported(n, false);
    for (int s = 0; s < n; ++s) {
      std::vector<float> dist(n, inf);
      dist[s] = 0;
      using Item = std::pair<float, int>;
      std::priority_queue<Item, std::vector<Item>, std::greater<>> todo;
      todo.push({0.0f, s});
      while (!todo.empty()) {
        auto [d, u] = todo.top();
        todo.pop();
        if (d > dist[u]) continue;
        for (auto [v, w] : adj[u])
          if (d + w < dist[v]) {
            dist[v] = d + w;
            todo.push({dist[v], v});
          }
      }
      if (s == 0) {
        for (int t = 1; t < n; ++t)
          if (dist[t] == inf) {
            Add(buildings_[t].pointer,
                "building " + std::to_string(t) + " cannot be reached from building 0");
            reported[t] = true;
          }
      }
      // One line per start: the farthest stop past the bound.
      int worst = -1;
      for (int t = 0; t < n; ++t)
        if (dist[t] != inf && dist[t] >= MapValidator::kRouteBound && (worst < 0 || dist[t] > dist[worst]))
          worst = t;
      if (worst >= 0 && s < worst)
        Add(buildings_[s].pointer, "the shortest route from building " + std::to_string(s) + " to building " +
                                       std::to_string(worst) + " costs " + Fixed(dist[worst]) +
                                       "; the route search settles only routes below " +
                                       Fixed(MapValidator::kRouteBound));
    }
  }

  void CheckNeeds(int buildsIndex) {
    std::string builds = buildsIndex >= 0 ? "/children/" + std::to_string(buildsIndex) : "/children";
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
  char* end = nullptr;
  long v = std::strtol(it->second.c_str(), &end, 10);
  return end == it->second.c_str() ? fallback : static_cast<int>(v);
}

struct LevelTable {
  const char* name;
  SectionType type;
};

}  // namespace

Problems MapValidator::ValidateMap(const json& doc, const std::string& file, const MapNeeds* needs,
                                   const BuildingLevels* rows) {
  return MapCheck(doc, file, needs, rows).Run();
}

Problems MapValidator::ValidateMapFile(const std::filesystem::path& path, const std::string& file,
                                       const MapNeeds* needs, const BuildingLevels* rows) {
  json doc;
  try {
    doc = json::parse(engine::ReadTextFile(path));
  } catch (const json::parse_error& e) {
    return {Problem{file, 0, "", std::string("bad JSON: ") + e.what()}};
  } catch (const std::exception& e) {
    return {Problem{file, 0, "", std::string("cannot read: ") + e.what()}};
  }
  return ValidateMap(doc, file, needs, rows);
}

Problems MapValidator::ValidateMaps(const std::filesystem::path& assetsRoot) {
  Problems problems;
  const std::filesystem::path maps = assetsRoot / "maps";
  std::set<std::string> checked;
  auto mapFile = [](const std::string& prefab) { return "maps/" + prefab + ".json"; };
  // Without a readable building table the row checks are left out; the
  // table checks report the table itself.
  std::optional<BuildingLevels> rows;
  if (auto path = assetsRoot / "tables" / "远征建筑表.csv"; std::filesystem::exists(path)) {
    try {
      BuildingLevels found;
      for (const auto& row : core::CsvReader::Flat(
               core::CsvReader::ReadText(engine::ReadTextFile(path), 3, "tables/远征建筑表.csv")))
        found.insert({CellInt(row, "buildid", 0), CellInt(row, "level", 0)});
      rows = std::move(found);
    } catch (const std::exception&) {
    }
  }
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
    if (!std::filesystem::exists(path)) continue;
    std::vector<core::RowMap> rows;
    try {
      rows = core::CsvReader::Flat(core::CsvReader::ReadText(engine::ReadTextFile(path), 3, tableFile));
    } catch (const std::exception& e) {
      problems.push_back(Problem{tableFile, 0, "", std::string("cannot read the level table: ") + e.what()});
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
      if (!std::filesystem::exists(maps / (prefab->second + ".json"))) {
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
        needs.ownLevelCount = std::atoi(para.c_str());
        if (auto bar = para.find('|'); bar != std::string::npos)
          needs.ownLevel = std::atoi(para.c_str() + bar + 1);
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
      if (!std::filesystem::exists(maps / (prefab + ".json")))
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
