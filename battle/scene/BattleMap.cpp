/*
 * Loads a battle map from JSON into game objects and links its buildings into a neighbour graph.
 * LoadPrefab turns a name into a path, LoadFile reads the file, and Load checks the document,
 * builds the objects and then joins buildings along the lanes. Check runs the same two stages of
 * validation without building anything. Lanes name their ends by index among the children of
 * "Builds", so reordering those children changes what the lanes connect.
 */
#include "battle/scene/BattleMap.h"

#include <algorithm>

#include "battle/data/BattleStats.h"
#include "battle/buildings/BoxCollider.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/EmptyBuildMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/routes/Lane.h"
#include "battle/buildings/StaticOccupyBuildMgr.h"
#include "battle/units/TurretBuildMgr.h"
#include "battle/buildings/WorldTransform.h"
#include "battle/data/MapDoc.h"
#include "battle/data/MapPoint.h"
#include "engine/AssetLocator.h"
#include "engine/TemplateFields.h"
#include "engine/TemplateLoader.h"

namespace siege::battle {

// Only "prefab" is required. Without "camera" the empty object stands in, which leaves the centre
// at 0, 0 and the half height at 0.
void BattleMap::Deserialize(const nlohmann::json& data) {
  using engine::TemplateFields;
  TemplateFields::Known(data, {"prefab", "sides", "camera"});
  prefab = TemplateFields::Required<std::string>(data, "prefab");
  sides = TemplateFields::Optional<std::vector<std::string>>(data, "sides", {});
  auto camera = TemplateFields::Optional<nlohmann::json>(data, "camera", nlohmann::json::object());
  if (!camera.is_object()) throw engine::TemplateError("", "/camera", "\"camera\" must be an object");
  try {
    TemplateFields::Known(camera, {"center", "halfHeight"});
    auto center = ReadMapPoint(camera, "center", 2, "[x, z]", {0, 0});
    cameraCenterX = center[0];
    cameraCenterZ = center[1];
    cameraHalfHeight = ReadMapLength(camera, "halfHeight", 0.f);
  } catch (const engine::TemplateError& e) {
    // The readers above know only the camera object, so the error is placed under "/camera" before
    // it goes on to the caller.
    throw e.Within("", "/camera");
  }
}

// Maps the type names used in map documents to classes. The names are part of the file format:
// "Transform" stands for WorldTransform here, and renaming one breaks existing maps.
void BattleMap::RegisterComponents(engine::ComponentRegistry& registry) {
  registry.Register<BattleMap>("BattleMap");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<WorldTransform>("Transform");
  registry.Register<BuildBaseMgr>("BuildBaseMgr");
  registry.Register<TurretBuildMgr>("TurretBuildMgr");
  registry.Register<EmptyBuildMgr>("EmptyBuildMgr");
  registry.Register<StaticOccupyBuildMgr>("StaticOccupyBuildMgr");
  registry.Register<Lane>("Lane");
}

namespace {

const engine::ComponentRegistry& MapRegistry() {
  // Built on the first call and then shared by Check and Load, so both accept the same component
  // types.
  static const engine::ComponentRegistry registry = [] {
    engine::ComponentRegistry r;
    BattleMap::RegisterComponents(r);
    return r;
  }();
  return registry;
}

// What the game needs beyond the template check: the map component, the
// buildings, lanes between them, and a table row for each start level.
void CheckBattle(const nlohmann::json& doc, const std::string& source,
                 const BattleMap::BuildRowLookup& hasRow) {
  using engine::TemplateError;
  // Expects a document that has passed the template check: the at() and get() calls below rely on
  // required fields being present and of the right type.
  const auto& rootComponents = MapDoc::Components(doc);
  if (std::none_of(rootComponents.begin(), rootComponents.end(),
                   [](const nlohmann::json& c) { return c.at("type") == "BattleMap"; }))
    throw TemplateError(source, "/components", "no \"BattleMap\" component on the root");
  const int buildsIndex = MapDoc::ChildIndex(doc, "Builds");
  if (buildsIndex < 0) throw TemplateError(source, "/children", "the map has no \"Builds\"");
  // Start of the JSON path reported in errors. A bad level in the second component of the fourth
  // building ends up as "/children/0/children/3/components/1/startLevel" when "Builds" is the
  // first child.
  const std::string buildsAt = "/children/" + std::to_string(buildsIndex) + "/children/";
  const auto& builds = MapDoc::Children(doc.at("children").at(buildsIndex));
  for (std::size_t i = 0; i < builds.size(); ++i) {
    const auto& components = MapDoc::Components(builds[i]);
    for (std::size_t c = 0; c < components.size(); ++c) {
      const auto& comp = components[c];
      if (!MapDoc::IsBuilding(comp)) continue;
      const int kind = comp.at("m_Kind").get<int>();
      // An absent startLevel counts as level 1, so the table needs that row too.
      const int level = comp.value("startLevel", 1);
      if (!hasRow(kind, level))
        throw TemplateError(source,
                            buildsAt + std::to_string(i) + "/components/" + std::to_string(c) + "/startLevel",
                            "远征建筑表.csv has no row for kind " + std::to_string(kind) + " at level " +
                                std::to_string(level));
    }
  }
  const int lanesIndex = MapDoc::ChildIndex(doc, "Lanes");
  // A map without "Lanes" is valid; its buildings simply get no neighbours from Load.
  if (lanesIndex < 0) return;
  const int count = static_cast<int>(builds.size());
  const auto& lanes = MapDoc::Children(doc.at("children").at(lanesIndex));
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    const auto& components = MapDoc::Components(lanes[i]);
    for (std::size_t c = 0; c < components.size(); ++c) {
      const auto& comp = components[c];
      if (comp.at("type") != "Lane") continue;
      for (const char* end : {"from", "to"}) {
        // The index counts the children of "Builds", whether or not they carry a building
        // component. With five children, 4 is the last one accepted and 5 is refused.
        const int b = comp.at(end).get<int>();
        if (b >= count)
          throw TemplateError(source,
                              "/children/" + std::to_string(lanesIndex) + "/children/" + std::to_string(i) +
                                  "/components/" + std::to_string(c) + "/" + end,
                              std::string("\"") + end + "\" " + std::to_string(b) +
                                  " is not a building (0.." + std::to_string(count - 1) + ")");
      }
    }
  }
}

}  // namespace

// The template check goes first because CheckBattle reads fields without testing for them. The
// caller supplies hasRow, so a document can be checked against any stats table.
void BattleMap::Check(const nlohmann::json& doc, const std::string& source, const BuildRowLookup& hasRow) {
  engine::TemplateLoader(MapRegistry()).Check(doc, source);
  CheckBattle(doc, source, hasRow);
}

engine::GameObject* BattleMap::Load(const nlohmann::json& doc, const std::string& source,
                                    engine::GameObject* parent) {
  // The stats the buildings will read their rows from.
  const IBuildingStats& stats = ExpeditionBuildMgr::Instance
                                    ? ExpeditionBuildMgr::Instance->Stats()
                                    : static_cast<const IBuildingStats&>(BattleStats::Shipped());
  const engine::TemplateLoader loader(MapRegistry());
  // Each component is read once: by the check, then adopted by the build.
  engine::TemplateLoader::ReadComponents components = loader.CheckAndRead(doc, source);
  // Runs before Build, so a map that fails here throws without having created objects under
  // parent. The lambda borrows stats and is used only during this call.
  CheckBattle(doc, source,
              [&](int kind, int level) { return stats.GetBuild(static_cast<BuildKind>(kind), level) != nullptr; });
  engine::GameObject* root = loader.Build(doc, std::move(components), parent);
  engine::GameObject* builds = root->Find("Builds");
  engine::GameObject* lanes = root->Find("Lanes");
  // Without either group there is nothing to link, and the map is returned as built.
  if (!builds || !lanes) return root;
  for (int i = 0; i < lanes->ChildCount(); ++i) {
    auto* lane = lanes->GetChild(i)->GetComponent<Lane>();
    if (!lane) continue;
    // CheckBattle has compared from and to with the child count, and this lookup relies on the
    // built children keeping the document's order.
    auto* a = builds->GetChild(lane->from)->GetComponent<BuildBaseMgr>();
    auto* b = builds->GetChild(lane->to)->GetComponent<BuildBaseMgr>();
    // A lane may end at a child that has no BuildBaseMgr; such a lane adds no link on either side.
    if (!a || !b) continue;
    // A lane is entered on both buildings: one from 0 to 2 makes 2 a neighbour of 0 and 0 a
    // neighbour of 2. Both entries hold the same raw path pointer, still owned by the lane, so
    // they must not be used after the lane is destroyed. The path is not reversed for the second
    // entry.
    a->m_NearbyBuild.push_back({b, lane->path.get()});
    b->m_NearbyBuild.push_back({a, lane->path.get()});
  }
  return root;
}

// The file path doubles as the source name in error messages.
engine::GameObject* BattleMap::LoadFile(const std::filesystem::path& file, engine::GameObject* parent) {
  return Load(engine::TemplateLoader::ReadFile(file), file.string(), parent);
}

engine::GameObject* BattleMap::LoadPrefab(const std::string& prefab, engine::GameObject* parent) {
  auto* assets = engine::Services::Current().assets;
  // Without an asset service the path is relative to the working directory: "forest" becomes
  // "assets/maps/forest.json".
  std::filesystem::path file = assets ? assets->Resolve("maps/" + prefab + ".json")
                                      : std::filesystem::path("assets/maps") / (prefab + ".json");
  return LoadFile(file, parent);
}

// Collects the buildings in child order, or returns an empty list when there is no "Builds".
// Children without a BuildBaseMgr are left out, so a position in this list can differ from the
// index a lane uses.
std::vector<BuildBaseMgr*> BattleMap::Builds() const {
  std::vector<BuildBaseMgr*> out;
  if (auto* builds = GetGameObject()->Find("Builds"))
    for (int i = 0; i < builds->ChildCount(); ++i)
      if (auto* b = builds->GetChild(i)->GetComponent<BuildBaseMgr>()) out.push_back(b);
  return out;
}

}  // namespace siege::battle
