#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/EncryptedValues.h"

namespace siege::engine {

class ISettingsStore;

// Why the encrypted progress could not be opened at start.
enum class SecureProblem {
  None,
  KeyMissing,       // no install key, but sealed values are stored
  KeyDamaged,       // the key file is not a key
  KeyUnreadable,    // the key file is there but cannot be read now
  KeyNotMade,       // a first start, and no key file could be made
  ValuesDoNotOpen,  // the key reads, but stored values do not open with it
};

// The encrypted values of a session, opened with the install key of the data
// folder. A first start (no key, nothing sealed) makes the key. On any
// problem the key file and the sealed values are left as they are and the
// encrypted writes are held in memory, until the player has been told
// (NoticeSeen): a key that cannot be read now is never replaced.
class SecureProgress {
 public:
  SecureProgress(ISettingsStore& store, std::filesystem::path dataDir);
  ~SecureProgress();
  SecureProgress(const SecureProgress&) = delete;
  SecureProgress& operator=(const SecureProgress&) = delete;

  EncryptedValues& Values() { return *values_; }
  SecureProblem Problem() const { return problem_; }
  // The reason, for the log.
  const std::string& Detail() const { return detail_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  // Encrypted writes reach the store.
  bool Saves() const { return !values_->IsHolding(); }

  // The player has seen the notice. A missing or damaged key is replaced (a
  // damaged one moved aside; a key put back meanwhile is used), the values
  // that do not open are dropped and the held writes saved. A key that
  // cannot be read keeps everything in memory for the session. Returns Saves().
  bool NoticeSeen();

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<EncryptedValues> values_;
  SecureProblem problem_ = SecureProblem::None;
  std::string detail_;
  std::optional<InstallKey> key_;
};

}  // namespace siege::engine
