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

namespace siege::engine {

// A settings store in memory, encrypted values over it, a fixed wall clock, a
// seeded random and optionally an assets folder, installed as the current
// services for the object's life: for headless runs that must not touch the
// player's saved game (the simulator, tests, benchmarks). Make an Engine
// after it, so the engine is made under these services.
class InMemoryServices {
 public:
  explicit InMemoryServices(uint64_t seed, std::optional<std::filesystem::path> assetsDir = {},
                            int64_t unixMillis = 0, int32_t utcOffsetSeconds = 0)
      : wallClock_(unixMillis, utcOffsetSeconds),
        random_(seed),
        secure_(MakeSecure()),
        scope_(MakeServices(assetsDir)) {}
  InMemoryServices(const InMemoryServices&) = delete;
  InMemoryServices& operator=(const InMemoryServices&) = delete;

  MemorySettingsStore store;

  const AssetLocator* Assets() const { return assets_ ? &*assets_ : nullptr; }

 private:
  std::unique_ptr<EncryptedValues> MakeSecure() {
    EnsureSodium();
    for (size_t i = 0; i < key_.size(); ++i) key_[i] = static_cast<unsigned char>(i * 7 + 1);
    return std::make_unique<EncryptedValues>(store, key_);
  }
  Services MakeServices(const std::optional<std::filesystem::path>& assetsDir) {
    Services s;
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

  FixedWallClock wallClock_;
  Random random_;
  std::optional<AssetLocator> assets_;
  InstallKey key_{};
  std::unique_ptr<EncryptedValues> secure_;
  ScopedServices scope_;
};

}  // namespace siege::engine
