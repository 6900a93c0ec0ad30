/*
 * Keeps base tints by name and gives out materials as copies, so tinting one for a MaterialSet
 * leaves the registered tint as it was.
 */
#include "engine/Materials.h"

#include "engine/Log.h"

namespace siege::engine {

MaterialLibrary& MaterialLibrary::Instance() {
  static MaterialLibrary library;
  return library;
}

// Registering a name again replaces its tint.
void MaterialLibrary::Register(std::string name, Color baseTint) { materials_[std::move(name)] = baseTint; }

std::optional<Material> MaterialLibrary::Find(std::string_view name) const {
  auto it = materials_.find(name);
  if (it == materials_.end()) return std::nullopt;
  return Material{it->first, it->second};
}

std::optional<Material> MaterialLibrary::Tinted(std::string_view name, Color tint) const {
  auto base = Find(name);
  if (!base) {
    Log::Error("Material not found: " + std::string(name));
    return std::nullopt;
  }
  // Multiplies channels as fractions of 255, rounding to nearest: 128 by 128 gives 16511 / 255 =
  // 64, and 255 leaves the other value unchanged.
  const auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
  base->tint = Color(mul(base->tint.r, tint.r), mul(base->tint.g, tint.g), mul(base->tint.b, tint.b),
                     mul(base->tint.a, tint.a));
  return base;
}

bool MaterialSet::SetAll(std::string_view name, Color tint) {
  auto m = MaterialLibrary::Instance().Tinted(name, tint);
  if (!m) return false;
  // A set without slots gets one, so the material has somewhere to go.
  if (materials.empty()) materials.resize(1);
  for (Material& slot : materials) slot = *m;
  return true;
}

}  // namespace siege::engine
