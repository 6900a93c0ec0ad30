#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/AssetLocator.h"
#include "engine/EncryptedValues.h"
#include "engine/FrameTime.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/WallClock.h"

namespace siege::core::testing {

// A fresh in-memory store, encrypted layer, clocks and (optionally) an assets
// folder, installed as the current services for the fixture's lifetime.
struct CoreServices {
  engine::MemorySettingsStore store;
  engine::InstallKey key{};
  std::unique_ptr<engine::EncryptedValues> secure;
  engine::FixedWallClock wallClock{0, 0};
  engine::FrameTime time;
  std::optional<engine::AssetLocator> assets;
  std::unique_ptr<engine::ScopedServices> scope;

  explicit CoreServices(std::optional<std::filesystem::path> assetRoot = std::nullopt) {
    engine::EnsureSodium();
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(i * 7 + 1);
    secure = std::make_unique<engine::EncryptedValues>(store, key);
    if (assetRoot) assets.emplace(*assetRoot);
    Install();
  }

  // Installs again, e.g. after assets changed.
  void Install() {
    engine::Services s;
    s.store = &store;
    s.secure = secure.get();
    s.wallClock = &wallClock;
    s.time = &time;
    s.assets = assets ? &*assets : nullptr;
    scope.reset();
    scope = std::make_unique<engine::ScopedServices>(s);
  }
};

// A folder under the system temp dir, removed with its contents at the end.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    static int counter = 0;
    path = std::filesystem::temp_directory_path() /
           ("siege_core_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path file = path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
};

}  // namespace siege::core::testing
