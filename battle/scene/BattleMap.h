#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace siege::battle {

class BuildBaseMgr;

// The root of a loaded battle map, and the loader that builds a map
// template into real buildings with their lanes.
class BattleMap : public engine::Component {
 public:
  void Deserialize(const nlohmann::json& data);

  std::string prefab;
  std::vector<std::string> sides;
  float cameraCenterX = 0, cameraCenterZ = 0, cameraHalfHeight = 0;

  // Every component type a map template names.
  static void RegisterComponents(engine::ComponentRegistry& registry);

  // Whether the building table has a row for a building kind at a level.
  using BuildRowLookup = std::function<bool(int kind, int level)>;
  // Everything the loader refuses, without building anything: the template
  // (shape, depth, every component's fields), a "BattleMap" on the root, a
  // "Builds" object, lanes between buildings the map has, and start levels
  // the building table has rows for. Throws engine::TemplateError at the
  // first problem, naming source and the JSON pointer.
  static void Check(const nlohmann::json& doc, const std::string& source, const BuildRowLookup& hasRow);
  // Check against the battle's building table, then builds the map under
  // parent and lists every lane on both of its buildings. Throws
  // engine::TemplateError on a bad map; nothing is built then.
  static engine::GameObject* Load(const nlohmann::json& doc, const std::string& source,
                                  engine::GameObject* parent = nullptr);
  static engine::GameObject* LoadFile(const std::filesystem::path& file,
                                      engine::GameObject* parent = nullptr);
  // "maps/<prefab>.json" of the current assets.
  static engine::GameObject* LoadPrefab(const std::string& prefab, engine::GameObject* parent = nullptr);

  // The buildings in No order.
  std::vector<BuildBaseMgr*> Builds() const;
};

}  // namespace siege::battle
