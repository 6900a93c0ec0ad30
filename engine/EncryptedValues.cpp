/*
 * Seals 32-bit integers as text in a settings store, and reads, makes and replaces the key file
 * they are sealed with. A write goes through Seal to the store, or into held_ while holding; a
 * read looks in held_ first, then opens the stored text, and falls back to the caller's default.
 * Release ends the holding once a key is settled. The key functions work on the data folder alone
 * and report a bad file as a state, so the caller decides what to do about it.
 */
#include "engine/EncryptedValues.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace siege::engine {
namespace fs = std::filesystem;
namespace {

// First byte of every sealed value, so the layout can change later.
constexpr unsigned char kFormatVersion = 1;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t kPlainSize = 4;
// Version byte, nonce, ciphertext and tag: 1 + 24 + 4 + 16 = 45 bytes, which base64 turns into 60
// characters.
constexpr std::size_t kSealedSize = 1 + kNonceSize + kPlainSize + kTagSize;

// The cipher calls take the key as a bare pointer and read this many bytes from it, so a shorter
// key type would be read past its end.
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == std::tuple_size_v<InstallKey>);

// The key name and the format byte are bound to the ciphertext, so a value
// copied under another key no longer opens.
std::vector<unsigned char> AssociatedData(std::string_view key) {
  // Sized up front: growing from one byte trips a false array-bounds warning in g++ 12 -O3.
  std::vector<unsigned char> ad(key.size() + 1);
  ad[0] = kFormatVersion;
  if (!key.empty()) std::memcpy(ad.data() + 1, key.data(), key.size());
  return ad;
}

std::string ErrnoText(int err) { return std::system_category().message(err); }

}  // namespace

// sodium_init gives 1 when the library is already up, so only a negative result is a failure. The
// result is kept, so each later call after a failed start throws as well.
void EnsureSodium() {
  static std::once_flag once;
  static int result = 0;
  std::call_once(once, [] { result = sodium_init(); });
  if (result < 0) throw std::runtime_error("libsodium failed to initialise");
}

EncryptedValues::EncryptedValues(ISettingsStore& store, const InstallKey& key)
    : EncryptedValues(store, std::optional<InstallKey>(key), false) {}

// Seal uses key_ without testing it, so a key must be there whenever holding is false. The public
// constructor demands one, and Holding passes true.
EncryptedValues::EncryptedValues(ISettingsStore& store, std::optional<InstallKey> key, bool holding)
    : store_(store), key_(key), holding_(holding) {
  EnsureSodium();
}

std::unique_ptr<EncryptedValues> EncryptedValues::Holding(ISettingsStore& store,
                                                          std::optional<InstallKey> key) {
  return std::unique_ptr<EncryptedValues>(new EncryptedValues(store, key, true));
}

EncryptedValues::~EncryptedValues() {
  // The compiler may drop a plain memset on memory that is about to die; sodium_memzero is made to
  // stay.
  if (key_) sodium_memzero(key_->data(), key_->size());
}

std::string EncryptedValues::StoredKey(std::string_view key) {
  return std::string(kStoredKeyPrefix) + std::string(key);
}

void EncryptedValues::SetInt(std::string_view key, int32_t value) {
  if (holding_)
    held_.insert_or_assign(std::string(key), value);
  else
    Seal(key, value);
}

void EncryptedValues::Seal(std::string_view key, int32_t value) {
  unsigned char sealed[kSealedSize];
  sealed[0] = kFormatVersion;
  unsigned char* nonce = sealed + 1;
  // Each write gets a fresh random nonce, as one key must not meet the same nonce twice. Sealing
  // the same value again therefore gives different text.
  randombytes_buf(nonce, kNonceSize);
  const uint32_t u = static_cast<uint32_t>(value);
  // Split low byte first by hand, so the bytes do not depend on the machine: 258 becomes 2, 1, 0,
  // 0. Negative values pass through uint32_t and come back unchanged.
  const unsigned char plain[kPlainSize] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                           static_cast<unsigned char>(u >> 16),
                                           static_cast<unsigned char>(u >> 24)};
  const auto ad = AssociatedData(key);
  unsigned long long cipherLen = 0;
  // Writes the ciphertext with the tag right behind it, 20 bytes in all, which fills sealed to its
  // end.
  crypto_aead_xchacha20poly1305_ietf_encrypt(sealed + 1 + kNonceSize, &cipherLen, plain, kPlainSize,
                                             ad.data(), ad.size(), nullptr, nonce, key_->data());
  // The length macro counts the closing zero, so text is a complete C string.
  char text[sodium_base64_ENCODED_LEN(kSealedSize, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(text, sizeof text, sealed, sizeof sealed, sodium_base64_VARIANT_ORIGINAL);
  store_.SetString(StoredKey(key), text);
}

namespace {

// The value sealed in `stored` under `key`, or nullopt with the reason.
std::optional<int32_t> Open(const std::optional<InstallKey>& installKey, std::string_view key,
                            const StoredValue& stored, const char*& why) {
  if (!installKey) {
    why = "no install key";
    return std::nullopt;
  }
  const std::string* text = std::get_if<std::string>(&stored);
  if (!text) {
    why = "not text";
    return std::nullopt;
  }
  unsigned char sealed[kSealedSize];
  std::size_t len = 0;
  // Text with a stray character, or with more than 45 bytes in it, makes the call fail; text that
  // decodes to fewer is caught by the length test. Past this point all of sealed is filled.
  if (sodium_base642bin(sealed, sizeof sealed, text->data(), text->size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      len != kSealedSize) {
    why = "malformed";
    return std::nullopt;
  }
  if (sealed[0] != kFormatVersion) {
    why = "unknown format";
    return std::nullopt;
  }
  const auto ad = AssociatedData(key);
  unsigned char plain[kPlainSize];
  unsigned long long plainLen = 0;
  // The tag covers the ciphertext, the nonce and the associated data, so a changed byte, another
  // key name and another install key all end here. plain may be read only after success.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain, &plainLen, nullptr, sealed + 1 + kNonceSize,
                                                 kPlainSize + kTagSize, ad.data(), ad.size(), sealed + 1,
                                                 installKey->data()) != 0 ||
      plainLen != kPlainSize) {
    why = "authentication failed";
    return std::nullopt;
  }
  const uint32_t u = static_cast<uint32_t>(plain[0]) | (static_cast<uint32_t>(plain[1]) << 8) |
                     (static_cast<uint32_t>(plain[2]) << 16) | (static_cast<uint32_t>(plain[3]) << 24);
  return static_cast<int32_t>(u);
}

}  // namespace

int32_t EncryptedValues::GetInt(std::string_view key, int32_t defaultValue) const {
  // A held entry hides the store: nullopt is a held delete and gives the default even while a
  // sealed value is still stored.
  if (auto it = held_.find(key); it != held_.end()) return it->second.value_or(defaultValue);
  const auto stored = store_.Find(StoredKey(key));
  if (!stored) return defaultValue;
  const char* why = "";
  if (auto value = Open(key_, key, *stored, why)) return *value;
  Log::Error("encrypted value \"" + std::string(key) + "\" cannot be read (" + why + "); using the default");
  return defaultValue;
}

bool EncryptedValues::HasKey(std::string_view key) const {
  if (auto it = held_.find(key); it != held_.end()) return it->second.has_value();
  // Asks only for presence and opens nothing, so a value GetInt cannot read counts as well.
  return store_.HasKey(StoredKey(key));
}

void EncryptedValues::DeleteKey(std::string_view key) {
  // The delete is kept as an entry, so that it hides the stored value now and Release can carry it
  // out later.
  if (holding_)
    held_.insert_or_assign(std::string(key), std::nullopt);
  else
    store_.DeleteKey(StoredKey(key));
}

std::vector<std::string> EncryptedValues::Unopenable() const {
  std::vector<std::string> names;
  for (const StoredEntry& entry : store_.List()) {
    if (!entry.key.starts_with(kStoredKeyPrefix)) continue;
    // Open needs the bare name, because that is what was bound to the value when it was sealed.
    const std::string_view name = std::string_view(entry.key).substr(kStoredKeyPrefix.size());
    const char* why = "";
    if (!Open(key_, name, entry.value, why)) names.emplace_back(name);
  }
  return names;
}

// The new key must be in place before Unopenable runs, as that tests with key_. A lost name with a
// held entry is not deleted at once, since the last loop overwrites or deletes it anyway, but it
// still counts. If a and b do not open and b is held as 5, a is deleted, b is sealed anew and the
// result is 2.
std::size_t EncryptedValues::Release(const InstallKey& key) {
  if (key_) sodium_memzero(key_->data(), key_->size());
  key_ = key;
  holding_ = false;
  // These can never be read by this install; the held writes replace some.
  const std::vector<std::string> lost = Unopenable();
  for (const std::string& name : lost)
    if (!held_.contains(name)) store_.DeleteKey(StoredKey(name));
  auto held = std::move(held_);
  // A moved-from map may still hold something, and a leftover entry would go on hiding the store
  // from GetInt.
  held_.clear();
  for (const auto& [name, value] : held) {
    if (value)
      Seal(name, *value);
    else
      store_.DeleteKey(StoredKey(name));
  }
  return lost.size();
}

namespace {

// Reads exactly one key. A failed open or read is Unreadable: the file may
// be fine once the rights or the disk are, so it must not be replaced.
InstallKeyState ReadKeyFile(const fs::path& file, InstallKey& key, std::string& why) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = ErrnoText(errno);
    return InstallKeyState::Unreadable;
  }
  // One byte more than a key: a file that is too long shows as 33 bytes without being read to its
  // end.
  unsigned char buf[sizeof(InstallKey) + 1];
  std::size_t got = 0;
  InstallKeyState state = InstallKeyState::Read;
  while (got < sizeof buf) {
    const ssize_t n = ::read(fd, buf + got, sizeof buf - got);
    if (n < 0) {
      // A signal may interrupt a read, and a read may bring fewer bytes than asked, so the loop
      // runs until end of file or a full buffer.
      if (errno == EINTR) continue;
      why = ErrnoText(errno);
      state = InstallKeyState::Unreadable;
      break;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (state == InstallKeyState::Read && got != sizeof(InstallKey)) {
    why = got > sizeof(InstallKey)
              ? "longer than " + std::to_string(sizeof(InstallKey)) + " bytes"
              : std::to_string(got) + " bytes instead of " + std::to_string(sizeof(InstallKey));
    state = InstallKeyState::Damaged;
  }
  // key is filled only from exactly 32 bytes; in the other states it stays as the caller passed
  // it.
  if (state == InstallKeyState::Read) std::memcpy(key.data(), buf, key.size());
  sodium_memzero(buf, sizeof buf);
  return state;
}

// Writes a new key under a temporary name and links it into place, which
// fails rather than replaces when the name exists: a crash never leaves a
// half-written key file, and an existing key is never overwritten.
bool CreateKeyFile(const fs::path& file, const InstallKey& key) {
  // The process id keeps two processes from sharing a temporary file. A leftover of the same name
  // is removed first, because O_EXCL would fail on it.
  const fs::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw StoreError("cannot create install key " + temp.string() + ": " + ErrnoText(errno));
  std::size_t put = 0;
  while (put < key.size()) {
    const ssize_t n = ::write(fd, key.data() + put, key.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved at once, since close and unlink may change errno.
      const int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      throw StoreError("cannot write install key " + temp.string() + ": " + ErrnoText(err));
    }
    put += static_cast<std::size_t>(n);
  }
  // Flushed before the file gets its final name, so that a power cut cannot leave that name on a
  // file whose bytes never reached the disk.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    throw StoreError("cannot write install key " + temp.string() + ": " + ErrnoText(err));
  }
  const int linked = ::link(temp.c_str(), file.c_str());
  const int err = errno;
  ::unlink(temp.c_str());
  if (linked != 0) {
    if (err == EEXIST) return false;  // someone else made one first
    throw StoreError("cannot create install key " + file.string() + ": " + ErrnoText(err));
  }
  // The new name is an entry in the folder, so the folder is flushed as well. The key is already
  // in place, and a failure here is not reported.
  if (const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

fs::path MoveKeyAside(const fs::path& file) {
  // Takes the first free number: with .bad-1 and .bad-2 present the file becomes .bad-3.
  // symlink_status does not follow links, so a broken link counts as taken too.
  for (int n = 1;; ++n) {
    const fs::path target = file.string() + ".bad-" + std::to_string(n);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    fs::rename(file, target, ec);
    if (ec) throw StoreError("cannot move bad install key " + file.string() + " aside: " + ec.message());
    return target;
  }
}

}  // namespace

InstallKeyFile ReadInstallKey(const fs::path& dataDir) {
  EnsureSodium();
  const fs::path file = dataDir / kInstallKeyFileName;
  InstallKeyFile out;
  std::error_code ec;
  // Links are not followed here, so a broken link is not taken for a missing file: it goes on to
  // ReadKeyFile, whose open fails, and comes out as Unreadable.
  const fs::file_status status = fs::symlink_status(file, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    out.state = InstallKeyState::Unreadable;
    out.why = ec.message();
    return out;
  }
  if (status.type() == fs::file_type::not_found) {
    out.state = InstallKeyState::Missing;
    out.why = "no such file";
    return out;
  }
  out.state = ReadKeyFile(file, out.key, out.why);
  return out;
}

InstallKey CreateInstallKey(const fs::path& dataDir) {
  EnsureSodium();
  // Another round comes only when the file that won the race is gone again before it could be
  // read; three rounds keep this from going on without end.
  for (int attempt = 0; attempt < 3; ++attempt) {
    InstallKey key{};
    randombytes_buf(key.data(), key.size());
    if (CreateKeyFile(dataDir / kInstallKeyFileName, key)) return key;
    // Lost a race with another process: read the key it made.
    const InstallKeyFile other = ReadInstallKey(dataDir);
    if (other.state == InstallKeyState::Read) return other.key;
    if (other.state != InstallKeyState::Missing)
      throw StoreError("install key " + (dataDir / kInstallKeyFileName).string() +
                       " appeared but cannot be used: " + other.why);
  }
  throw StoreError("cannot settle on an install key in " + dataDir.string());
}

InstallKey ReplaceDamagedInstallKey(const fs::path& dataDir) {
  const fs::path file = dataDir / kInstallKeyFileName;
  // The move has to come first: CreateInstallKey does not replace a file, and would find the
  // damaged one and throw.
  const fs::path moved = MoveKeyAside(file);
  Log::Error("install key " + file.string() + " was damaged; moved it to " + moved.string() +
             " and made a new key");
  return CreateInstallKey(dataDir);
}

}  // namespace siege::engine
