#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace siege::engine {

class ISettingsStore;

using InstallKey = std::array<unsigned char, 32>;

// Encrypted integers kept in the settings store, for the progress values a
// player should not edit by hand. Each value is sealed with
// XChaCha20-Poly1305 under a random nonce and the key name as associated
// data, and stored as base64 text under "enc:" + key. A value that does not
// open (edited, copied from another key, another install's key) reads as the
// caller's default and is logged as an error naming the key.
//
// This keeps honest players honest: the key lives on the same device, so it
// is no protection against someone who reads the data folder.
class EncryptedValues {
 public:
  static constexpr std::string_view kStoredKeyPrefix = "enc:";

  EncryptedValues(ISettingsStore& store, const InstallKey& key);
  ~EncryptedValues();
  EncryptedValues(const EncryptedValues&) = delete;
  EncryptedValues& operator=(const EncryptedValues&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  void SetInt(std::string_view key, int32_t value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // The store key that holds the value of `key`.
  static std::string StoredKey(std::string_view key);

 private:
  ISettingsStore& store_;
  InstallKey key_;
};

// Name of the install key file inside the data folder.
inline constexpr const char* kInstallKeyFileName = "install.key";

// The per-install key, kept in dataDir/"install.key" (mode 0600, created
// atomically). A key file of the wrong size, or one that cannot be read, is
// logged, moved aside as "install.key.bad-<n>" (never overwritten) and
// replaced by a new key; values sealed under the old key then read as their
// defaults. Throws StoreError when no key can be kept at all.
InstallKey LoadOrCreateInstallKey(const std::filesystem::path& dataDir);

// Calls sodium_init() once per process; throws if libsodium cannot start.
void EnsureSodium();

}  // namespace siege::engine
