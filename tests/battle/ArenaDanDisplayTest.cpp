/*
 * Covers how a change of dan score is shown after an arena battle. Progress turns the scores
 * before and after into three bar fills within one dan's span, and SetDanProgress applies them to
 * the built display together with the names and badges of the reached dan and the next. The badge
 * is also set directly, dan by dan. A last test follows the opponent's dan-score cells into the
 * reward list, where a loss is cut to what the player has.
 */
#include <gtest/gtest.h>

#include "engine/InMemoryServices.h"

#include <filesystem>
#include <string>
#include <vector>

#include "battle/data/ExpeditionConfig.h"
#include "battle/result/ArenaGameOverDanDisplay.h"
#include "battle/result/ResultScreenWiring.h"
#include "battle/view/ArenaDanControl.h"
#include "economy/ArenaRewardItem.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace siege::battle {
namespace {

namespace fs = std::filesystem;
using Display = ArenaGameOverDanDisplay;

// Blue fills to the lower of the two scores. Green marks the new score of a gain and red the old
// score of a loss, so the visible rest beyond blue is the change. From 110 to 150 in a span of 100
// to 200, blue is 0.1 and green 0.5. From 150 to 130, blue is 0.3 and red 0.5.
TEST(ArenaDanBars, FillBetweenTheScoresInTheDansSpan) {
  struct Case {
    const char* name;
    int before, after;
    Display::Span span;
    // Set when the old score belonged to a lower dan: blue is then empty, as none of this dan's
    // bar was filled before.
    bool beforeLower;
    float blue, green, red;
    const char* text;
  };
  const Display::Span dan{100, 200, false}, top{3500, 99999, true}, flat{500, 500, false};
  // An unchanged score takes the path of a loss, with blue and red equal. Coming from the dan
  // above, 260 would give red (260 - 100) / 100 = 1.6, which is capped at 1.
  for (const Case& c : {
           Case{"gain from the dan below", 90, 120, dan, true, 0, 0.2f, 0, "20 / 100"},
           Case{"gain inside the dan", 110, 150, dan, false, 0.1f, 0.5f, 0, "50 / 100"},
           Case{"loss inside the dan", 150, 130, dan, false, 0.3f, 0, 0.5f, "30 / 100"},
           Case{"no change", 150, 150, dan, false, 0.5f, 0, 0.5f, "50 / 100"},
           Case{"loss from the dan above", 260, 190, dan, false, 0.9f, 0, 1, "90 / 100"},
           // The top dan has no next dan to fill towards: its bar is full.
           Case{"gain inside the top dan", 3600, 3650, top, false, 1, 1, 0, "3650"},
           Case{"loss inside the top dan", 3650, 3600, top, false, 1, 0, 1, "3600"},
           Case{"reaching the top dan", 3450, 3520, top, true, 0, 1, 0, "3520"},
           // Equal bounds: nothing to divide by, the dan is full once reached.
           Case{"equal bounds, no change", 500, 500, flat, false, 1, 0, 1, "0 / 0"},
           Case{"equal bounds, reached", 480, 500, flat, true, 0, 1, 0, "0 / 0"},
       }) {
    SCOPED_TRACE(c.name);
    const Display::Fills f = Display::Progress(c.before, c.after, c.span, c.beforeLower);
    EXPECT_FLOAT_EQ(f.blue, c.blue);
    EXPECT_FLOAT_EQ(f.green, c.green);
    EXPECT_FLOAT_EQ(f.red, c.red);
    EXPECT_EQ(Display::ScoreText(c.after, c.span), c.text);
  }
}

// The display and its badges over the shipped dan table.
class ArenaDanDisplayTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  // The services are a base class and the engine a member, so the services exist before the engine
  // and outlive it.
  ArenaDanDisplayTest() : InMemoryServices(2, fs::path(SIEGE_SOURCE_DIR) / "assets") {
    economy::PlayerAssetsManager::ResetForTests();
    ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");
    display = Display::Build(engine.CreateObject("Board"), {0, 0, 800, 180});
  }
  ~ArenaDanDisplayTest() override { economy::PlayerAssetsManager::ResetForTests(); }

  // Returns the first tier object that is switched on, or -1 when none is.
  static int Tier(const ArenaDanControl& badge) {
    for (int i = 0; i < ArenaDanControl::kTiers; ++i)
      if (badge.danObjs[static_cast<size_t>(i)]->ActiveSelf()) return i;
    return -1;
  }
  static int Stars(const ArenaDanControl& badge) {
    int n = 0;
    for (const engine::GameObject* s : badge.starObjs) n += s->ActiveSelf() ? 1 : 0;
    return n;
  }

  engine::Engine engine;
  // Points into the object built in the engine's scene, so the fixture does not delete it.
  Display* display = nullptr;
};

TEST_F(ArenaDanDisplayTest, NamesTheDanReachedAndTheNextOne) {
  struct Case {
    int before, after;
    const char* left;
    const char* right;
    int rightTier, rightStars;
    float blue, green, red;
    const char* text;
  };
  // The span's upper bound is the dan's last score, so the divisor is 99 and not 100: 130 gives 30
  // / 99, and 199 would fill the bar. The right side shows the dan after the one reached, which is
  // why 130 points put 青铜3 with three stars there.
  for (const Case& c : {
           // 青铜2 spans 100 to 199.
           Case{90, 130, "青铜2", "青铜3", 0, 3, 0, 30.f / 99, 0, "30 / 99"},
           Case{170, 150, "青铜2", "青铜3", 0, 3, 50.f / 99, 0, 70.f / 99, "50 / 99"},
           Case{640, 690, "白银2", "白银3", 1, 3, 40.f / 99, 90.f / 99, 0, "90 / 99"},
           // The strongest dan stands on both sides, its bar full.
           Case{3490, 3530, "最强王者", "最强王者", 7, 0, 0, 1, 0, "3530"},
           Case{4000, 4100, "最强王者", "最强王者", 7, 0, 1, 1, 0, "4100"},
       }) {
    SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
    // Both scores must be set before SetDanProgress, which works out names, badges and fills from
    // them in one go.
    display->beforeScore = c.before;
    display->score = c.after;
    display->SetDanProgress();
    EXPECT_EQ(display->text_DanNameLeft->text, c.left);
    EXPECT_EQ(display->text_DanNameRight->text, c.right);
    // One display serves all rows, so a tier or star left on from an earlier row would be found
    // here: the tiers rise from row to row, and Tier returns the lowest active one.
    EXPECT_EQ(Tier(*display->arenaDanControlRight), c.rightTier);
    EXPECT_EQ(Stars(*display->arenaDanControlRight), c.rightStars);
    EXPECT_FLOAT_EQ(display->image_Blue->fillAmount, c.blue);
    EXPECT_FLOAT_EQ(display->image_Green->fillAmount, c.green);
    EXPECT_FLOAT_EQ(display->image_Red->fillAmount, c.red);
    EXPECT_EQ(display->text_Score->text, c.text);
  }
}

TEST_F(ArenaDanDisplayTest, BadgeShowsTheTierAndOneStarPerStep) {
  struct Case {
    RankDan dan;
    int tier, stars;
    const char* emblem;
  };
  for (const Case& c : {Case{RankDan::青铜1, 0, 1, "青铜"}, Case{RankDan::白银2, 1, 2, "白银"},
                        Case{RankDan::王者5, 6, 5, "王者"}, Case{RankDan::最强王者, 7, 0, "最强王者"}}) {
    SCOPED_TRACE(RankDanName(c.dan));
    ArenaDanControl& badge = *display->arenaDanControlLeft;
    badge.SetDanEffect(c.dan);
    EXPECT_EQ(Tier(badge), c.tier);
    EXPECT_EQ(Stars(badge), c.stars);
    // The sprite is named after the tier without its step number, so 白银2 uses 白银.
    EXPECT_EQ(badge.image_Dan->sprite, c.emblem);
  }
}

TEST(ArenaDanScoreCells, TheOpponentsDanScoreJoinsTheRewards) {
  struct Case {
    const char* cells;
    int score;
    std::vector<int> added;  // dan-score amounts added
  };
  // Of the opponent's cells only those of type 4 are taken over, the others are ignored. A loss
  // stops at zero points: -5 with 3 points becomes -3, and with 0 points no cell is added at all.
  for (const Case& c : {Case{"4,30|5,10|1,200", 0, {30}}, Case{"4,-5|5,3|1,50", 100, {-5}},
                        Case{"4,-5|5,3|1,50", 3, {-3}}, Case{"4,-5|5,3|1,50", 0, {}},
                        Case{"5,3|1,50", 40, {}}}) {
    SCOPED_TRACE(std::string(c.cells) + " at " + std::to_string(c.score));
    std::vector<economy::ArenaRewardItem> rewards = economy::ArenaRewardItem::ParseList("1,300|2,5");
    ResultScreenWiring::AddDanScoreCells(rewards, economy::ArenaRewardItem::ParseList(c.cells), c.score);
    // Asserted before the loop below, which reads the entries behind the two original rewards and
    // would run past the end if they were missing.
    ASSERT_EQ(rewards.size(), 2 + c.added.size());
    for (size_t i = 0; i < c.added.size(); ++i) {
      EXPECT_EQ(rewards[2 + i].rewardType(), economy::BonusType::DanScore);
      EXPECT_EQ(rewards[2 + i].count(), c.added[i]);
    }
  }
}

}  // namespace
}  // namespace siege::battle
