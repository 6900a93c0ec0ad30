/*
 * Opens the encrypted values with the install key, or holds their writes in memory when that
 * fails. The constructor reads the key, asks which stored values do not open, and settles on a
 * problem; only without one does it release the values at once. Otherwise NoticeSeen must be
 * called first: it obtains a usable key where it can and then releases them. Whether writes are
 * still held is what Saves reports.
 */
#include "engine/SecureProgress.h"

#include <sodium.h>

#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace siege::engine {
namespace fs = std::filesystem;

namespace {

std::string Names(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

SecureProgress::SecureProgress(ISettingsStore& store, fs::path dataDir) : dataDir_(std::move(dataDir)) {
  EnsureSodium();
  InstallKeyFile file = ReadInstallKey(dataDir_);
  if (file.state == InstallKeyState::Read) key_ = file.key;
  // key_ has its own copy by now, so the one in the local file struct is wiped.
  sodium_memzero(file.key.data(), file.key.size());
  // For any state but Read, key_ is still empty here. The values start out held, so nothing is
  // decided before Unopenable has been looked at.
  values_ = EncryptedValues::Holding(store, key_);
  const std::vector<std::string> unopenable = values_->Unopenable();
  const std::string keyFile = (dataDir_ / kInstallKeyFileName).string();

  switch (file.state) {
    case InstallKeyState::Read:
      if (!unopenable.empty()) {
        problem_ = SecureProblem::ValuesDoNotOpen;
        detail_ = "stored values do not open with " + keyFile + ": " + Names(unopenable);
      }
      break;
    case InstallKeyState::Missing:
    case InstallKeyState::Damaged:
      // A new key could never open values sealed with the old one, so while such values exist the
      // key is not replaced here.
      if (!unopenable.empty()) {
        problem_ =
            file.state == InstallKeyState::Missing ? SecureProblem::KeyMissing : SecureProblem::KeyDamaged;
        detail_ = "install key " + keyFile + " is " +
                  (file.state == InstallKeyState::Missing ? "missing" : "damaged (" + file.why + ")") +
                  "; the sealed values " + Names(unopenable) + " cannot be opened";
        break;
      }
      // Nothing sealed, nothing lost: a first start, or a bad key never used.
      try {
        key_ = file.state == InstallKeyState::Missing ? CreateInstallKey(dataDir_)
                                                      : ReplaceDamagedInstallKey(dataDir_);
      } catch (const StoreError& e) {
        // When making the key throws, key_ stays empty; the problem set here keeps the code below
        // from dereferencing it.
        problem_ = SecureProblem::KeyNotMade;
        detail_ = e.what();
      }
      break;
    case InstallKeyState::Unreadable:
      problem_ = SecureProblem::KeyUnreadable;
      detail_ = "install key " + keyFile + " cannot be read (" + file.why + ")";
      break;
  }
  if (problem_ == SecureProblem::None) {
    values_->Release(*key_);
    return;
  }
  Log::Error(detail_ + "; the key file and the stored values are left as they are and the progress is kept " +
             "in memory until the player has been told");
}

SecureProgress::~SecureProgress() {
  if (key_) sodium_memzero(key_->data(), key_->size());
}

bool SecureProgress::NoticeSeen() {
  // A repeated call after a success changes nothing. After a failure problem_ is unchanged, so the
  // next call tries the same step again.
  if (Saves()) return true;
  try {
    switch (problem_) {
      case SecureProblem::None:
      // Here key_ was already read by the constructor; only the values that do not open with it
      // have to go.
      case SecureProblem::ValuesDoNotOpen:
        break;
      case SecureProblem::KeyMissing:
      case SecureProblem::KeyNotMade:
        key_ = CreateInstallKey(dataDir_);
        break;
      case SecureProblem::KeyDamaged:
        // Put right meanwhile? Then that key is the one.
        if (InstallKeyFile file = ReadInstallKey(dataDir_); file.state == InstallKeyState::Read)
          key_ = file.key;
        else
          key_ = ReplaceDamagedInstallKey(dataDir_);
        break;
      case SecureProblem::KeyUnreadable:
        Log::Error("install key in " + dataDir_.string() +
                   " cannot be read; the progress of this session stays in memory");
        return false;
    }
  } catch (const StoreError& e) {
    Log::Error(std::string(e.what()) + "; the progress of this session stays in memory");
    return false;
  }
  // Each path that gets here has a key in key_; the failing ones returned above.
  const std::size_t dropped = values_->Release(*key_);
  Log::Info("encrypted progress saved again under " + (dataDir_ / kInstallKeyFileName).string() + "; " +
            std::to_string(dropped) + " value(s) that could not be opened were dropped");
  return true;
}

}  // namespace siege::engine
