/*
 * Checks how the plot and chapter records turn raw table cells into highlighted text, speakers
 * with their lines, and rewards. Most tests fill a RowMap, wrap it in a TableRow and read the
 * fields the constructor parsed; Highlight works directly on strings.
 */
#include <gtest/gtest.h>

#include "campaign/BranchPlotData.h"
#include "campaign/ChapterData.h"
#include "campaign/MainPlotData.h"

namespace siege::campaign {
namespace {

using core::RowMap;
using core::TableRow;

TEST(MainPlotDataTest, KeywordsFollowTheirPieces) {
  struct Case {
    const char* line;
    const char* keys;
    const char* shown;
  };
  // Keyword n goes after piece n, in place of the @ there. With 甲@乙 and A|B, B lands at the end;
  // with A alone, 乙 is followed by nothing. Without keywords the line comes back unchanged, @
  // included.
  for (const Case& c : {Case{"甲@乙@丙", "A|B", "甲<color=#FF3131>A</color>乙<color=#FF3131>B</color>丙"},
                        Case{"甲@乙", "A|B", "甲<color=#FF3131>A</color>乙<color=#FF3131>B</color>"},
                        Case{"甲@乙", "A", "甲<color=#FF3131>A</color>乙"}, Case{"甲@乙", "", "甲@乙"}}) {
    EXPECT_EQ(MainPlotData::Highlight(c.line, c.keys), c.shown) << c.line << " / " << c.keys;
  }
}

TEST(BranchPlotDataTest, CellsAreHeroAndLineOrEmpty) {
  RowMap row{{"ID", "3"}, {"name", "n"}, {"plot1", "张角|苍天已死"}, {"plot2", ""}};
  BranchPlotData plot{TableRow(row)};
  ASSERT_EQ(plot.plots.size(), 2u);
  EXPECT_EQ(plot.plots[0], "苍天已死");
  EXPECT_EQ(plot.plots[1], "");
  // An empty cell adds an empty line but no hero, so heroTypes can be shorter than plots and must
  // not be indexed by plots.size().
  ASSERT_EQ(plot.heroTypes.size(), 1u);
  EXPECT_EQ(plot.heroTypes[0], HeroType::张角);

  row["plot2"] = "302|来战|再战";  // a number names the hero too; the line keeps later bars
  BranchPlotData numbered{TableRow(row)};
  EXPECT_EQ(numbered.heroTypes[1], HeroType::吕布);
  EXPECT_EQ(numbered.plots[1], "来战|再战");

  // An unknown name, a cell without a bar and a number that is no hero are all refused, with the
  // column named.
  for (const char* bad : {"无名|台词", "没有分隔", "103|台词"}) {
    row["plot2"] = bad;
    try {
      BranchPlotData broken{TableRow(row)};
      ADD_FAILURE() << bad << " was accepted";
    } catch (const core::ConfigError& e) {
      EXPECT_EQ(e.Column(), "plot2") << bad;
    }
  }
}

TEST(ChapterDataTest, RewardCellIsAListOfRewards) {
  RowMap row{
      {"chapterid", "2"}, {"cost", "0"}, {"name", "讨伐董卓"}, {"reward", "1,2000|2,40"}, {"plot", "p"}};
  ChapterData chapter{TableRow(row)};
  ASSERT_EQ(chapter.reward.size(), 2u);
  EXPECT_EQ(chapter.reward[0].GetGold(), 2000);
  EXPECT_EQ(chapter.reward[1].GetDiamond(), 40);
  row["reward"] = "";
  ChapterData empty{TableRow(row)};
  // An empty cell gives one reward worth nothing, not an empty list.
  ASSERT_EQ(empty.reward.size(), 1u);
  EXPECT_EQ(empty.reward[0].GetGold(), 0);
}

}  // namespace
}  // namespace siege::campaign
