/*
 * Gives tests an editable copy of the CSV tables and a repeatable setup for code that reads the
 * expedition configuration. TableFolder owns its directory from construction to destruction, and
 * its file methods work inside that directory's tables folder. ConfigTest is an independent base
 * fixture that swaps in its own random source.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "battle/data/ExpeditionConfig.h"
#include "engine/AssetLocator.h"
#include "engine/Random.h"
#include "engine/Services.h"

namespace siege::battle::testing {

// A path built from char8_t text is read as UTF-8 on every platform, which keeps non-ASCII table
// names intact.
inline std::filesystem::path U8(const std::string& s) {
  return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

inline std::filesystem::path ShippedTables() {
  return std::filesystem::path(SIEGE_SOURCE_DIR) / "assets" / "tables";
}

// A copy of the shipped assets in a temp folder (tables under tables/), whose
// tables a test may replace; removed with the fixture.
class TableFolder {
 public:
  TableFolder() {
    // The process id separates test processes running side by side, the counter separates folders
    // within one process: with id 4321 the names end in 4321_1, then 4321_2.
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("siege_tables_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    // Process ids get reused, so a folder left by a run that ended early could have the same name.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "tables");
    for (const auto& entry : std::filesystem::directory_iterator(ShippedTables())) {
      if (entry.path().extension() == ".csv")
        std::filesystem::copy_file(entry.path(), Tables() / entry.path().filename());
    }
  }
  ~TableFolder() { std::filesystem::remove_all(root_); }
  // A copy would share the directory, and the first destructor to run would delete it for both.
  TableFolder(const TableFolder&) = delete;
  TableFolder& operator=(const TableFolder&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Tables() const { return root_ / "tables"; }

  void Write(const std::string& file, const std::string& text) const {
    // Binary mode here and in Read keeps line endings exactly as given.
    std::ofstream out(Tables() / U8(file), std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::string Read(const std::string& file) const {
    std::ifstream in(Tables() / U8(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Remove(const std::string& file) const { std::filesystem::remove(Tables() / U8(file)); }
  // Replaces the first occurrence of from in file.
  void Replace(const std::string& file, const std::string& from, const std::string& to) const {
    std::string text = Read(file);
    size_t at = text.find(from);
    // A failed ASSERT returns from Replace only: the file stays untouched and the calling test
    // runs on, marked as failed.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    Write(file, text);
  }

 private:
  std::filesystem::path root_;
};

// Services with a seeded random; resets the configuration around each test.
class ConfigTest : public ::testing::Test {
 protected:
  ConfigTest() : random_(1234), scoped_(MakeServices()) { ExpeditionConfig::ResetForTests(); }
  ~ConfigTest() override { ExpeditionConfig::ResetForTests(); }

  engine::Services MakeServices() {
    engine::Services s = engine::Services::Current();
    s.random = &random_;
    return s;
  }

  // Must stay declared before scoped_, whose initializer takes this member's address; members are
  // also destroyed in reverse, so scoped_ goes first.
  engine::Random random_;
  engine::ScopedServices scoped_;
};

}  // namespace siege::battle::testing
