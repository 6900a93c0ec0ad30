/*
 * Turns a packaged JSON list of hex strings into colours indexed by rarity. GetColor reloads the
 * list through Get for each lookup, so nothing is cached and a failed load makes every rarity
 * white.
 */
#include "core/QualityColors.h"

#include <nlohmann/json.hpp>

#include "engine/AssetLocator.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace siege::core {

QualityColors QualityColors::Get() {
  QualityColors result;
  engine::AssetLocator* assets = engine::Services::Current().assets;
  try {
    if (assets == nullptr) throw std::runtime_error("no packaged-assets folder");
    nlohmann::json json = nlohmann::json::parse(engine::ReadTextFile(assets->Resolve(AssetPath)));
    for (const auto& item : json.at("colors")) {
      std::optional<engine::Color> color = engine::Color::FromHex(item.get<std::string>());
      if (!color) throw std::runtime_error("bad colour " + item.dump());
      result.colors.push_back(*color);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string(AssetPath) + ": " + e.what());
    // Drops the colours parsed before a bad entry, so callers see the whole list or none of it.
    result.colors.clear();
  }
  return result;
}

engine::Color QualityColors::GetColor(int rare) {
  QualityColors asset = Get();
  if (rare < 0 || rare >= static_cast<int>(asset.colors.size())) return engine::colors::White;
  return asset.colors[static_cast<size_t>(rare)];
}

}  // namespace siege::core
