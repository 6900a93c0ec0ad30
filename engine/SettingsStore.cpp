/*
 * Typed reads over any settings store, plus a store kept in a sorted map. The getters go through
 * the virtual Find and convert nothing: a value comes back only if its stored kind is the one
 * asked for.
 */
#include "engine/SettingsStore.h"

namespace siege::engine {

int32_t ISettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto v = Find(key);
  // An int stored under the key is not turned into a float by GetFloat, nor the reverse; the
  // caller gets the default.
  if (v && std::holds_alternative<int32_t>(*v)) return std::get<int32_t>(*v);
  return defaultValue;
}

float ISettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto v = Find(key);
  if (v && std::holds_alternative<float>(*v)) return std::get<float>(*v);
  return defaultValue;
}

std::string ISettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto v = Find(key);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return std::string(defaultValue);
}

std::optional<StoredValue> MemorySettingsStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemorySettingsStore::Put(std::string_view key, StoredValue value) {
  // The map compares string_view keys directly, so overwriting an existing key builds no new
  // string for it.
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

bool MemorySettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemorySettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemorySettingsStore::DeleteAll() { values_.clear(); }

std::vector<StoredEntry> MemorySettingsStore::List() const {
  std::vector<StoredEntry> out;
  // Map order gives the sorting by key that List promises.
  for (auto& [k, v] : values_) out.push_back({k, v});
  return out;
}

}  // namespace siege::engine
