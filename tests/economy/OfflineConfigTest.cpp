/*
 * Checks how OfflineConfig finds the income rates for a level and how Validate reports faults in
 * the same table. Lookups are lenient: an unreadable rate or a missing table counts as 0. Validate
 * takes a root directory and returns the problems with their file line and column, so its test
 * writes its own table and does not use the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "economy/offline/OfflineConfig.h"
#include "tests/economy/EconomyFixture.h"

namespace siege::economy {
namespace {

constexpr const char* kHead =
    "id,stage_id,coin_speed,diamonds_speed\n编号,关卡,金币,钻石\nint,int[],int,int\n";

class OfflineConfigTest : public testing::EconomyTest {
 protected:
  OfflineConfigTest() { OfflineConfig::ResetForTests(); }
  ~OfflineConfigTest() override { OfflineConfig::ResetForTests(); }
};

TEST_F(OfflineConfigTest, TheFirstRowHoldingTheLevelElseTheLast) {
  WriteTable(OfflineConfig::TableName, std::string(kHead) +
                                           "1,\"1,10\",600,6\n"
                                           "2,\"5,20\",750,8\n"  // overlaps: the first row wins
                                           "3,\"21,30\",,abc\n");
  struct Case {
    int level, gold, diamonds;
  };
  // Level 10 is in the first two rows and takes the first; 11 is left to the second. The third
  // row's empty and non-numeric rates read as 0, and level 500, past the end, falls back to that
  // row.
  for (const Case& c :
       {Case{1, 600, 6}, Case{10, 600, 6}, Case{11, 750, 8}, Case{25, 0, 0}, Case{500, 0, 0}}) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(OfflineConfig::GetCoinSpeed(c.level), c.gold);
    EXPECT_EQ(OfflineConfig::GetDiamondSpeed(c.level), c.diamonds);
  }
}

TEST_F(OfflineConfigTest, AMissingTableGivesNoIncomeAndNoCrash) {
  std::filesystem::remove_all(
      engine::Services::Current().assets->Resolve(std::string("tables/") + OfflineConfig::TableName));
  std::filesystem::remove_all(engine::Services::Current().assets->Resolve(OfflineConfig::TableName));
  EXPECT_EQ(OfflineConfig::GetData(8), nullptr);
  EXPECT_EQ(OfflineConfig::GetCoinSpeed(8), 0);
}

TEST(OfflineConfigValidate, NamesGapsBadRangesAndNegativeRates) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "siege_offline_validate";
  std::filesystem::create_directories(root / "tables");
  auto check = [&](const std::string& rows) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Validate opens the file.
    std::ofstream(root / "tables" / std::filesystem::u8path(OfflineConfig::TableName), std::ios::trunc)
        << kHead << rows;
    std::string out;
    for (const core::Problem& p : OfflineConfig::Validate(root)) out += core::FormatProblem(p) + "\n";
    return out;
  };
  EXPECT_EQ(check("1,\"1,10\",600,6\n2,\"11,20\",750,8\n"), "");
  const std::string gap = check("1,\"1,10\",600,6\n2,\"12,20\",750,8\n");
  EXPECT_NE(gap.find("tables/挂机表.csv:5:stage_id: levels 11 to 11 are missing"), std::string::npos) << gap;
  const std::string bad = check("1,\"10,1\",600,6\n2,\"1,20\",-5,x\n");
  EXPECT_NE(bad.find(":4:stage_id: stage_id must be two levels"), std::string::npos) << bad;
  EXPECT_NE(bad.find(":5:coin_speed:"), std::string::npos) << bad;
  EXPECT_NE(bad.find(":5:diamonds_speed:"), std::string::npos) << bad;
  EXPECT_NE(check("").find("no rows"), std::string::npos);
  std::filesystem::remove_all(root);
  // With the directory gone the stream cannot create the file, so Validate finds no table.
  EXPECT_NE(check("").find("cannot be read"), std::string::npos);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace siege::economy
