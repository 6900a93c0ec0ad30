/*
 * Covers three layers: integers sealed into a settings store under an install key, the file that
 * holds that key, and the start-up logic that joins the two. The value tests use an in-memory
 * store and fixed keys, while the SecureProgress tests add a temp folder for the key file. Many
 * cases seal with one key and read with another or none, which must give the caller's default and
 * not a wrong number. When a start cannot open what is stored, writes are held in memory until
 * NoticeSeen decides whether they reach the store.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/EncryptedValues.h"
#include "engine/Log.h"
#include "engine/SecureProgress.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/TempDir.h"

using namespace siege::engine;
using siege::engine::testing::ReadBytes;
using siege::engine::testing::TempDir;
using siege::engine::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Repeats one byte through the whole key, so TestKey(1) and TestKey(2) differ from each other yet
// stay the same on every run.
InstallKey TestKey(unsigned char fill) {
  InstallKey k;
  k.fill(fill);
  return k;
}

// Puts down the bare key bytes with no header, the form ReadInstallKey accepts as a whole key.
void WriteKey(const fs::path& dir, const InstallKey& key) {
  WriteBytes(dir / kInstallKeyFileName, std::string(key.begin(), key.end()));
}

// What lies at the key's name: its bytes, or a mark for a folder or a link.
std::string KeyFileState(const fs::path& dir) {
  const fs::path file = dir / kInstallKeyFileName;
  // symlink_status does not follow links. Plain status would report a broken link as not found,
  // and the tests could not tell it from a missing key.
  const fs::file_status st = fs::symlink_status(file);
  if (st.type() == fs::file_type::not_found) return "(none)";
  if (st.type() == fs::file_type::directory) return "(folder)";
  if (st.type() == fs::file_type::symlink) return "(link)";
  return ReadBytes(file);
}

}  // namespace

TEST(EncryptedValues, IntegersRoundTripAsSealedText) {
  MemorySettingsStore store;
  EncryptedValues secure(store, TestKey(1));
  // Both ends of the int32_t range are included, so a lost sign or a narrowed value would show.
  for (int32_t v : {INT32_MIN, -1, 0, 1, 12345, INT32_MAX}) {
    secure.SetInt("GameLevel", v);
    EXPECT_EQ(secure.GetInt("GameLevel", 1), v);
  }
  ASSERT_TRUE(secure.HasKey("GameLevel"));
  EXPECT_FALSE(store.HasKey("GameLevel")) << "never under the plain key";
  const auto stored = store.Find(EncryptedValues::StoredKey("GameLevel"));
  ASSERT_TRUE(stored && std::holds_alternative<std::string>(*stored));
  // The loop ended on INT32_MAX and the next write stores INT32_MAX again, so a difference in the
  // text comes from the sealing and not from the number.
  const std::string first = std::get<std::string>(*stored);
  secure.SetInt("GameLevel", INT32_MAX);
  EXPECT_NE(store.GetString(EncryptedValues::StoredKey("GameLevel")), first) << "a fresh nonce per write";
  secure.DeleteKey("GameLevel");
  EXPECT_FALSE(secure.HasKey("GameLevel"));
}

TEST(EncryptedValues, MissingValueReadsDefaultQuietly) {
  MemorySettingsStore store;
  EncryptedValues secure(store, TestKey(1));
  // A value that was never written is normal, as on a first start, so it must leave no log record.
  // One that is present but does not open is an error, which the next test checks.
  LogCapture log;
  EXPECT_EQ(secure.GetInt("ContinuousVictory", 0), 0);
  EXPECT_EQ(secure.GetInt("BranchGameLevel", 1), 1);
  EXPECT_TRUE(log.Records().empty());
}

TEST(EncryptedValues, UnopenableValueReadsDefaultAndIsLogged) {
  struct Case {
    const char* name;
    // Alters the store directly, behind the back of the EncryptedValues that will read it.
    std::function<void(MemorySettingsStore&)> spoil;
  };
  const std::string stored = EncryptedValues::StoredKey("GameLevel");
  const Case cases[] = {
      {"one character changed",
       [&](MemorySettingsStore& s) {
         std::string t = s.GetString(stored);
         // The swap always changes the character and keeps it within the base64 alphabet, so the
         // text still decodes and only the sealed bytes are wrong.
         t[10] = t[10] == 'A' ? 'B' : 'A';
         s.SetString(stored, t);
       }},
      {"cut short", [&](MemorySettingsStore& s) { s.SetString(stored, s.GetString(stored).substr(0, 20)); }},
      {"not base64", [&](MemorySettingsStore& s) { s.SetString(stored, "!!!!"); }},
      {"plain integer put there", [&](MemorySettingsStore& s) { s.SetInt(stored, 99); }},
      {"copied from another key",
       [&](MemorySettingsStore& s) {
         // This text is intact and sealed by the right key. It is refused only if sealing also
         // binds a value to the name it was written under.
         s.SetString(stored, s.GetString(EncryptedValues::StoredKey("BranchGameLevel")));
       }},
      {"sealed by another install",
       [&](MemorySettingsStore& s) {
         // StoredKey takes no install key, so the second install writes to the same row and
         // replaces the sealed 30 with a well-formed 80 that key 1 cannot open.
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
    // Capturing starts after the spoiling, so the error found below comes from the read.
    LogCapture log;
    // The default 1 differs from 30, 70, 80 and 99, so a value leaking from any of the cases would
    // be noticed.
    EXPECT_EQ(secure.GetInt("GameLevel", 1), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"GameLevel\""));
    EXPECT_EQ(secure.GetInt("BranchGameLevel", 1), 70) << "other values are unharmed";
  }
}

TEST(EncryptedValues, InstallKeyPersistsInAPrivateFile) {
  TempDir dir;
  EXPECT_EQ(ReadInstallKey(dir.Path()).state, InstallKeyState::Missing);
  const InstallKey key = CreateInstallKey(dir.Path());
  const fs::path file = dir / kInstallKeyFileName;
  EXPECT_EQ(fs::file_size(file), 32u);
  // The mask drops the set-id and sticky bits; what is left must be exactly read and write for the
  // owner, mode 0600.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  const InstallKeyFile read = ReadInstallKey(dir.Path());
  EXPECT_EQ(read.state, InstallKeyState::Read);
  EXPECT_EQ(read.key, key);
  EXPECT_EQ(CreateInstallKey(dir.Path()), key) << "an existing key is read, never overwritten";
  EXPECT_NE(key, InstallKey{});
  // Counts the folder's entries: the key file alone gives 1, and a leftover temp file would make
  // it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
      << "no temp file left";
}

TEST(EncryptedValues, KeyFileStatesAreToldApart) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    // Damaged means the content was read but is not 32 bytes long; Unreadable means something lies
    // there that cannot be read. The two must not be mixed up, because a damaged key may be
    // replaced and an unreadable one may not.
    InstallKeyState state;
  };
  const Case cases[] = {
      {"empty", [](const fs::path& f) { WriteBytes(f, ""); }, InstallKeyState::Damaged},
      {"one byte short", [](const fs::path& f) { WriteBytes(f, std::string(31, 'k')); },
       InstallKeyState::Damaged},
      {"one byte long", [](const fs::path& f) { WriteBytes(f, std::string(33, 'k')); },
       InstallKeyState::Damaged},
      // Reading fails whatever the user's rights, as EACCES or EIO would.
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, InstallKeyState::Unreadable},
      {"a broken link", [](const fs::path& f) { fs::create_symlink(f.string() + ".gone", f); },
       InstallKeyState::Unreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.make(dir / kInstallKeyFileName);
    const InstallKeyFile read = ReadInstallKey(dir.Path());
    EXPECT_EQ(read.state, c.state);
    // Each of these states must come with a reason in words.
    EXPECT_FALSE(read.why.empty());
  }
}

TEST(EncryptedValues, DamagedKeyIsMovedAsideNotOverwritten) {
  TempDir dir;
  const fs::path file = dir / kInstallKeyFileName;
  WriteBytes(file, std::string(31, 'k'));
  LogCapture log;
  const InstallKey key = ReplaceDamagedInstallKey(dir.Path());
  EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
  // The old 31 bytes live on under the .bad-1 name, while the original name now holds the new key.
  EXPECT_EQ(ReadBytes(file.string() + ".bad-1"), std::string(31, 'k'));
  EXPECT_EQ(ReadInstallKey(dir.Path()).key, key);
}

TEST(EncryptedValues, HeldWritesStayInMemoryUntilReleased) {
  MemorySettingsStore store;
  // The temporary object seals 70 with key 1 straight into the store, which leaves exactly one row
  // for the held object to find.
  EncryptedValues(store, TestKey(1)).SetInt("BranchGameLevel", 70);
  const auto before = store.List();
  // Without a key no row can be opened, so the one sealed row is reported by its plain name.
  auto secure = EncryptedValues::Holding(store, std::nullopt);
  EXPECT_EQ(secure->Unopenable(), std::vector<std::string>{"BranchGameLevel"});
  secure->SetInt("GameLevel", 9);
  // A delete is held back just like a write, so neither may change the row count checked below.
  secure->DeleteKey("ContinuousVictory");
  EXPECT_EQ(secure->GetInt("GameLevel", 1), 9);
  EXPECT_EQ(secure->GetInt("BranchGameLevel", 1), 1) << "no key: the default";
  EXPECT_EQ(store.List().size(), before.size());
  EXPECT_EQ(store.GetString(EncryptedValues::StoredKey("BranchGameLevel")),
            std::get<std::string>(before.front().value));

  // Releasing with key 2 seals the held 9 into the store and removes the row sealed by key 1,
  // since key 2 can never open it.
  EXPECT_EQ(secure->Release(TestKey(2)), 1u);
  EXPECT_FALSE(secure->IsHolding());
  EXPECT_FALSE(store.HasKey(EncryptedValues::StoredKey("BranchGameLevel"))) << "never to open here";
  // A new reader knows nothing of the held values, so 9 must come from the store.
  EXPECT_EQ(EncryptedValues(store, TestKey(2)).GetInt("GameLevel", 1), 9);
  // Once released, the same object writes through at once; no second release is needed for 10 to
  // arrive.
  secure->SetInt("GameLevel", 10);
  EXPECT_EQ(EncryptedValues(store, TestKey(2)).GetInt("GameLevel", 1), 10);
}

TEST(SecureProgress, FirstStartMakesTheKeyAndTheProgressSurvivesARestart) {
  TempDir dir;
  {
    // The inner block closes the first store before the second one opens, so the 12 read later
    // comes from disk. The store is declared before the progress that refers to it and so outlives
    // it.
    auto store = SqliteSettingsStore::Open(dir / "settings.sqlite");
    SecureProgress progress(*store, dir.Path());
    EXPECT_EQ(progress.Problem(), SecureProblem::None);
    EXPECT_TRUE(progress.Saves());
    EXPECT_EQ(fs::file_size(dir / kInstallKeyFileName), 32u);
    progress.Values().SetInt("GameLevel", 12);
  }
  auto store = SqliteSettingsStore::Open(dir / "settings.sqlite");
  SecureProgress progress(*store, dir.Path());
  EXPECT_EQ(progress.Problem(), SecureProblem::None);
  EXPECT_EQ(progress.Values().GetInt("GameLevel", 1), 12);
}

// A start whose progress cannot be opened leaves the key file and the sealed
// rows alone until the player has been told; then a lost key is replaced, a
// key that cannot be read now never is, and the next start is clean.
TEST(SecureProgress, AStartThatCannotOpenTheProgressTouchesNothingUntilTheNoticeIsSeen) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& dir)> makeKey;
    SecureProblem problem;
    bool savesAfterNotice;
    // Runs between the start and NoticeSeen, to change the folder while the notice is still open;
    // left empty, the step is skipped.
    std::function<void(const fs::path& dir)> beforeNotice = {};
    int32_t branchAfter = 1;  // BranchGameLevel, sealed as 70 by key 1
  };
  const Case cases[] = {
      {"key missing", [](const fs::path&) {}, SecureProblem::KeyMissing, true},
      {"key damaged", [](const fs::path& d) { WriteBytes(d / kInstallKeyFileName, "short"); },
       SecureProblem::KeyDamaged, true},
      {"key of another install", [](const fs::path& d) { WriteKey(d, TestKey(2)); },
       SecureProblem::ValuesDoNotOpen, true},
      {"key put back before the notice is closed", [](const fs::path&) {}, SecureProblem::KeyMissing, true,
       [](const fs::path& d) { WriteKey(d, TestKey(1)); }, 70},
      {"key is a folder", [](const fs::path& d) { fs::create_directory(d / kInstallKeyFileName); },
       SecureProblem::KeyUnreadable, false},
      {"key is a broken link",
       [](const fs::path& d) { fs::create_symlink(d / "elsewhere", d / kInstallKeyFileName); },
       SecureProblem::KeyUnreadable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    MemorySettingsStore store;
    {
      // Stands for earlier play: both values are sealed by key 1, whatever key the case then
      // leaves in the folder.
      EncryptedValues old(store, TestKey(1));
      old.SetInt("GameLevel", 30);
      old.SetInt("BranchGameLevel", 70);
    }
    c.makeKey(dir.Path());
    // Both snapshots are taken after the case has set up its key, so they show what the start
    // finds.
    const std::string keyBefore = KeyFileState(dir.Path());
    const auto rowsBefore = store.List();
    // Compares the sealed text and not the numbers. Each sealing uses a fresh nonce, so even a row
    // sealed again with the same number counts as touched.
    auto same = [&](const std::vector<StoredEntry>& rows) {
      if (rows.size() != rowsBefore.size()) return false;
      for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key != rowsBefore[i].key || rows[i].value != rowsBefore[i].value) return false;
      return true;
    };

    LogCapture log;
    SecureProgress progress(store, dir.Path());
    EXPECT_EQ(progress.Problem(), c.problem);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "install key") || log.Contains(LogLevel::Error, "do not open"));
    EXPECT_FALSE(progress.Saves());
    progress.Values().SetInt("GameLevel", 9);  // a battle won meanwhile
    EXPECT_EQ(progress.Values().GetInt("GameLevel", 1), 9);
    EXPECT_EQ(KeyFileState(dir.Path()), keyBefore);
    EXPECT_TRUE(same(store.List())) << "the sealed rows are kept";

    // When key 1 comes back here, the start has already reported it missing. NoticeSeen has to
    // look at the folder again and use that key, or the 70 in BranchGameLevel would be lost.
    if (c.beforeNotice) c.beforeNotice(dir.Path());
    // The result tells whether progress is saved from now on; it is false for the folder and the
    // broken link.
    EXPECT_EQ(progress.NoticeSeen(), c.savesAfterNotice);
    if (!c.savesAfterNotice) {
      EXPECT_EQ(KeyFileState(dir.Path()), keyBefore) << "a key that cannot be read is never replaced";
      EXPECT_TRUE(same(store.List()));
      EXPECT_EQ(progress.Values().GetInt("GameLevel", 1), 9) << "the session plays on from memory";
      continue;
    }
    // A second object over the same store and folder plays the next start. It must read the held
    // 9, not the old 30, while BranchGameLevel gives 70 if key 1 came back and otherwise the
    // default 1.
    SecureProgress restart(store, dir.Path());
    EXPECT_EQ(restart.Problem(), SecureProblem::None) << "told once";
    EXPECT_EQ(restart.Values().GetInt("GameLevel", 1), 9);
    EXPECT_EQ(restart.Values().GetInt("BranchGameLevel", 1), c.branchAfter);
    if (c.problem == SecureProblem::KeyDamaged) {
      EXPECT_EQ(ReadBytes(dir.Path() / "install.key.bad-1"), "short") << "moved aside, not overwritten";
    }
  }
}

TEST(SecureProgress, DamagedKeyWithNothingSealedIsReplacedWithoutANotice) {
  TempDir dir;
  WriteBytes(dir / kInstallKeyFileName, "short");
  // With an empty store the bad key protects nothing, so it can be replaced at once and the player
  // has nothing to be told. Its bytes are still moved aside.
  MemorySettingsStore store;
  LogCapture log;
  SecureProgress progress(store, dir.Path());
  EXPECT_EQ(progress.Problem(), SecureProblem::None);
  EXPECT_TRUE(progress.Saves());
  EXPECT_EQ(ReadBytes(dir.Path() / "install.key.bad-1"), "short");
  EXPECT_EQ(fs::file_size(dir / kInstallKeyFileName), 32u);
}
