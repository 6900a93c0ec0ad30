#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/AssetLocator.h"
#include "engine/EncryptedValues.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/WallClock.h"

namespace siege::testsupport {

// A settings store in memory, encrypted values over it, a fixed wall clock, a
// seeded random and optionally an assets folder, installed as the current
// services for the object's life. Derive a fixture from it (before any
// engine member) so the engine is made under these services.
class TestServices {
 public:
  explicit TestServices(uint64_t seed, std::optional<std::filesystem::path> assetsDir = {})
      : random_(seed), secure_(MakeSecure()), scope_(MakeServices(assetsDir)) {}

  engine::MemorySettingsStore store;

 private:
  std::unique_ptr<engine::EncryptedValues> MakeSecure() {
    engine::EnsureSodium();
    for (size_t i = 0; i < key_.size(); ++i) key_[i] = static_cast<unsigned char>(i * 7 + 1);
    return std::make_unique<engine::EncryptedValues>(store, key_);
  }
  engine::Services MakeServices(const std::optional<std::filesystem::path>& assetsDir) {
    engine::Services s;
    s.store = &store;
    s.secure = secure_.get();
    s.wallClock = &wallClock_;
    s.random = &random_;
    if (assetsDir) {
      assets_.emplace(*assetsDir);
      s.assets = &*assets_;
    }
    return s;
  }

  engine::FixedWallClock wallClock_{0, 0};
  engine::Random random_;
  std::optional<engine::AssetLocator> assets_;
  engine::InstallKey key_{};
  std::unique_ptr<engine::EncryptedValues> secure_;
  engine::ScopedServices scope_;
};

}  // namespace siege::testsupport
