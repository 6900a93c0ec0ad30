/*
 * Turns JSON text into trees of game objects, checking the whole document before the first object
 * is made. The check builds each component from its JSON, which is how bad fields are found. Load
 * keeps those components and hands them to the new objects, so they are read once; a template
 * keeps the checked document instead and reads the components anew for each instance. Both ways
 * visit a node's own components first, then its children in order, and the hand-over depends on
 * that order.
 */
#include "engine/TemplateLoader.h"

#include <memory>
#include <stdexcept>

#include "engine/AssetLocator.h"
#include "engine/TemplateFields.h"

namespace siege::engine {

namespace {

const char* TypeName(const nlohmann::json& v) { return v.type_name(); }

}  // namespace

nlohmann::json TemplateLoader::Parse(std::string_view text, const std::string& source) {
  // The parser itself keeps its nesting on the heap; what would recurse on a
  // deep tree is everything after it, so the depth is refused here.
  auto bounded = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    // The outermost value has depth 0, so exactly kMaxNesting levels pass and the next is refused.
    // The TemplateError thrown here is no JSON exception, so it leaves through the catch below
    // unchanged.
    if (depth >= kMaxNesting && (event == nlohmann::json::parse_event_t::object_start ||
                                 event == nlohmann::json::parse_event_t::array_start))
      throw TemplateError(
          source, "", "bad JSON: nested deeper than " + std::to_string(kMaxNesting) + " arrays and objects");
    // Returning false would drop the value from the result.
    return true;
  };
  try {
    return nlohmann::json::parse(text.begin(), text.end(), bounded);
  } catch (const nlohmann::json::exception& e) {
    // parse_error, or out_of_range for a number past a double ("1e400").
    // e.byte tells where; the message already says what.
    throw TemplateError(source, "", std::string("bad JSON: ") + e.what());
  }
}

nlohmann::json TemplateLoader::ReadFile(const std::filesystem::path& file) {
  std::string text;
  try {
    text = ReadTextFile(file);
  } catch (const std::exception& e) {
    throw TemplateError(file.string(), "", std::string("cannot read: ") + e.what());
  }
  // Outside the try, so a syntax error is not reported as a file that cannot be read.
  return Parse(text, file.string());
}

// The same walk as CheckAndRead, but with null for the list, so each component is dropped once it
// has been read.
void TemplateLoader::Check(const nlohmann::json& doc, const std::string& source) const {
  CheckNode(doc, source, "", 1, nullptr);
}

TemplateLoader::ReadComponents TemplateLoader::CheckAndRead(const nlohmann::json& doc,
                                                            const std::string& source) const {
  ReadComponents read;
  CheckNode(doc, source, "", 1, &read);
  return read;
}

void TemplateLoader::CheckNode(const nlohmann::json& node, const std::string& source,
                               const std::string& pointer, int depth, ReadComponents* read) const {
  // The root is level 1. This limit counts objects in the tree, whereas kMaxNesting counts JSON
  // levels, of which each child takes two: the "children" array and its own object.
  if (depth > kMaxDepth)
    throw TemplateError(source, pointer, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
  if (!node.is_object())
    throw TemplateError(source, pointer, std::string("an object is expected, not ") + TypeName(node));
  for (auto& [key, value] : node.items()) {
    // A misspelt key would silently drop part of the tree.
    if (key != "name" && key != "active" && key != "components" && key != "children")
      throw TemplateError(source, pointer + TemplateFields::Pointer(key), "unknown key \"" + key + "\"");
  }
  auto name = node.find("name");
  if (name == node.end()) throw TemplateError(source, pointer + "/name", "missing field \"name\"");
  if (!name->is_string()) throw TemplateError(source, pointer + "/name", "\"name\" must be a string");
  if (auto active = node.find("active"); active != node.end() && !active->is_boolean())
    throw TemplateError(source, pointer + "/active", "\"active\" must be true or false");

  if (auto comps = node.find("components"); comps != node.end()) {
    if (!comps->is_array())
      throw TemplateError(source, pointer + "/components", "\"components\" must be an array");
    for (std::size_t i = 0; i < comps->size(); ++i) {
      const auto& comp = (*comps)[i];
      // Grows with the walk: the second component of the first child is at
      // "/children/0/components/1".
      std::string at = pointer + "/components/" + std::to_string(i);
      if (!comp.is_object()) throw TemplateError(source, at, "a component must be an object");
      auto type = comp.find("type");
      if (type == comp.end() || !type->is_string())
        throw TemplateError(source, at + "/type", "missing component \"type\"");
      const auto* entry = registry_.Find(type->get<std::string>());
      if (!entry)
        throw TemplateError(source, at + "/type",
                            "unknown component type \"" + type->get<std::string>() + "\"");
      try {
        std::unique_ptr<Component> probe = entry->read(comp);
        // Appended in visiting order, with no record of the node it belongs to; BuildRead finds it
        // again by position alone.
        if (read) read->push_back(std::move(probe));
      } catch (const TemplateError& e) {
        // A field error arrives as "/m_Kind" without a file; Within makes it
        // "/children/0/components/1/m_Kind" and adds the source. This handler must stay first, as
        // the std::exception one would also match and lose the field's pointer.
        throw e.Within(source, at);
      } catch (const nlohmann::json::exception& e) {
        throw TemplateError(source, at, e.what());
      } catch (const std::exception& e) {
        throw TemplateError(source, at, e.what());
      }
    }
  }
  if (auto children = node.find("children"); children != node.end()) {
    if (!children->is_array())
      throw TemplateError(source, pointer + "/children", "\"children\" must be an array");
    for (std::size_t i = 0; i < children->size(); ++i)
      CheckNode((*children)[i], source, pointer + "/children/" + std::to_string(i), depth + 1, read);
  }
}

// Needs a document that passed Check: the result of Find is used without a test for null.
GameObject* TemplateLoader::BuildNode(const ComponentRegistry& registry, const nlohmann::json& node,
                                      GameObject* parent) {
  GameObject* object = GameObject::Create(node.at("name").get<std::string>(), parent);
  if (auto comps = node.find("components"); comps != node.end())
    for (const auto& comp : *comps) registry.Find(comp.at("type").get<std::string>())->create(*object, comp);
  if (auto children = node.find("children"); children != node.end())
    for (const auto& child : *children) BuildNode(registry, child, object);
  // Inactive last, so children are made under an object already set up.
  if (auto active = node.find("active"); active != node.end() && !active->get<bool>())
    object->SetActive(false);
  return object;
}

// BuildNode with the components CheckAndRead read, taken in the same order.
GameObject* TemplateLoader::BuildRead(const nlohmann::json& node, ReadComponents& read, std::size_t& next,
                                      GameObject* parent) const {
  GameObject* object = GameObject::Create(node.at("name").get<std::string>(), parent);
  if (auto comps = node.find("components"); comps != node.end())
    for (const auto& comp : *comps) {
      // One counter, next, is passed by reference through the whole recursion, so each component
      // in the document takes the following entry of the list.
      if (next >= read.size()) throw std::logic_error("TemplateLoader::Build: components of another document");
      registry_.Find(comp.at("type").get<std::string>())->adopt(*object, std::move(read[next++]));
    }
  if (auto children = node.find("children"); children != node.end())
    for (const auto& child : *children) BuildRead(child, read, next, object);
  if (auto active = node.find("active"); active != node.end() && !active->get<bool>())
    object->SetActive(false);
  return object;
}

GameObject* TemplateLoader::Load(const std::filesystem::path& file, GameObject* parent) const {
  return Load(ReadFile(file), file.string(), parent);
}

GameObject* TemplateLoader::Load(const nlohmann::json& doc, const std::string& source,
                                 GameObject* parent) const {
  // The arguments are evaluated before Build starts, so a faulty document throws before any object
  // exists.
  return Build(doc, CheckAndRead(doc, source), parent);
}

GameObject* TemplateLoader::Build(const nlohmann::json& doc, ReadComponents components,
                                  GameObject* parent) const {
  // Built at once, so doc is read in place: a copy of a big map cost as much
  // as building it.
  std::size_t next = 0;
  // The lambda refers to locals of this call, so it has to run before Instantiate returns.
  GameObject* root = Engine::Current().Instantiate(
      [&](GameObject* under) { return BuildRead(doc, components, next, under); }, parent);
  // Entries left over mean that the document holds fewer components than were read; too many are
  // caught in BuildRead.
  if (next != components.size())
    throw std::logic_error("TemplateLoader::Build: components of another document");
  return root;
}

ObjectTemplate TemplateLoader::MakeTemplate(nlohmann::json doc, std::string source) const {
  // Checked before the copy the template keeps: copying a tree recurses too.
  Check(doc, source);
  return Checked(std::move(doc));
}

// Does no checking itself; the caller must pass a document that Check accepts.
ObjectTemplate TemplateLoader::Checked(nlohmann::json doc) const {
  // Shared and const, so copies of the returned function use one tree and none can change it.
  auto shared = std::make_shared<const nlohmann::json>(std::move(doc));
  // A bare pointer: the registry must outlive every template made from it.
  const ComponentRegistry* registry = &registry_;
  return [shared, registry](GameObject* parent) { return BuildNode(*registry, *shared, parent); };
}

}  // namespace siege::engine
