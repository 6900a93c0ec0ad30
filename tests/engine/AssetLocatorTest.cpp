/*
 * Checks how the asset root is chosen, how relative names are resolved under it, and how text
 * files are read and validated as UTF-8. The tests build each situation from temporary folders and
 * a scoped SIEGE_ASSETS value. Failures are judged by their message, which has to name the path,
 * the variable or the byte offset at fault.
 */
#include <gtest/gtest.h>

#include "engine/AssetLocator.h"
#include "engine/TempDir.h"

using namespace siege::engine;
using siege::engine::testing::ScopedEnv;
using siege::engine::testing::TempDir;
using siege::engine::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Gives an empty string when f does not throw, so a later search for a path or offset in it finds
// nothing and the test fails.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(AssetLocator, OverrideThenEnvironment) {
  TempDir a, b;
  // The variable points at b while a is passed as the argument, so the first check proves that the
  // argument wins.
  ScopedEnv env("SIEGE_ASSETS", b.Path().string());
  EXPECT_EQ(AssetLocator::Discover(a.Path()).Root(), a.Path());
  EXPECT_EQ(AssetLocator::Discover().Root(), b.Path());
}

TEST(AssetLocator, ExplicitPlaceThatIsMissingIsNamed) {
  TempDir dir;
  const fs::path missing = dir / "nowhere";
  EXPECT_NE(ErrorOf([&] { AssetLocator::Discover(missing); }).find(missing.string()), std::string::npos);
  ScopedEnv env("SIEGE_ASSETS", missing.string());
  const std::string err = ErrorOf([&] { AssetLocator::Discover(); });
  EXPECT_NE(err.find(missing.string()), std::string::npos) << err;
  EXPECT_NE(err.find("SIEGE_ASSETS"), std::string::npos) << err;
}

TEST(AssetLocator, FindsAssetsInAParentOfTheExecutable) {
  // The test binary sits in build/<name>/tests/, below the checkout's assets.
  const std::string source = SIEGE_SOURCE_DIR, binary = SIEGE_BINARY_DIR;
  // rfind from position 0 is a prefix test. The added slash keeps a sibling such as
  // /src/siege-build from counting as inside /src/siege.
  if (binary.rfind(source + "/", 0) != 0) GTEST_SKIP() << "build folder outside the checkout";
  ScopedEnv env("SIEGE_ASSETS", std::nullopt);
  EXPECT_TRUE(fs::equivalent(AssetLocator::Discover().Root(), fs::path(source) / "assets"));
}

TEST(AssetLocator, ResolveStaysInsideTheRoot) {
  AssetLocator assets("/data/assets");
  EXPECT_EQ(assets.Resolve("tables/关卡表.csv"), fs::path("/data/assets/tables/关卡表.csv"));
  EXPECT_THROW(assets.Resolve("../secrets"), std::invalid_argument);
  // One ".." only cancels "tables"; the second climbs out of the root, so looking at the start of
  // the name is not enough.
  EXPECT_THROW(assets.Resolve("tables/../../x"), std::invalid_argument);
  // Joining an absolute path with operator/ drops the left side, so it has to be refused rather
  // than appended.
  EXPECT_THROW(assets.Resolve("/etc/passwd"), std::invalid_argument);
}

TEST(ReadTextFile, DropsByteOrderMarkOnly) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes, text;
  };
  const Case cases[] = {
      {"with mark", "\xEF\xBB\xBFid,名称\n1,曹操\n", "id,名称\n1,曹操\n"},
      {"without mark", "id,名称\n", "id,名称\n"},
      {"mark alone", "\xEF\xBB\xBF", ""},
      {"empty", "", ""},
      {"mark only at the start", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
  };
  for (const auto& c : cases) {
    WriteBytes(dir / "t.csv", c.bytes);
    EXPECT_EQ(ReadTextFile(dir / "t.csv"), c.text) << c.name;
  }
}

TEST(ReadTextFile, InvalidUtf8NamesFileAndOffset) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t offset;
  };
  // Offsets count from the first byte of the file, mark included, and point at the start of the
  // bad sequence. "After the mark" is 3 mark bytes plus "1,", giving 5; the last case is 10
  // digits, 3 bytes for 曹 and 8 letters, giving 21.
  const Case cases[] = {
      {"stray byte",
       "ab\xFF"
       "c",
       2},
      {"after the mark",
       "\xEF\xBB\xBF"
       "1,\x80",
       5},
      {"overlong slash", "x\xC0\xAF", 1},
      {"overlong three bytes", "\xE0\x80\xAF", 0},
      {"surrogate", "曹\xED\xA0\x80", 3},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"cut at the end", "名\xE7\xA7", 3},
      {"latin-1 text", "caf\xE9 au lait", 3},
      // Long ASCII runs are checked a word at a time: the bad byte inside a
      // word, just after one, and in the short tail.
      {"last byte of a word", "0123456\xFF" "89", 7},
      {"first byte after a word", "01234567\x80", 8},
      {"in the tail after two words", "0123456789abcdef" "xy\xC0", 18},
      {"after ASCII and Chinese", "0123456789曹abcdefgh\xED\xA0\x80", 21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "表.csv";
    WriteBytes(file, c.bytes);
    const std::string err = ErrorOf([&] { ReadTextFile(file); });
    EXPECT_NE(err.find(file.string()), std::string::npos) << err;
    EXPECT_NE(err.find("byte offset " + std::to_string(c.offset)), std::string::npos) << err;
  }
  WriteBytes(dir / "ok.csv",
             "\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF");  // four-byte forms at both ends of the range
  EXPECT_NO_THROW(ReadTextFile(dir / "ok.csv"));
}

TEST(ReadTextFile, UnreadablePathIsNamed) {
  TempDir dir;
  // The second path is a folder: it exists, so the error cannot rest on a missing file alone.
  for (const fs::path& p : {dir / "missing.csv", dir.Path()}) {
    const std::string err = ErrorOf([&] { ReadTextFile(p); });
    EXPECT_NE(err.find(p.string()), std::string::npos) << err;
  }
}
