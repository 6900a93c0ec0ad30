#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/TemplateError.h"

namespace siege::engine {

// Builds scene objects from template JSON:
//   {"name": "...", "active": true,
//    "components": [{"type": "...", ...fields}],
//    "children": [ <node>, ... ]}
// "active" (default true), "components" and "children" may be left out.
// Children keep the order of the file, so sibling indices follow it. The whole
// document is checked first (shape, types, every component's fields), then the
// tree is built through Engine::Instantiate, which holds Awake back until
// every field is set. Errors throw TemplateError naming the file and the JSON
// pointer.
//
// Depth is bounded before anything recurses: the parser refuses text nested
// deeper than kMaxNesting, the check a tree deeper than kMaxDepth objects, so
// a hostile file is an error, not a stack overflow.
class TemplateLoader {
 public:
  // Objects from the root to the deepest leaf (the shipped maps need 3).
  static constexpr int kMaxDepth = 64;
  // Arrays and objects inside each other in the text: room for kMaxDepth
  // objects (two levels each, with "children") and their components' fields.
  static constexpr int kMaxNesting = 2 * kMaxDepth + 16;

  explicit TemplateLoader(const ComponentRegistry& registry) : registry_(registry) {}

  // Parses text; source names it in errors.
  static nlohmann::json Parse(std::string_view text, const std::string& source);
  static nlohmann::json ReadFile(const std::filesystem::path& file);

  // Throws on the first problem of the document; builds nothing.
  void Check(const nlohmann::json& doc, const std::string& source) const;

  // Builds the tree under parent (nullptr: a scene root) and returns its root.
  GameObject* Load(const std::filesystem::path& file, GameObject* parent = nullptr) const;
  GameObject* Load(const nlohmann::json& doc, const std::string& source, GameObject* parent = nullptr) const;
  // Check that keeps the components it read, in tree order, for Build: a
  // caller that checks more than the template before building reads each
  // component once.
  using ReadComponents = std::vector<std::unique_ptr<Component>>;
  ReadComponents CheckAndRead(const nlohmann::json& doc, const std::string& source) const;
  // Builds doc from what CheckAndRead gave for it.
  GameObject* Build(const nlohmann::json& doc, ReadComponents components, GameObject* parent = nullptr) const;
  // A checked template for Engine::RegisterTemplate; throws now if the
  // document is bad, so the template itself cannot fail later. It keeps a
  // reference to the registry, which must outlive it.
  ObjectTemplate MakeTemplate(nlohmann::json doc, std::string source) const;

 private:
  void CheckNode(const nlohmann::json& node, const std::string& source, const std::string& pointer,
                 int depth, ReadComponents* read) const;
  ObjectTemplate Checked(nlohmann::json doc) const;
  static GameObject* BuildNode(const ComponentRegistry& registry, const nlohmann::json& node,
                               GameObject* parent);
  GameObject* BuildRead(const nlohmann::json& node, ReadComponents& read, std::size_t& next,
                        GameObject* parent) const;

  const ComponentRegistry& registry_;
};

}  // namespace siege::engine
