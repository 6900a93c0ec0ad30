/*
 * Queues each change in memory, then tries at once to write the whole queue to the inner store.
 * What fails with a StoreError stays queued, and reads consult the queue first, so callers see
 * their latest values either way. clearAll_ stands for a pending wipe that comes before everything
 * in pending_.
 */
#include "engine/RetryingSettingsStore.h"

#include "engine/Log.h"

namespace siege::engine {

std::optional<StoredValue> RetryingSettingsStore::Find(std::string_view key) const {
  // An entry holding nullopt is a pending delete, which hides whatever the inner store still has.
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  if (clearAll_) return std::nullopt;
  return inner_.Find(key);
}

bool RetryingSettingsStore::HasKey(std::string_view key) const {
  if (auto it = pending_.find(key); it != pending_.end()) return it->second.has_value();
  return !clearAll_ && inner_.HasKey(key);
}

std::vector<StoredEntry> RetryingSettingsStore::List() const {
  std::map<std::string, StoredValue, std::less<>> merged;
  // Inner entries go in first so that pending changes can overwrite or erase them; the map also
  // leaves the result sorted by key.
  if (!clearAll_)
    for (StoredEntry& e : inner_.List()) merged.emplace(std::move(e.key), std::move(e.value));
  for (const auto& [key, value] : pending_) {
    if (value)
      merged.insert_or_assign(key, *value);
    else
      merged.erase(key);
  }
  std::vector<StoredEntry> out;
  out.reserve(merged.size());
  for (auto& [key, value] : merged) out.push_back({key, std::move(value)});
  return out;
}

void RetryingSettingsStore::Put(std::string_view key, StoredValue value) {
  pending_.insert_or_assign(std::string(key), std::move(value));
  Settle(key);
}

void RetryingSettingsStore::DeleteKey(std::string_view key) {
  pending_.insert_or_assign(std::string(key), std::nullopt);
  Settle(key);
}

void RetryingSettingsStore::DeleteAll() {
  // Earlier changes are moot once everything is wiped; those made later queue up again and are
  // applied after the wipe.
  pending_.clear();
  clearAll_ = true;
  Settle("*");
}

// The key only names the change in the log: Flush retries everything queued, so an older entry may
// be the one that failed.
void RetryingSettingsStore::Settle(std::string_view key) {
  if (Flush()) return;
  ++failures_;
  Log::Error("settings store: \"" + std::string(key) + "\" could not be saved (" + lastError_ + "); " +
             std::to_string(pending_.size() + (clearAll_ ? 1 : 0)) +
             " change(s) kept in memory and retried on the next save");
}

bool RetryingSettingsStore::Flush() {
  try {
    // The wipe must go first, or it would delete the values written below.
    if (clearAll_) {
      inner_.DeleteAll();
      clearAll_ = false;
    }
    while (!pending_.empty()) {
      auto it = pending_.begin();
      if (it->second)
        inner_.Put(it->first, *it->second);
      else
        inner_.DeleteKey(it->first);
      // Dropped only after the inner call returns, so a throw leaves this entry and the rest
      // queued for the next attempt.
      pending_.erase(it);
    }
    return true;
  } catch (const StoreError& e) {
    lastError_ = e.what();
    return false;
  }
}

// Includes keys waiting to be deleted; a pending wipe is not listed.
std::vector<std::string> RetryingSettingsStore::PendingKeys() const {
  std::vector<std::string> keys;
  for (const auto& entry : pending_) keys.push_back(entry.first);
  return keys;
}

}  // namespace siege::engine
