/*
 * Checks that settings written through SqliteSettingsStore come back with the same kind and value,
 * and that unusable files are reported without losing their bytes. Many tests write through one
 * store, close it and open a second on the same path, so the answer must come from disk. Open
 * throws on a bad file and leaves it alone, while OpenOrRecover moves it aside and returns an
 * empty store. RawExec bypasses the store to produce contents it would not write itself. Each test
 * works in its own TempDir.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/DataDir.h"
#include "engine/Log.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/TempDir.h"
#include "engine/WallClock.h"

using namespace siege::engine;
using siege::engine::testing::ReadBytes;
using siege::engine::testing::TempDir;
using siege::engine::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

// 2024-03-01 12:00:00 UTC
constexpr int64_t kMarch1Noon = 1709294400;

// Runs SQL on a connection of its own. A failed ASSERT leaves only this helper, and the calling
// test carries on. On success err stays null, which sqlite3_free accepts.
void RawExec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

}  // namespace

TEST(SqliteSettingsStore, EveryKindRoundTripsAcrossReopen) {
  TempDir dir;
  const fs::path file = SettingsFilePath(dir.Path());
  // The explicit length 3 keeps the NUL and the b after it; built from the bare literal, the
  // string would end at "a". The 64-bit digits must stay text and not turn into a number. Keys
  // must differ, since the listing is compared with entries.size().
  const std::vector<StoredEntry> entries = {
      {"int.min", INT32_MIN},
      {"int.max", INT32_MAX},
      {"int.neg", -1},
      {"float.fraction", 0.1f},
      {"float.tiny", std::numeric_limits<float>::denorm_min()},
      {"float.-inf", -std::numeric_limits<float>::infinity()},
      {"text.empty", std::string()},
      {"text.chinese", std::string("曹操,3,12")},
      {"text.nul", std::string("a\0b", 3)},
      {"text.long64", std::string("9223372036854775807")},
  };
  {
    // The inner scope closes this store before the file is opened again, so the second round of
    // reads cannot be answered from its memory.
    auto store = SqliteSettingsStore::Open(file);
    for (const auto& e : entries) store->Put(e.key, e.value);
    for (const auto& e : entries) EXPECT_EQ(store->Find(e.key), e.value) << e.key;
  }
  auto store = SqliteSettingsStore::Open(file);
  for (const auto& e : entries) EXPECT_EQ(store->Find(e.key), e.value) << e.key << " after reopen";
  auto listed = store->List();
  ASSERT_EQ(listed.size(), entries.size());
  // Strictly less, so a key listed twice would fail as well as a wrong order.
  for (std::size_t i = 1; i < listed.size(); ++i)
    EXPECT_LT(listed[i - 1].key, listed[i].key) << "sorted by key";
}

TEST(SqliteSettingsStore, EmptyFileBecomesAFreshStore) {
  // What a crash right after creating the file leaves behind.
  TempDir dir;
  // SQLite accepts a zero-length file as a new, empty database, so this must not count as
  // corruption.
  WriteBytes(dir / "s.sqlite", "");
  auto store = SqliteSettingsStore::Open(dir / "s.sqlite");
  store->SetInt("GameLevel", 3);
  store.reset();
  EXPECT_EQ(SqliteSettingsStore::Open(dir / "s.sqlite")->GetInt("GameLevel"), 3);
}

TEST(SqliteSettingsStore, NanFloatSurvives) {
  // SQLite keeps a NaN as NULL; it must still read back as a float.
  TempDir dir;
  auto store = SqliteSettingsStore::Open(dir / "s.sqlite");
  store->SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  // The default is an ordinary number, so a value read as missing or as another kind would fail
  // here.
  EXPECT_TRUE(std::isnan(store->GetFloat("f", 1.0f)));
}

TEST(SqliteSettingsStore, ReadOfAnotherKindGivesTheDefault) {
  TempDir dir;
  auto store = SqliteSettingsStore::Open(dir / "s.sqlite");
  store->SetInt("HeroAO1001", 1);
  // Kinds are not converted into one another: a stored int read as float gives the default 2.5,
  // not 1.0.
  EXPECT_EQ(store->GetFloat("HeroAO1001", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("HeroAO1001", "none"), "none");
  EXPECT_EQ(store->GetInt("HeroAO1001", 7), 1);
  store->SetString("HeroAO1001", "1");  // a later write of another kind replaces kind and value
  // The text "1" is not parsed as a number, so the int read falls back to 7.
  EXPECT_EQ(store->GetInt("HeroAO1001", 7), 7);
  EXPECT_EQ(store->GetString("HeroAO1001"), "1");
  EXPECT_EQ(store->GetInt("missing", -4), -4);
}

TEST(SqliteSettingsStore, OutsideKeysAreStoredLiterally) {
  TempDir dir;
  const fs::path file = dir / "s.sqlite";
  // Quotes, SQL text, LIKE wildcards, a parameter marker, the empty key and an embedded NUL would
  // each go wrong if keys were pasted into SQL or matched as patterns. Every key stores its index
  // plus 100, so two keys that were mixed up would show as a wrong value.
  const std::vector<std::string> keys = {
      "广告武将位解锁_2",
      "MainPlotMapReward第一章",
      "'; DROP TABLE settings; --",
      "a' OR '1'='1",
      "%",
      "_",
      "?1",
      "",
      std::string("a\0b", 3),
      "a",
  };
  {
    auto store = SqliteSettingsStore::Open(file);
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int32_t>(i) + 100);
  }
  auto store = SqliteSettingsStore::Open(file);
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100);
  EXPECT_EQ(store->List().size(), keys.size());
  store->DeleteKey("a");
  EXPECT_TRUE(store->HasKey(std::string("a\0b", 3))) << "a key is not cut at a NUL byte";
  // Taken as a pattern, a% would match keys that are still stored, such as the one with the NUL.
  EXPECT_FALSE(store->HasKey("a%"));
}

TEST(SqliteSettingsStore, DeleteAndHas) {
  TempDir dir;
  const fs::path file = dir / "s.sqlite";
  auto store = SqliteSettingsStore::Open(file);
  store->SetInt("GuideStep_1", 1);
  store->SetString("MysteryCD", "1709294400");
  EXPECT_TRUE(store->HasKey("GuideStep_1"));
  store->DeleteKey("GuideStep_1");
  // Deleting a key that does not exist is allowed and leaves the others alone.
  store->DeleteKey("never there");
  EXPECT_FALSE(store->HasKey("GuideStep_1"));
  EXPECT_TRUE(store->HasKey("MysteryCD"));
  store->DeleteAll();
  EXPECT_TRUE(store->List().empty());
  store.reset();
  EXPECT_TRUE(SqliteSettingsStore::Open(file)->List().empty()) << "the wipe is stored too";
}

TEST(SqliteSettingsStore, WriteSurvivesAKilledProcess) {
  TempDir dir;
  const fs::path file = dir / "s.sqlite";
  // Creates the file and closes it before the fork, because a SQLite connection must not be
  // carried into a child process. The child opens its own.
  SqliteSettingsStore::Open(file).reset();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = SqliteSettingsStore::Open(file);
    store->SetInt("GameLevel", 42);
    store.release();  // no close, no checkpoint: as if the process died here
    // Unlike exit or a return, _exit runs no destructors or exit handlers, so nothing gets a late
    // chance to write, and the child does not go on to run the remaining tests.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child that failed would also leave GameLevel unset, so its exit status is checked before the
  // stored value.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(SqliteSettingsStore::Open(file)->GetInt("GameLevel", 0), 42);
}

TEST(SqliteSettingsStore, BadFileIsReportedAndMovedAsideIntact) {
  // Each make function leaves an unusable file at the given path; the loop below then puts them
  // all through the same checks.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { WriteBytes(f, std::string(4096, 'x') + "not a database"); }},
      {"short garbage", [](const fs::path& f) { WriteBytes(f, "hello"); }},
      {"another program's database",
       [](const fs::path& f) { RawExec(f, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
      {"newer schema",
       [](const fs::path& f) {
         // The temporary store is destroyed at the end of this statement, so it is closed before
         // RawExec changes the version.
         SqliteSettingsStore::Open(f)->SetInt("GameLevel", 9);
         RawExec(f, "PRAGMA user_version=7");
       }},
      {"damaged pages",
       [](const fs::path& f) {
         {
           // 400 values of 200 bytes come to 80000 bytes, well over the three 4096-byte blocks
           // needed below. The scope closes the store before the file's bytes are read.
           auto s = SqliteSettingsStore::Open(f);
           for (int i = 0; i < 400; ++i) s->SetString("key" + std::to_string(i), std::string(200, 'v'));
         }
         std::string bytes = ReadBytes(f);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Overwrites bytes 4196 to 12287. The first 4096, which hold the SQLite header, stay
         // intact, so the file still looks like a database and the damage lies deeper.
         for (std::size_t i = 4096 + 100; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
         WriteBytes(f, bytes);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = SettingsFilePath(dir.Path());
    c.make(file);
    // SQLite looks for a log under this name next to the database, so it has to move along with
    // the bad file; left behind, it would sit beside the new one.
    WriteBytes(fs::path(file.string() + "-wal"), "stale wal");
    const std::string original = ReadBytes(file);

    try {
      SqliteSettingsStore::Open(file);
      ADD_FAILURE() << "opened a bad file";
    } catch (const StoreCorruptError& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(file), original) << "plain Open touches nothing";

    // The clock counts in milliseconds. Fixing it makes the timestamp in the moved file's name
    // predictable.
    FixedWallClock clock(kMarch1Noon * 1000);
    LogCapture log;
    std::optional<fs::path> moved;
    auto store = SqliteSettingsStore::OpenOrRecover(file, &clock, StoreDurability::ProcessCrash, &moved);
    const fs::path expected = dir / "settings.sqlite.corrupt-20240301T120000Z";
    ASSERT_EQ(moved, expected);
    EXPECT_EQ(ReadBytes(expected), original) << "the player's file is kept byte for byte";
    EXPECT_EQ(ReadBytes(expected.string() + "-wal"), "stale wal");
    EXPECT_TRUE(log.Contains(LogLevel::Error, expected.string()));
    EXPECT_TRUE(store->List().empty());
    store->SetInt("GameLevel", 1);
    EXPECT_EQ(store->GetInt("GameLevel"), 1);
  }
}

TEST(SqliteSettingsStore, MovingAsideNeverReplacesAnEarlierCopy) {
  TempDir dir;
  const fs::path file = dir / "settings.sqlite";
  // Both moves happen at the same fixed instant, so the timestamp alone cannot tell the copies
  // apart and the second needs a different name.
  FixedWallClock clock(kMarch1Noon * 1000);
  WriteBytes(file, "first bad");
  auto first = SqliteSettingsStore::MoveAside(file, clock);
  WriteBytes(file, "second bad");
  auto second = SqliteSettingsStore::MoveAside(file, clock);
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadBytes(first), "first bad");
  EXPECT_EQ(ReadBytes(second), "second bad");
}

TEST(SqliteSettingsStore, UnopenablePathIsAnErrorButNotCorruption) {
  TempDir dir;
  const fs::path missingFolder = dir / "no/such/folder/settings.sqlite";
  // EXPECT_THROW also accepts types derived from StoreError, so the inner catch is what singles
  // out a corruption report.
  EXPECT_THROW(
      {
        try {
          SqliteSettingsStore::OpenOrRecover(missingFolder);
        } catch (const StoreCorruptError&) {
          ADD_FAILURE() << "not corruption";
        }
      },
      StoreError);
  // A folder in the file's place is not the player's data to move.
  const fs::path folder = dir / "settings.sqlite";
  fs::create_directory(folder);
  EXPECT_THROW(SqliteSettingsStore::OpenOrRecover(folder), StoreError);
  EXPECT_TRUE(fs::is_directory(folder));
  // The folder is still the single entry, so no moved copy and no new database was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(SqliteSettingsStore, HandEditedRowReadsAsDefault) {
  TempDir dir;
  const fs::path file = dir / "s.sqlite";
  SqliteSettingsStore::Open(file)->SetInt("ok", 1);
  // 5000000000 is above the int32 maximum of 2147483647, and 9 is not a kind the store reads back.
  // Both rows read as the default and are left out of List(), while the good row "ok" stays.
  RawExec(file, "INSERT INTO settings(key, kind, value) VALUES('big', 0, 5000000000), ('odd', 9, 1)");
  auto store = SqliteSettingsStore::Open(file);
  LogCapture log;
  EXPECT_EQ(store->GetInt("big", -1), -1);
  EXPECT_EQ(store->GetInt("odd", -1), -1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"big\""));
  EXPECT_EQ(store->List().size(), 1u);
}

TEST(SqliteSettingsStore, NewFileIsPrivateToThePlayer) {
  TempDir dir;
  const fs::path file = dir / "s.sqlite";
  SqliteSettingsStore::Open(file)->SetInt("x", 1);
  // The mask keeps the read, write and execute bits of owner, group and others, so the comparison
  // demands exactly 0600; one extra bit for anyone fails it.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}
