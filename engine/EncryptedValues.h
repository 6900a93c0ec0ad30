#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // Values that hold their writes in memory (read back from there) and change
  // nothing sealed in the store until Release: for a start whose stored
  // values cannot be opened yet. Without a key a stored value reads as the
  // caller's default.
  static std::unique_ptr<EncryptedValues> Holding(ISettingsStore& store, std::optional<InstallKey> key);
  ~EncryptedValues();
  EncryptedValues(const EncryptedValues&) = delete;
  EncryptedValues& operator=(const EncryptedValues&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  void SetInt(std::string_view key, int32_t value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  bool IsHolding() const { return holding_; }
  // From now on under `key`: the stored values that do not open with it are
  // deleted, the held writes are sealed into the store, and later writes go
  // straight there. Returns how many stored values were dropped.
  std::size_t Release(const InstallKey& key);
  // The names (without the prefix) of the stored values that do not open with
  // the key: all of them while there is none.
  std::vector<std::string> Unopenable() const;

  // The store key that holds the value of `key`.
  static std::string StoredKey(std::string_view key);

 private:
  EncryptedValues(ISettingsStore& store, std::optional<InstallKey> key, bool holding);
  void Seal(std::string_view key, int32_t value);

  ISettingsStore& store_;
  std::optional<InstallKey> key_;
  bool holding_ = false;
  // Writes held back; nullopt: deleted.
  std::map<std::string, std::optional<int32_t>, std::less<>> held_;
};

// Name of the install key file inside the data folder.
inline constexpr const char* kInstallKeyFileName = "install.key";

enum class InstallKeyState {
  Read,
  Missing,     // no file of that name
  Damaged,     // read, but not a key (wrong size)
  Unreadable,  // there, but cannot be read now (rights, an I/O error, a folder, a broken link)
};

struct InstallKeyFile {
  InstallKeyState state = InstallKeyState::Missing;
  InstallKey key{};  // when Read
  std::string why;   // otherwise
};

// Reads dataDir/"install.key" (mode 0600) and changes nothing.
InstallKeyFile ReadInstallKey(const std::filesystem::path& dataDir);
// Makes the key where there is none, atomically and never over an existing
// file; when another process made one first, that one is read. Throws
// StoreError when no key can be made or read.
InstallKey CreateInstallKey(const std::filesystem::path& dataDir);
// Moves a damaged key file aside as "install.key.bad-<n>" (never overwritten)
// and makes a new key. Throws StoreError.
InstallKey ReplaceDamagedInstallKey(const std::filesystem::path& dataDir);

// Calls sodium_init() once per process; throws if libsodium cannot start.
void EnsureSodium();

}  // namespace siege::engine
