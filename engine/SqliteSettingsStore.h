#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace siege::engine {

class IWallClock;

// The file holds something other than a good settings database: not a
// database at all, a failed quick check, or another schema.
class StoreCorruptError : public StoreError {
 public:
  StoreCorruptError(const std::string& what, std::filesystem::path file)
      : StoreError(what), file_(std::move(file)) {}
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};

// How far a returned write is safe.
enum class StoreDurability {
  // WAL + synchronous=NORMAL: the commit is in the WAL before the call
  // returns, so a killed or crashed process keeps it; a power cut may drop
  // the last writes since the last checkpoint, never corrupts the file.
  ProcessCrash,
  // WAL + synchronous=FULL: every write is fsynced (slow on phones' flash).
  PowerLoss,
};

// The player's settings in one SQLite file: key (UTF-8 text) → value with
// its kind. Every Put is its own transaction, committed before it returns.
// SQLite failures throw StoreError naming the file.
class SqliteSettingsStore : public ISettingsStore {
 public:
  // Throws StoreCorruptError (and touches nothing) when the file holds bad
  // data, StoreError when it cannot be opened at all.
  static std::unique_ptr<SqliteSettingsStore> Open(
      const std::filesystem::path& file, StoreDurability durability = StoreDurability::ProcessCrash);
  // As Open, but a corrupt file is moved aside as "<name>.corrupt-<UTC time>"
  // (with its -wal and -shm under the same new name), an error naming the
  // moved file is logged and a fresh store is opened, so the game can start.
  // Errors other than corruption still throw. `movedTo`, when given, receives
  // the new name of the moved file.
  static std::unique_ptr<SqliteSettingsStore> OpenOrRecover(
      const std::filesystem::path& file, const IWallClock* clock = nullptr,
      StoreDurability durability = StoreDurability::ProcessCrash,
      std::optional<std::filesystem::path>* movedTo = nullptr);

  // Moves the file and its -wal/-shm aside without opening it; returns the
  // new name of the main file.
  static std::filesystem::path MoveAside(const std::filesystem::path& file, const IWallClock& clock);

  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  std::optional<StoredValue> Find(std::string_view key) const override;
  void Put(std::string_view key, StoredValue value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<StoredEntry> List() const override;

  const std::filesystem::path& File() const { return file_; }
  StoreDurability Durability() const { return durability_; }

 private:
  struct Statements;
  SqliteSettingsStore(std::filesystem::path file, sqlite3* db, StoreDurability durability);
  [[noreturn]] void Fail(const char* what) const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  StoreDurability durability_;
  std::unique_ptr<Statements> stmts_;
};

}  // namespace siege::engine
