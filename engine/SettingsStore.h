#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace siege::engine {

// A value of the settings store: 32-bit integer, 32-bit float or text.
using StoredValue = std::variant<int32_t, float, std::string>;

enum class StoredKind { Int, Float, String };

struct StoredEntry {
  std::string key;
  StoredValue value;
};

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Key/value settings of the player. A read of a missing key, or of a key
// holding another kind of value, gives the caller's default.
class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;

  virtual std::optional<StoredValue> Find(std::string_view key) const = 0;
  virtual void Put(std::string_view key, StoredValue value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every entry, sorted by key.
  virtual std::vector<StoredEntry> List() const = 0;

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int32_t value) { Put(key, value); }
  void SetFloat(std::string_view key, float value) { Put(key, value); }
  void SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
};

// In-memory store for tests and for runs without a data folder.
class MemorySettingsStore : public ISettingsStore {
 public:
  std::optional<StoredValue> Find(std::string_view key) const override;
  void Put(std::string_view key, StoredValue value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<StoredEntry> List() const override;

 private:
  std::map<std::string, StoredValue, std::less<>> values_;
};

}  // namespace siege::engine
