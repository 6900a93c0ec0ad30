/*
 * Stores settings in one SQLite table, each row holding a key, a kind number and a value. An
 * existing file is first examined over a read-only connection. A second, writable one then sets
 * the journal mode, creates the schema if none is there, and passes to the store, which prepares
 * its statements once. Every later call borrows one of these shared statements, binds, steps and
 * resets it, so two calls must not use the same statement at once. Damage surfaces as
 * StoreCorruptError, which OpenOrRecover answers by moving the files aside and opening again;
 * other failures reach the caller.
 */
#include "engine/SqliteSettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/WallClock.h"

namespace siege::engine {
namespace fs = std::filesystem;
namespace {

// "SGLN": tells our file from any other SQLite database.
constexpr int32_t kApplicationId = 0x53474C4E;
// Compared for equality in CheckExisting, so raising it makes files with the former number count
// as corrupt unless they are migrated first. It must not be 0, which stands for a file without a
// schema.
constexpr int32_t kSchemaVersion = 1;

// These numbers are written to disk in the kind column; renumbering them would make Decode misread
// existing rows.
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

// Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xff is 11, SQLITE_CORRUPT.
bool IsCorruptCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Describe(const fs::path& file, const std::string& what) {
  return "settings store " + file.string() + ": " + what;
}

// The type chosen here decides whether OpenOrRecover replaces the file: a locked database or a
// full disk gives a plain StoreError and the file stays where it is.
[[noreturn]] void Throw(const fs::path& file, int rc, const std::string& what) {
  if (IsCorruptCode(rc)) throw StoreCorruptError(Describe(file, what), file);
  throw StoreError(Describe(file, what));
}

// A connection that is closed on every way out.
struct Connection {
  // A failed sqlite3_open_v2 usually still yields a handle, which carries the error message and
  // has to be closed as well.
  sqlite3* db = nullptr;
  ~Connection() {
    if (db) sqlite3_close_v2(db);
  }
  // Leaves null behind, so the destructor does not close a handle the store now owns.
  sqlite3* Release() { return std::exchange(db, nullptr); }
};

// Finalizing null does nothing, so a Stmt that was never prepared can be destroyed too. Copies are
// deleted because two owners would finalize the same statement twice.
struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(s); }
};

// Resets a statement after use, so it can be stepped again and bound text
// is not kept past the call.
class StmtUse {
 public:
  explicit StmtUse(sqlite3_stmt* s) : s_(s) {}
  ~StmtUse() {
    // Find and HasKey stop after one step; without the reset their read transaction would stay
    // open and hold back WAL checkpoints.
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StmtUse(const StmtUse&) = delete;
  StmtUse& operator=(const StmtUse&) = delete;

 private:
  sqlite3_stmt* s_;
};

// Rows of a one-column pragma or query, as text.
std::vector<std::string> QueryColumn(sqlite3* db, const fs::path& file, const char* sql) {
  Stmt st;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr);
  if (rc != SQLITE_OK) Throw(file, rc, std::string(sql) + ": " + sqlite3_errmsg(db));
  std::vector<std::string> rows;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st.s, 0);
    rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  // The loop ends on any code but a row, so without this test an error midway would pass for a
  // short result.
  if (rc != SQLITE_DONE) Throw(file, rc, std::string(sql) + ": " + sqlite3_errmsg(db));
  return rows;
}

int64_t QueryInt(sqlite3* db, const fs::path& file, const char* sql) {
  auto rows = QueryColumn(db, file, sql);
  return rows.empty() ? 0 : std::strtoll(rows.front().c_str(), nullptr, 10);
}

void Exec(sqlite3* db, const fs::path& file, const char* sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    // The message is copied before it is freed, since Throw does not return. Freeing null is
    // allowed.
    std::string msg = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    Throw(file, rc, std::string(sql) + ": " + msg);
  }
}

// Reads the existing file without changing a byte of it: a read-only
// connection never checkpoints or deletes a WAL, and nothing is written.
void CheckExisting(const fs::path& file) {
  Connection c;
  int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK)
    Throw(file, rc, std::string("cannot open: ") + (c.db ? sqlite3_errmsg(c.db) : "out of memory"));
  sqlite3_extended_result_codes(c.db, 1);
  sqlite3_busy_timeout(c.db, 2000);
  std::vector<std::string> check;
  try {
    // Opening is lazy, so this is the first statement to read the file, and the place where a file
    // that is no database shows itself.
    check = QueryColumn(c.db, file, "PRAGMA quick_check");
  } catch (const StoreCorruptError&) {
    if ((sqlite3_extended_errcode(c.db) & 0xff) == SQLITE_NOTADB)
      throw StoreCorruptError(Describe(file, "not a SQLite database"), file);
    throw StoreCorruptError(Describe(file, std::string("damaged: ") + sqlite3_errmsg(c.db)), file);
  }
  // A sound file gives exactly one row, "ok"; otherwise the rows describe problems and the first
  // is quoted.
  if (check.size() != 1 || check.front() != "ok")
    throw StoreCorruptError(Describe(file, "failed its quick check: " + (check.empty() ? "" : check.front())),
                            file);
  const int64_t appId = QueryInt(c.db, file, "PRAGMA application_id");
  const int64_t version = QueryInt(c.db, file, "PRAGMA user_version");
  const int64_t objects = QueryInt(c.db, file, "SELECT count(*) FROM sqlite_master");
  // An empty file, such as Open leaves if the process dies before the schema commits, gives 0 for
  // all three. A file with tables but both numbers 0 is refused by the next test.
  if (appId == 0 && version == 0 && objects == 0) return;  // empty: a fresh store is made in it
  if (appId != kApplicationId || version != kSchemaVersion)
    throw StoreCorruptError(
        Describe(file, "not a settings database of this game (application id " + std::to_string(appId) +
                           ", schema version " + std::to_string(version) + ")"),
        file);
  Stmt st;
  // Preparing is enough: it resolves the table and its three columns, so a missing one fails here
  // and the statement is never stepped.
  rc = sqlite3_prepare_v2(c.db, "SELECT key, kind, value FROM settings LIMIT 0", -1, &st.s, nullptr);
  if (rc != SQLITE_OK)
    throw StoreCorruptError(Describe(file, std::string("wrong schema: ") + sqlite3_errmsg(c.db)), file);
}

// Second 0 gives "19700101T000000Z": no colons, so it fits in a file name.
std::string Timestamp(const IWallClock& clock) {
  const std::time_t t = static_cast<std::time_t>(clock.NowUnixSeconds());
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

// Links are not followed, so a dangling symlink counts as existing.
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

struct SqliteSettingsStore::Statements {
  Stmt find, put, has, del, delAll, list;
};

// Ownership moves once: until the store object exists, c closes the connection on a throw; after
// Release the store's destructor does, also when a prepare fails.
std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const fs::path& file,
                                                               StoreDurability durability) {
  if (Exists(file)) {
    CheckExisting(file);
  } else {
    // Created by us so the file (and the -wal/-shm SQLite gives the same
    // mode) is private to the player.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // A failed create is not reported here, because the SQLite open below meets the same obstacle
    // and throws with its message. If another process has just made the file, O_EXCL leaves it
    // alone and that file is opened.
    if (fd >= 0) ::close(fd);
  }

  Connection c;
  int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK)
    Throw(file, rc, std::string("cannot open: ") + (c.db ? sqlite3_errmsg(c.db) : "out of memory"));
  sqlite3_extended_result_codes(c.db, 1);
  sqlite3_busy_timeout(c.db, 2000);

  auto mode = QueryColumn(c.db, file, "PRAGMA journal_mode=WAL");
  if (mode.empty() || mode.front() != "wal")
    throw StoreError(
        Describe(file, "cannot switch to WAL journal (got " + (mode.empty() ? "" : mode.front()) + ")"));
  // SQLite refuses to change this setting inside a transaction, so it comes before BEGIN. It
  // belongs to the connection and is set on each open.
  Exec(c.db, file,
       durability == StoreDurability::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");

  // Takes the write lock before the version is read. Of two processes opening a new file, the
  // second waits up to 2000 ms, then sees version 1 and skips the creation.
  Exec(c.db, file, "BEGIN IMMEDIATE");
  try {
    if (QueryInt(c.db, file, "PRAGMA user_version") == 0) {
      Exec(c.db, file,
           "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
           " WITHOUT ROWID");
      Exec(c.db, file, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
      Exec(c.db, file, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    }
    Exec(c.db, file, "COMMIT");
  } catch (...) {
    // Called directly rather than through Exec, so a failing rollback cannot replace the exception
    // being passed on.
    sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }

  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(file, c.Release(), durability));
  auto prepare = [&](Stmt& st, const char* sql) {
    const int prc = sqlite3_prepare_v3(store->db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st.s, nullptr);
    if (prc != SQLITE_OK) store->Fail(sql);
  };
  Statements& s = *store->stmts_;
  prepare(s.find, "SELECT kind, value FROM settings WHERE key = ?1");
  // Kind and value are replaced together; a key that turns from number to text would otherwise
  // keep its old kind and fail in Decode.
  prepare(s.put,
          "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3)"
          " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  prepare(s.has, "SELECT 1 FROM settings WHERE key = ?1");
  prepare(s.del, "DELETE FROM settings WHERE key = ?1");
  prepare(s.delAll, "DELETE FROM settings");
  prepare(s.list, "SELECT key, kind, value FROM settings ORDER BY key");
  return store;
}

fs::path SqliteSettingsStore::MoveAside(const fs::path& file, const IWallClock& clock) {
  const fs::path dir = file.parent_path();
  const std::string stamp = file.filename().string() + ".corrupt-" + Timestamp(clock);
  static constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
  std::string base = stamp;
  // Tries the plain stamp, then "-2", "-3" and so on. A name is taken even if only a companion of
  // it exists, because rename would silently replace an earlier set.
  for (int n = 2;; ++n) {
    bool taken = Exists(dir / base);
    for (const char* suffix : kCompanions) taken = taken || Exists(dir / (base + suffix));
    if (!taken) break;
    base = stamp + "-" + std::to_string(n);
  }
  const fs::path target = dir / base;
  std::error_code ec;
  // The main file goes first, so a failure here leaves the whole set in place.
  fs::rename(file, target, ec);
  if (ec)
    throw StoreError(Describe(file, "cannot move the bad file to " + target.string() + ": " + ec.message()));
  // The companions keep their suffix on the new name, so the moved set can
  // still be opened together.
  for (const char* suffix : kCompanions) {
    const fs::path from = file.string() + suffix;
    if (!Exists(from)) continue;
    fs::rename(from, target.string() + suffix, ec);
    // A stale WAL left beside a fresh database would be replayed into it.
    if (ec) throw StoreError(Describe(file, "cannot move " + from.string() + " aside: " + ec.message()));
  }
  return target;
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::OpenOrRecover(const fs::path& file,
                                                                        const IWallClock* clock,
                                                                        StoreDurability durability,
                                                                        std::optional<fs::path>* movedTo) {
  try {
    return Open(file, durability);
  } catch (const StoreCorruptError& e) {
    SystemWallClock systemClock;
    const fs::path moved = MoveAside(file, clock ? *clock : systemClock);
    // Set before the second Open, so the caller learns the new name even if that throws. It is
    // left untouched when nothing was moved.
    if (movedTo) *movedTo = moved;
    Log::Error(std::string(e.what()) + "; moved it to " + moved.string() + " and started a fresh store");
    return Open(file, durability);
  }
}

SqliteSettingsStore::SqliteSettingsStore(fs::path file, sqlite3* db, StoreDurability durability)
    : file_(std::move(file)), db_(db), durability_(durability), stmts_(std::make_unique<Statements>()) {}

SqliteSettingsStore::~SqliteSettingsStore() {
  stmts_.reset();  // statements go before the connection
  if (db_) sqlite3_close_v2(db_);
}

// Must directly follow the failing call, since code and message describe the connection's latest
// one. Damage met in a later read or write thus also becomes StoreCorruptError.
void SqliteSettingsStore::Fail(const char* what) const {
  Throw(file_, sqlite3_extended_errcode(db_), std::string(what) + ": " + sqlite3_errmsg(db_));
}

namespace {

void BindKey(sqlite3_stmt* s, std::string_view key) {
  if (key.size() > static_cast<std::size_t>(INT_MAX)) throw StoreError("settings key too long");
  // SQLITE_STATIC makes SQLite keep only the pointer, so the key must live until StmtUse clears
  // the bindings.
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* s, int col) {
  // The blob is fetched before its length, the order SQLite asks for. The pointer dies with the
  // next step or reset, hence the copy; an empty value may come back as null.
  const void* p = sqlite3_column_blob(s, col);  // blob, so text with NULs survives
  const int n = sqlite3_column_bytes(s, col);
  return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

// A row that does not hold what its kind says (edited by hand) reads as
// missing, so the caller's default applies.
std::optional<StoredValue> Decode(sqlite3_stmt* s, int kindCol, std::string_view key) {
  // The value is expected in the column after the kind: Find passes 0, List passes 1.
  const int kind = sqlite3_column_int(s, kindCol);
  const int type = sqlite3_column_type(s, kindCol + 1);
  switch (kind) {
    case kInt:
      if (type == SQLITE_INTEGER) {
        const int64_t v = sqlite3_column_int64(s, kindCol + 1);
        // 3000000000 reads as missing instead of wrapping to -1294967296.
        if (v >= INT32_MIN && v <= INT32_MAX) return StoredValue(static_cast<int32_t>(v));
      }
      break;
    case kFloat:
      // SQLite stores a NaN as NULL.
      if (type == SQLITE_NULL) return StoredValue(std::numeric_limits<float>::quiet_NaN());
      // Put widened the float to a double, so narrowing it returns the same number.
      if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
        return StoredValue(static_cast<float>(sqlite3_column_double(s, kindCol + 1)));
      break;
    case kText:
      if (type == SQLITE_TEXT || type == SQLITE_BLOB) return StoredValue(ColumnText(s, kindCol + 1));
      break;
    default:
      break;
  }
  Log::Error("settings store: value of \"" + std::string(key) +
             "\" does not match its kind; reading the default");
  return std::nullopt;
}

}  // namespace

std::optional<StoredValue> SqliteSettingsStore::Find(std::string_view key) const {
  sqlite3_stmt* s = stmts_->find.s;
  StmtUse use(s);
  BindKey(s, key);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) Fail("read");
  // The row is decoded before use is destroyed and resets the statement.
  return Decode(s, 0, key);
}

void SqliteSettingsStore::Put(std::string_view key, StoredValue value) {
  sqlite3_stmt* s = stmts_->put.s;
  StmtUse use(s);
  BindKey(s, key);
  if (auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(s, 2, kInt);
    sqlite3_bind_int(s, 3, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(s, 2, kFloat);
    sqlite3_bind_double(s, 3, static_cast<double>(*f));
  } else {
    const std::string& text = std::get<std::string>(value);
    if (text.size() > static_cast<std::size_t>(INT_MAX)) throw StoreError("settings value too long");
    sqlite3_bind_int(s, 2, kText);
    // Points into the by-value parameter, which outlives use and so the binding.
    sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  // No transaction is open here, so SQLite commits the row within this step.
  if (sqlite3_step(s) != SQLITE_DONE) Fail(("write of \"" + std::string(key) + "\"").c_str());
}

bool SqliteSettingsStore::HasKey(std::string_view key) const {
  sqlite3_stmt* s = stmts_->has.s;
  StmtUse use(s);
  BindKey(s, key);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) Fail("read");
  return false;
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
  sqlite3_stmt* s = stmts_->del.s;
  StmtUse use(s);
  BindKey(s, key);
  // An absent key also ends in SQLITE_DONE and is no error.
  if (sqlite3_step(s) != SQLITE_DONE) Fail("delete");
}

void SqliteSettingsStore::DeleteAll() {
  sqlite3_stmt* s = stmts_->delAll.s;
  StmtUse use(s);
  if (sqlite3_step(s) != SQLITE_DONE) Fail("delete all");
}

std::vector<StoredEntry> SqliteSettingsStore::List() const {
  sqlite3_stmt* s = stmts_->list.s;
  StmtUse use(s);
  std::vector<StoredEntry> out;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::string key = ColumnText(s, 0);
    // Rows that Decode refuses are logged and left out, and the listing goes on.
    if (auto v = Decode(s, 1, key)) out.push_back({std::move(key), std::move(*v)});
  }
  if (rc != SQLITE_DONE) Fail("list");
  return out;
}

}  // namespace siege::engine
