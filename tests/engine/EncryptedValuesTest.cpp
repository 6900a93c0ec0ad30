#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/EncryptedValues.h"
#include "engine/Log.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/TempDir.h"

using namespace siege::engine;
using siege::engine::testing::ReadBytes;
using siege::engine::testing::TempDir;
using siege::engine::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

InstallKey TestKey(unsigned char fill) {
  InstallKey k;
  k.fill(fill);
  return k;
}

}  // namespace

TEST(EncryptedValues, IntegersRoundTripAsSealedText) {
  MemorySettingsStore store;
  EncryptedValues secure(store, TestKey(1));
  for (int32_t v : {INT32_MIN, -1, 0, 1, 12345, INT32_MAX}) {
    secure.SetInt("GameLevel", v);
    EXPECT_EQ(secure.GetInt("GameLevel", 1), v);
  }
  ASSERT_TRUE(secure.HasKey("GameLevel"));
  EXPECT_FALSE(store.HasKey("GameLevel")) << "never under the plain key";
  const auto stored = store.Find(EncryptedValues::StoredKey("GameLevel"));
  ASSERT_TRUE(stored && std::holds_alternative<std::string>(*stored));
  const std::string first = std::get<std::string>(*stored);
  secure.SetInt("GameLevel", INT32_MAX);
  EXPECT_NE(store.GetString(EncryptedValues::StoredKey("GameLevel")), first) << "a fresh nonce per write";
  secure.DeleteKey("GameLevel");
  EXPECT_FALSE(secure.HasKey("GameLevel"));
}

TEST(EncryptedValues, MissingValueReadsDefaultQuietly) {
  MemorySettingsStore store;
  EncryptedValues secure(store, TestKey(1));
  LogCapture log;
  EXPECT_EQ(secure.GetInt("ContinuousVictory", 0), 0);
  EXPECT_EQ(secure.GetInt("BranchGameLevel", 1), 1);
  EXPECT_TRUE(log.Records().empty());
}

TEST(EncryptedValues, UnopenableValueReadsDefaultAndIsLogged) {
  struct Case {
    const char* name;
    std::function<void(MemorySettingsStore&)> spoil;
  };
  const std::string stored = EncryptedValues::StoredKey("GameLevel");
  const Case cases[] = {
      {"one character changed",
       [&](MemorySettingsStore& s) {
         std::string t = s.GetString(stored);
         t[10] = t[10] == 'A' ? 'B' : 'A';
         s.SetString(stored, t);
       }},
      {"cut short", [&](MemorySettingsStore& s) { s.SetString(stored, s.GetString(stored).substr(0, 20)); }},
      {"not base64", [&](MemorySettingsStore& s) { s.SetString(stored, "!!!!"); }},
      {"plain integer put there", [&](MemorySettingsStore& s) { s.SetInt(stored, 99); }},
      {"copied from another key",
       [&](MemorySettingsStore& s) {
         s.SetString(stored, s.GetString(EncryptedValues::StoredKey("BranchGameLevel")));
       }},
      {"sealed by another install",
       [&](MemorySettingsStore& s) {
         EncryptedValues other(s, TestKey(2));
         other.SetInt("GameLevel", 80);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySettingsStore store;
    EncryptedValues secure(store, TestKey(1));
    secure.SetInt("GameLevel", 30);
    secure.SetInt("BranchGameLevel", 70);
    c.spoil(store);
    LogCapture log;
    EXPECT_EQ(secure.GetInt("GameLevel", 1), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"GameLevel\""));
    EXPECT_EQ(secure.GetInt("BranchGameLevel", 1), 70) << "other values are unharmed";
  }
}

TEST(EncryptedValues, InstallKeyPersistsInAPrivateFile) {
  TempDir dir;
  const InstallKey key = LoadOrCreateInstallKey(dir.Path());
  const fs::path file = dir / kInstallKeyFileName;
  EXPECT_EQ(fs::file_size(file), 32u);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(LoadOrCreateInstallKey(dir.Path()), key);
  EXPECT_NE(key, InstallKey{});
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
      << "no temp file left";

  // The whole chain: a sealed value survives a restart of the game.
  {
    auto store = SqliteSettingsStore::Open(dir / "settings.sqlite");
    EncryptedValues(*store, LoadOrCreateInstallKey(dir.Path())).SetInt("GameLevel", 12);
  }
  auto store = SqliteSettingsStore::Open(dir / "settings.sqlite");
  EXPECT_EQ(EncryptedValues(*store, LoadOrCreateInstallKey(dir.Path())).GetInt("GameLevel", 1), 12);
}

TEST(EncryptedValues, BadKeyFileIsMovedAsideNotOverwritten) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""}, {"one byte short", std::string(31, 'k')}, {"one byte long", std::string(33, 'k')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / kInstallKeyFileName;
    WriteBytes(file, c.bytes);
    LogCapture log;
    const InstallKey key = LoadOrCreateInstallKey(dir.Path());
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_EQ(ReadBytes(file.string() + ".bad-1"), c.bytes);
    EXPECT_EQ(fs::file_size(file), 32u);
    EXPECT_EQ(LoadOrCreateInstallKey(dir.Path()), key) << "the new key is the one kept";
  }
}

TEST(EncryptedValues, UnreadableKeyFileIsMovedAside) {
  TempDir dir;
  const fs::path file = dir / kInstallKeyFileName;
  fs::create_directory(file);  // reading it fails whatever the user's rights
  LogCapture log;
  LoadOrCreateInstallKey(dir.Path());
  EXPECT_TRUE(fs::is_directory(file.string() + ".bad-1"));
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "install key"));
}
