#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace siege::battle {

// Reading a map document the template check has taken (every node an object
// with a string name, every component with a string type), the way the
// loader and the map checks both find their parts.
struct MapDoc {
  // A node's children or components; an empty list when it has none.
  static const nlohmann::json& Children(const nlohmann::json& node);
  static const nlohmann::json& Components(const nlohmann::json& node);
  // The first child of that name (the one GameObject::Find gives), -1 if none.
  static int ChildIndex(const nlohmann::json& node, const std::string& name);
  // The component types that make a "Builds" child a building.
  static bool IsBuilding(const nlohmann::json& component);
};

}  // namespace siege::battle
