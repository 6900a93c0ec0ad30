#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"

namespace siege::engine {

// A look to draw a model with: a named base material and its tint.
struct Material {
  std::string name;
  Color tint = colors::White;
  friend bool operator==(const Material&, const Material&) = default;
};

// The named materials a game registers once (sides, frozen look, ...).
class MaterialLibrary {
 public:
  static MaterialLibrary& Instance();

  void Register(std::string name, Color baseTint = colors::White);
  bool Has(std::string_view name) const { return Find(name).has_value(); }
  std::optional<Material> Find(std::string_view name) const;
  // The named material with its base tint multiplied by tint; none (and an
  // error in the log) for a name never registered.
  std::optional<Material> Tinted(std::string_view name, Color tint) const;
  void Clear() { materials_.clear(); }

 private:
  std::map<std::string, Color, std::less<>> materials_;
};

// The materials of a model, slot by slot.
class MaterialSet : public Component {
 public:
  std::vector<Material> materials;

  // Every slot to the named material tinted; false (slots kept) for an unknown name.
  bool SetAll(std::string_view name, Color tint = colors::White);
  const Material* First() const { return materials.empty() ? nullptr : &materials.front(); }
};

}  // namespace siege::engine
