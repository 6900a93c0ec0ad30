#pragma once

#include <string>

#include "engine/SettingsStore.h"

namespace siege::engine::testing {

// A settings store on a disk that can fill up: while `full` is set every write
// throws as SQLite's do on a full disk, and changes nothing.
class FullDiskStore : public ISettingsStore {
 public:
  MemorySettingsStore disk;
  bool full = false;
  int refused = 0;

  std::optional<StoredValue> Find(std::string_view key) const override { return disk.Find(key); }
  bool HasKey(std::string_view key) const override { return disk.HasKey(key); }
  std::vector<StoredEntry> List() const override { return disk.List(); }
  void Put(std::string_view key, StoredValue value) override {
    Refuse(key);
    disk.Put(key, std::move(value));
  }
  void DeleteKey(std::string_view key) override {
    Refuse(key);
    disk.DeleteKey(key);
  }
  void DeleteAll() override {
    Refuse("*");
    disk.DeleteAll();
  }

 private:
  void Refuse(std::string_view key) {
    if (!full) return;
    ++refused;
    throw StoreError("settings store /data/settings.sqlite: write of \"" + std::string(key) +
                     "\": database or disk is full");
  }
};

}  // namespace siege::engine::testing
