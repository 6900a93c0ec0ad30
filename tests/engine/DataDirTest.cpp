/*
 * Checks how the data folder is picked from an explicit override, XDG_DATA_HOME and HOME, and that
 * resolving it also creates it. Each case sets both variables itself, so the result does not
 * depend on the environment the tests run in.
 */
#include <gtest/gtest.h>

#include "engine/DataDir.h"
#include "engine/TempDir.h"

using namespace siege::engine;
using siege::engine::testing::ScopedEnv;
using siege::engine::testing::TempDir;
using siege::engine::testing::WriteBytes;
namespace fs = std::filesystem;

TEST(DataDir, ChoosesOverrideThenXdgThenHome) {
  TempDir dir;
  const std::string xdg = (dir / "xdg").string();
  const std::string home = (dir / "home").string();
  struct Case {
    const char* name;
    std::optional<fs::path> override;
    std::optional<std::string> xdg;
    fs::path expected;
  };
  const Case cases[] = {
      {"override wins", dir / "custom/deep", xdg, dir / "custom/deep"},
      {"xdg", std::nullopt, xdg, dir / "xdg/siege-lines"},
      {"home when xdg unset", std::nullopt, std::nullopt, dir / "home/.local/share/siege-lines"},
      {"home when xdg empty", std::nullopt, std::string(), dir / "home/.local/share/siege-lines"},
      {"relative xdg is ignored", std::nullopt, std::string("relative/data"),
       dir / "home/.local/share/siege-lines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv envXdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv envHome("HOME", home);
    EXPECT_EQ(ResolveDataDir(c.override), c.expected);
    // The override case names two levels, custom/deep, in a fresh temp folder, so missing parents
    // must be created as well.
    EXPECT_TRUE(fs::is_directory(c.expected)) << "created";
  }
  EXPECT_EQ(SettingsFilePath(dir.Path()), dir / "settings.sqlite");
}

TEST(DataDir, FolderThatCannotBeMadeIsAnError) {
  TempDir dir;
  WriteBytes(dir / "file", "x");
  try {
    // A regular file already holds this name, so no folder can be made; the error must carry the
    // path.
    ResolveDataDir(dir / "file");
    FAIL() << "a file is no folder";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((dir / "file").string()), std::string::npos);
  }
  // With no override and neither variable set there is nothing to build a path from.
  ScopedEnv envXdg("XDG_DATA_HOME", std::nullopt);
  ScopedEnv envHome("HOME", std::nullopt);
  EXPECT_THROW(ResolveDataDir(), std::runtime_error);
}
