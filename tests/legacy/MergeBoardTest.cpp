/*
 * Tests the board on which soldiers are dragged together, the gold its units bring in while idle,
 * and the panels for a new card and the recruit flip. A small Board helper supplies a random
 * source with a fixed seed and a callback that tallies credited gold. Units are placed by cell,
 * then dropped or ticked, and the tests compare the board and the tally afterwards. The gold goes
 * through a label first: it is shown while rising and reaches the callback when the rise ends, or
 * earlier if its unit is merged away.
 */
#include "legacy/merge/MergeBoard.h"

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "legacy/merge/MergeCards.h"

namespace siege::legacy {
namespace {

using T = OldHeroType;

// The callback captures this, so a Board must stay where it was built and not be copied or moved.
// The tally members are declared before the board and are therefore ready before the callback can
// run.
struct Board {
  engine::Random random{7};
  int credited = 0;
  std::vector<economy::MoneyMethods> reasons;
  MergeBoard board{[this](int gold, economy::MoneyMethods m) {
    credited += gold;
    reasons.push_back(m);
    return true;
  }};
  // Dereferences the result without a check, so the cell must be on the board and free. The
  // returned id is what Find and Drop expect.
  int Put(T type, int star, int cell) { return *board.AddAt(type, star, cell, random); }
};

// One drop. The dragged unit starts in cell 0 and the target, if there is one, in cell 5.
struct DropCase {
  const char* name;
  T draggedType;
  int draggedStar;
  std::optional<T> targetType;  // none: the target cell is free
  int targetStar;
  int dropCell;  // -1 outside the board; 0 is the dragged unit's own cell, 5 the target's
  DropResult expected;
  int draggedCellAfter;  // -1: gone
  // The star found in cell 5 after the drop, whoever stands there: on a swap it is the dragged
  // unit's star, on a merge the target's plus one, and on a return the target's own. Stars count
  // from 0, so LV3 is star 2.
  int starAtTargetAfter;
};

TEST(MergeBoardTest, DropRulesByTypeAndStar) {
  const DropCase cases[] = {
      {"twin merges one star up", T::type_zhanshi, 0, T::type_zhanshi, 0, 5, DropResult::Merged, -1, 1},
      {"twin at LV3 merges to LV4", T::type_fashi, 2, T::type_fashi, 2, 5, DropResult::Merged, -1, 3},
      {"farmers merge too", T::type_nongming, 0, T::type_nongming, 0, 5, DropResult::Merged, -1, 1},
      {"same type, other star swaps", T::type_qibing, 0, T::type_qibing, 1, 5, DropResult::Swapped, 5, 0},
      {"other type, same star swaps", T::type_zhanshi, 1, T::type_fashi, 1, 5, DropResult::Swapped, 5, 1},
      {"twins at the top star stay", T::type_zhanshi, MergeBoard::kMaxStar, T::type_zhanshi, MergeBoard::kMaxStar,
       5, DropResult::Returned, 0, MergeBoard::kMaxStar},
      {"free cell moves", T::type_gongjianshou, 0, std::nullopt, 0, 5, DropResult::Moved, 5, 0},
      {"outside the board goes home", T::type_zhanshi, 0, T::type_zhanshi, 0, -1, DropResult::Returned, 0, 0},
      {"past the last cell goes home", T::type_zhanshi, 0, T::type_zhanshi, 0, MergeBoard::kCells,
       DropResult::Returned, 0, 0},
      {"its own cell goes home", T::type_zhanshi, 0, T::type_zhanshi, 0, 0, DropResult::Returned, 0, 0},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    const int dragged = b.Put(c.draggedType, c.draggedStar, 0);
    if (c.targetType) b.Put(*c.targetType, c.targetStar, 5);
    EXPECT_EQ(b.board.Drop(dragged, c.dropCell), c.expected);
    const MergeUnit* after = b.board.Find(dragged);
    // The lookup is by id, not by cell. A merged unit is no longer found and reads as -1, while a
    // returned one is back in cell 0.
    EXPECT_EQ(after ? after->indexPos : -1, c.draggedCellAfter);
    ASSERT_NE(b.board.At(5), nullptr);
    EXPECT_EQ(b.board.At(5)->heroStarLevel, c.starAtTargetAfter);
    // A merge leaves one unit out of two; other drops keep the count, which is two with a target
    // and one without.
    EXPECT_EQ(b.board.Units().size(), c.expected == DropResult::Merged ? 1u : (c.targetType ? 2u : 1u));
  }
}

// Add takes the first free cell: with cell 0 occupied the new unit lands in cell 1. AddAt refuses
// a taken or negative cell, and once the board is full Add returns nothing instead of replacing a
// unit.
TEST(MergeBoardTest, AddFillsFreeCellsAndRefusesWhenFull) {
  Board b;
  b.Put(T::type_zhanshi, 0, 0);
  EXPECT_EQ(b.board.Find(*b.board.Add(T::type_fashi, 0, b.random))->indexPos, 1);
  EXPECT_FALSE(b.board.AddAt(T::type_fashi, 0, 1, b.random)) << "a taken cell";
  EXPECT_FALSE(b.board.AddAt(T::type_fashi, 0, -1, b.random));
  while (b.board.FreeCells() > 0) ASSERT_TRUE(b.board.Add(T::type_qibing, 0, b.random));
  EXPECT_FALSE(b.board.Add(T::type_qibing, 0, b.random));
}

// Gold every 5 s: the star level plus one, shown on the label for its 2 s
// rise and credited when the rise ends; a farmer earns nothing.
TEST(MergeBoardTest, GoldTickEveryFiveSecondsByStar) {
  Board b;
  b.Put(T::type_zhanshi, 0, 0);
  b.Put(T::type_fashi, 2, 1);
  b.Put(T::type_nongming, 3, 2);
  // First gains come within 1 s; each is credited 2 s later.
  for (int i = 0; i < 35; ++i) b.board.Tick(0.1f);  // 3.5 s
  // Star 0 earns 1 and star 2 earns 3; the farmer earns nothing in spite of its star 3. The first
  // gains start by 1 s and are credited by 3 s, while the second ones cannot come before 5 s, so
  // at 3.5 s exactly one round is in.
  EXPECT_EQ(b.credited, 1 + 3);
  EXPECT_EQ(b.board.At(2)->hub.shown, false);
  // Two more full periods: 4 each.
  for (int i = 0; i < 95; ++i) b.board.Tick(0.1f);  // 13 s
  // The third round starts by 11 s and is credited by 13 s; a fourth could not be credited before
  // 17 s. That makes three rounds of 4, or 12.
  EXPECT_EQ(b.credited, 3 * (1 + 3));
  for (economy::MoneyMethods m : b.reasons) EXPECT_EQ(m, economy::MoneyMethods::闲置挂机小兵产出);
  EXPECT_EQ(b.board.GoldEarned(), b.credited);
}

// Two gains overlap here. The 3 is half way up after one second, at a rise of 30, when the 4 joins
// it. Tick returns the gold whose rise ended in that step: 0, then 3, then 4. The label must stay
// visible after the 3, because the 4 is still rising, and it hides and resets once nothing is
// left.
TEST(MergeBoardTest, LabelShowsTheGainWhileItRises) {
  GoldLabel label;
  label.OnPlayAddGold(3);
  EXPECT_TRUE(label.shown);
  EXPECT_EQ(label.txt_gold, "+3");
  EXPECT_EQ(label.Tick(1.0f), 0);
  EXPECT_FLOAT_EQ(label.rise, 30.0f);
  label.OnPlayAddGold(4);  // a second gain restarts the text and rises on its own
  EXPECT_EQ(label.txt_gold, "+4");
  EXPECT_EQ(label.Tick(1.0f), 3);
  EXPECT_TRUE(label.shown);
  EXPECT_EQ(label.Tick(1.0f), 4);
  EXPECT_FALSE(label.shown);
  EXPECT_FLOAT_EQ(label.rise, 0.0f);
}

// Star 1 earns 2, so both units have 2 on show and nothing credited yet. The merge removes the
// dragged unit and pays out its 2 at once; the surviving unit's 2 is still pending, which is why
// the total is 2 and not 4.
TEST(MergeBoardTest, AMergedUnitsShownGoldIsNotLost) {
  Board b;
  const int a = b.Put(T::type_zhanshi, 1, 0);
  b.Put(T::type_zhanshi, 1, 1);
  b.board.Tick(1.0f);  // both show +2, not credited yet
  ASSERT_EQ(b.credited, 0);
  ASSERT_EQ(b.board.Drop(a, 1), DropResult::Merged);
  EXPECT_EQ(b.credited, 2);
}

TEST(MergeBoardTest, TheGoldKeyWorksInDebugBuildsOnly) {
  Board b;
  b.Put(T::type_zhanshi, 0, 0);
  b.board.Tick(0.0f);
  // The pending gold may already be above zero, so the test measures the difference the key makes,
  // from 1 to 9, rather than an absolute amount.
  const int before = b.board.At(0)->hub.Pending();
  EXPECT_FALSE(b.board.OnDebugGoldKey(false, b.random));
  EXPECT_EQ(b.board.At(0)->hub.Pending(), before);
  EXPECT_TRUE(b.board.OnDebugGoldKey(true, b.random));
  const int gain = b.board.At(0)->hub.Pending() - before;
  EXPECT_GE(gain, 1);
  EXPECT_LE(gain, 9);
}

struct NewCardCase {
  const char* name;
  int index, gameLevel;
  bool isGameLevel;
  bool close, ads, closeAll;
  const char* log;
};

// The close button goes with Image_f and the ad button with Image_t, and each case shows just one
// of the pairs. The last case sets the level flag and still gets the ad unlock, because level 2
// takes precedence over it. Card indices start at 1 and pictures at 0, hence index - 1.
TEST(MergeCardsTest, NewCardShowsALevelFindOrAnAdUnlock) {
  const NewCardCase cases[] = {
      {"level find", 2, 5, true, false, true, true, NewCardState::kLevelFindLog},
      {"ad unlock", 3, 5, false, true, false, true, NewCardState::kAdUnlockLog},
      {"level 2 is an ad unlock without close-all", 1, 2, true, true, false, false, NewCardState::kAdUnlockLog},
  };
  for (const NewCardCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewCardState s;
    s.OnSetCard(c.index, c.isGameLevel, c.gameLevel);
    EXPECT_EQ(s.btn_close, c.close);
    EXPECT_EQ(s.Image_f, c.close);
    EXPECT_EQ(s.btn_ads, c.ads);
    EXPECT_EQ(s.Image_t, c.ads);
    EXPECT_EQ(s.btn_closeall, c.closeAll);
    EXPECT_EQ(s.log, c.log);
    EXPECT_EQ(s.picture, c.index - 1);
  }
  NewCardState s;
  s.OnSetCard(3, false, 5);
  EXPECT_EQ(s.name, "骑兵");
  EXPECT_EQ(s.desc, "骁勇善战，金戈铁骑");
  // Only the hero type follows an index without a picture. Name and picture keep the values of
  // card 3, so type and texts no longer describe the same card.
  s.OnSetCard(7, false, 5);  // no picture for 7: the texts stay
  EXPECT_EQ(s.name, "骑兵");
  EXPECT_EQ(s.picture, 2);
  EXPECT_EQ(s.herotype, 7);
  EXPECT_TRUE(NewCardState::CloseSendsGuideEvent(2));
  EXPECT_FALSE(NewCardState::CloseSendsGuideEvent(3));
}

// The 0.3 s are shared among the gaps between frames: two frames have one gap of 0.3 and four have
// three of 0.1. A single frame has no gap and falls back to 0.3. With two frames, frame 0 shows
// until 0.3 s and frame 1 until 0.6 s; after that, or with no frames at all, there is nothing to
// show.
TEST(MergeCardsTest, RecruitFlipFrameTimes) {
  EXPECT_FLOAT_EQ(ZhaoMuFlip::FrameSeconds(2), 0.3f);
  EXPECT_FLOAT_EQ(ZhaoMuFlip::FrameSeconds(4), 0.1f);
  EXPECT_FLOAT_EQ(ZhaoMuFlip::FrameSeconds(1), 0.3f) << "one frame divides by nothing";
  EXPECT_EQ(ZhaoMuFlip::FrameAt(2, 0.29f), 0);
  EXPECT_EQ(ZhaoMuFlip::FrameAt(2, 0.31f), 1);
  EXPECT_EQ(ZhaoMuFlip::FrameAt(2, 0.61f), std::nullopt);
  EXPECT_EQ(ZhaoMuFlip::FrameAt(0, 0.0f), std::nullopt);
}

}  // namespace
}  // namespace siege::legacy
