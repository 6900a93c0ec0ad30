/*
 * Finds the parts of a JSON map node; the list lookups fall back to one shared empty array, so
 * callers can loop without testing for the key.
 */
#include "battle/data/MapDoc.h"

namespace siege::battle {

namespace {

const nlohmann::json& List(const nlohmann::json& node, const char* key) {
  // Static because a reference to it is returned and must outlive the call.
  static const nlohmann::json none = nlohmann::json::array();
  auto it = node.find(key);
  return it == node.end() ? none : *it;
}

}  // namespace

const nlohmann::json& MapDoc::Children(const nlohmann::json& node) { return List(node, "children"); }
const nlohmann::json& MapDoc::Components(const nlohmann::json& node) { return List(node, "components"); }

int MapDoc::ChildIndex(const nlohmann::json& node, const std::string& name) {
  const nlohmann::json& children = Children(node);
  // A child without a name makes at() throw rather than being skipped.
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i].at("name") == name) return static_cast<int>(i);
  return -1;
}

bool MapDoc::IsBuilding(const nlohmann::json& component) {
  const auto& type = component.at("type");
  return type == "BuildBaseMgr" || type == "TurretBuildMgr" || type == "EmptyBuildMgr" ||
         type == "StaticOccupyBuildMgr";
}

}  // namespace siege::battle
