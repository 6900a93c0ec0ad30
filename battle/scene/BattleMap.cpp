#include "battle/scene/BattleMap.h"

#include "battle/buildings/BoxCollider.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/EmptyBuildMgr.h"
#include "battle/routes/Lane.h"
#include "battle/buildings/StaticOccupyBuildMgr.h"
#include "battle/units/TurretBuildMgr.h"
#include "battle/buildings/WorldTransform.h"
#include "engine/AssetLocator.h"
#include "engine/TemplateFields.h"
#include "engine/TemplateLoader.h"

namespace siege::battle {

void BattleMap::Deserialize(const nlohmann::json& data) {
  using engine::TemplateFields;
  prefab = TemplateFields::Required<std::string>(data, "prefab");
  sides = TemplateFields::Optional<std::vector<std::string>>(data, "sides", {});
  auto camera = TemplateFields::Optional<nlohmann::json>(data, "camera", nlohmann::json::object());
  auto center = TemplateFields::Optional<std::vector<float>>(camera, "center", {0, 0});
  if (center.size() != 2) throw engine::TemplateError("", "/camera/center", "needs [x, z]");
  cameraCenterX = center[0];
  cameraCenterZ = center[1];
  cameraHalfHeight = TemplateFields::Optional<float>(camera, "halfHeight", 0.f);
}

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

const nlohmann::json* ChildNamed(const nlohmann::json& node, const std::string& name) {
  auto it = node.find("children");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (const auto& child : *it)
    if (child.value("name", "") == name) return &child;
  return nullptr;
}

// Lanes must name buildings the map has, before anything is built.
void CheckLanes(const nlohmann::json& doc, const std::string& source) {
  const auto* builds = ChildNamed(doc, "Builds");
  if (!builds) throw engine::TemplateError(source, "/children", "the map has no \"Builds\"");
  int count = builds->contains("children") ? static_cast<int>((*builds)["children"].size()) : 0;
  const auto* lanes = ChildNamed(doc, "Lanes");
  if (!lanes || !lanes->contains("children")) return;
  int index = 0;
  for (const auto& lane : (*lanes)["children"]) {
    for (const auto& comp : lane.value("components", nlohmann::json::array())) {
      if (comp.value("type", "") != "Lane") continue;
      int from = comp.value("from", -1), to = comp.value("to", -1);
      if (from < 0 || to < 0 || from >= count || to >= count)
        throw engine::TemplateError(source, "/Lanes/" + std::to_string(index),
                                    "lane joins a building the map does not have");
    }
    ++index;
  }
}

}  // namespace

engine::GameObject* BattleMap::Load(const nlohmann::json& doc, const std::string& source,
                                    engine::GameObject* parent) {
  static const engine::ComponentRegistry registry = [] {
    engine::ComponentRegistry r;
    RegisterComponents(r);
    return r;
  }();
  CheckLanes(doc, source);
  engine::TemplateLoader loader(registry);
  engine::GameObject* root = loader.Load(doc, source, parent);
  engine::GameObject* builds = root->Find("Builds");
  engine::GameObject* lanes = root->Find("Lanes");
  if (!builds || !lanes) return root;
  for (int i = 0; i < lanes->ChildCount(); ++i) {
    auto* lane = lanes->GetChild(i)->GetComponent<Lane>();
    if (!lane) continue;
    auto* a = builds->GetChild(lane->from)->GetComponent<BuildBaseMgr>();
    auto* b = builds->GetChild(lane->to)->GetComponent<BuildBaseMgr>();
    if (!a || !b) continue;
    a->m_NearbyBuild.push_back({b, lane->path.get()});
    b->m_NearbyBuild.push_back({a, lane->path.get()});
  }
  return root;
}

engine::GameObject* BattleMap::LoadFile(const std::filesystem::path& file, engine::GameObject* parent) {
  return Load(engine::TemplateLoader::ReadFile(file), file.string(), parent);
}

engine::GameObject* BattleMap::LoadPrefab(const std::string& prefab, engine::GameObject* parent) {
  auto* assets = engine::Services::Current().assets;
  std::filesystem::path file = assets ? assets->Resolve("maps/" + prefab + ".json")
                                      : std::filesystem::path("assets/maps") / (prefab + ".json");
  return LoadFile(file, parent);
}

std::vector<BuildBaseMgr*> BattleMap::Builds() const {
  std::vector<BuildBaseMgr*> out;
  if (auto* builds = GetGameObject()->Find("Builds"))
    for (int i = 0; i < builds->ChildCount(); ++i)
      if (auto* b = builds->GetChild(i)->GetComponent<BuildBaseMgr>()) out.push_back(b);
  return out;
}

}  // namespace siege::battle
