#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/SettingsStore.h"

namespace siege::engine {

// Keeps the game going when the disk refuses a write (full, read-only, an I/O
// error): a write that fails is kept in memory and read back from there, and
// every later write first retries what is still pending, so the value saved
// last is never one the player did not reach. A failure leaves the inner
// store as it was. Reads pass through, and still throw.
class RetryingSettingsStore : public ISettingsStore {
 public:
  explicit RetryingSettingsStore(ISettingsStore& inner) : inner_(inner) {}

  std::optional<StoredValue> Find(std::string_view key) const override;
  void Put(std::string_view key, StoredValue value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<StoredEntry> List() const override;

  // Retries what is pending now; true when nothing is left.
  bool Flush();
  bool HasPending() const { return clearAll_ || !pending_.empty(); }
  // The keys still waiting for the disk, sorted.
  std::vector<std::string> PendingKeys() const;
  // Goes up by one with every write call that could not reach the inner
  // store, so a watcher can tell a new failure from an old one.
  uint64_t Failures() const { return failures_; }
  const std::string& LastError() const { return lastError_; }

 private:
  void Settle(std::string_view key);

  ISettingsStore& inner_;
  // nullopt: deleted.
  std::map<std::string, std::optional<StoredValue>, std::less<>> pending_;
  bool clearAll_ = false;
  uint64_t failures_ = 0;
  std::string lastError_;
};

}  // namespace siege::engine
