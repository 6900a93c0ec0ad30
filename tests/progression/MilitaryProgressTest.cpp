/*
 * Checks the player-facing steps built on MilitaryManager: levelling up, breaking through and
 * awakening, plus the models that turn a kind's state into card buttons, texts and a result panel.
 * Each step refuses for a stated reason or changes the stored level. Level-ups and awakenings take
 * a callback that receives the price and answers whether it was paid, so the tests can see both
 * whether payment was asked for and what a refused payment leaves behind. The card models read the
 * same store and clock, and are built again after time has passed.
 */
#include <optional>

#include "ProgressionFixture.h"
#include "progression/BreakThroughManager.h"
#include "progression/MilitaryCardModel.h"
#include "progression/MilitaryProgress.h"

namespace siege::progression::testing {
namespace {

using MilitaryProgressTest = ProgressionTest;
using K = MilitaryKind;
using R = MilitaryRefusal;

TEST_F(MilitaryProgressTest, LevelUpPaysTheCurrentRowAndStopsAtGatesLocksAndTheTop) {
  // An empty asked means the step was refused before payment was requested, so the player cannot
  // lose gold to a locked kind, a gate or the top level. Level 10 reports TopLevel rather than a
  // pending gate, and the turret at level 5 counts as pending even though no start was marked.
  struct Case {
    const char* name;
    K kind;
    int gameLevel;
    HeroLevel level;
    bool pays;
    R refusal;
    std::optional<int> asked;
    HeroLevel after;
  } cases[] = {
      {"infantry 1 to 2", K::LowSoldier, 1, HeroLevel::OnlyLevel(1), true, R::None, 10,
       HeroLevel::OnlyLevel(2)},
      {"grade kept", K::LowBarracks, 1, HeroLevel::Create(1, 3), true, R::None, 300, HeroLevel::Create(1, 4)},
      {"balance refuses", K::LowSoldier, 1, HeroLevel::OnlyLevel(2), false, R::ShortOfGold, 20,
       HeroLevel::OnlyLevel(2)},
      {"cavalry still locked", K::HighSoldier, 10, HeroLevel::OnlyLevel(1), true, R::Locked, std::nullopt,
       HeroLevel::OnlyLevel(1)},
      {"behind the gate", K::Turret, 6, HeroLevel::OnlyLevel(5), true, R::BreakThroughPending, std::nullopt,
       HeroLevel::OnlyLevel(5)},
      {"top level", K::LowSoldier, 1, HeroLevel::OnlyLevel(10), true, R::TopLevel, std::nullopt,
       HeroLevel::OnlyLevel(10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the levels and gate marks of the previous case, so the cases do not depend on their
    // order.
    store.DeleteAll();
    SetGameLevel(c.gameLevel);
    MilitaryManager::SetLevel(c.kind, c.level);
    std::optional<int> asked;
    // The callback stands for the purse. The level may change only after it returns true: with
    // pays false, the infantry at level 2 is asked for 20 and stays at 2.
    const MilitaryStep step = MilitaryProgress::LevelUp(c.kind, [&](int gold) {
      asked = gold;
      return c.pays;
    });
    EXPECT_EQ(step.refusal, c.refusal);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(MilitaryManager::GetLevel(c.kind), c.after);
  }
  EXPECT_EQ(MilitaryProgress::RefusalText({R::Locked}, K::HighSoldier), "通关10关后解锁");
}

TEST_F(MilitaryProgressTest, ReachingAFifthLevelOpensItsGateWhichTheWaitOrAnAdPasses) {
  SetGameLevel(1);
  MilitaryManager::SetLevel(K::LowSoldier, HeroLevel::OnlyLevel(4));
  ASSERT_TRUE(MilitaryProgress::LevelUp(K::LowSoldier, [](int) { return true; }).Done());
  // The default of -1 tells an absent entry from a stored 0. Reaching level 5 has itself written
  // the 0, a gate that is open but not yet passed.
  EXPECT_EQ(store.GetInt("KeyHeroLevelHasBrokenThrough_建筑_LowSoldier_5", -1), 0);
  EXPECT_TRUE(MilitaryProgress::IsBreakThroughPending(K::LowSoldier));
  EXPECT_EQ(MilitaryProgress::BreakThrough(K::LowSoldier, false).refusal, R::GateWaiting);  // 300 s from now
  // Exactly 300 seconds is enough; the wait does not have to be exceeded.
  clock.AdvanceMillis(300'000);
  const MilitaryStep step = MilitaryProgress::BreakThrough(K::LowSoldier, false);
  ASSERT_TRUE(step.Done());
  EXPECT_EQ(step.after, HeroLevel::OnlyLevel(6));
  EXPECT_EQ(step.cost, 0);
  EXPECT_TRUE(BreakThroughManager::HasBrokenThrough("建筑_LowSoldier_5"));
  // Level 6 has no gate, so even a watched ad is refused.
  EXPECT_EQ(MilitaryProgress::BreakThrough(K::LowSoldier, true).refusal, R::NoGate);

  MilitaryManager::SetLevel(K::LowBarracks, HeroLevel::OnlyLevel(5));
  MilitaryManager::MarkBreakThroughStart(K::LowBarracks);
  EXPECT_TRUE(MilitaryProgress::BreakThrough(K::LowBarracks, true).Done());  // a watched ad does not wait
  EXPECT_EQ(MilitaryManager::GetLevel(K::LowBarracks), HeroLevel::OnlyLevel(6));
}

TEST_F(MilitaryProgressTest, AwakeningNeedsItsLevelAndDiamondsAndEndsAtTheTopGrade) {
  // The needed level and the price come from the row of the current grade. Grade 0 needs level 3
  // and asks 50, and grade 1 needs level 6 and asks 100. Awakening raises the grade and keeps the
  // level, and grade 2 is refused before payment is requested.
  struct Case {
    const char* name;
    HeroLevel level;
    bool pays;
    R refusal;
    std::optional<int> asked;
    HeroLevel after;
  } cases[] = {
      {"level too low", HeroLevel::Create(0, 2), true, R::LevelTooLow, std::nullopt, HeroLevel::Create(0, 2)},
      {"awakens", HeroLevel::Create(0, 3), true, R::None, 50, HeroLevel::Create(1, 3)},
      {"no diamonds", HeroLevel::Create(0, 3), false, R::ShortOfDiamonds, 50, HeroLevel::Create(0, 3)},
      {"second grade", HeroLevel::Create(1, 7), true, R::None, 100, HeroLevel::Create(2, 7)},
      {"top grade", HeroLevel::Create(2, 10), true, R::TopGrade, std::nullopt, HeroLevel::Create(2, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MilitaryManager::SetLevel(K::LowSoldier, c.level);
    std::optional<int> asked;
    const MilitaryStep step = MilitaryProgress::Awaken(K::LowSoldier, [&](int diamonds) {
      asked = diamonds;
      return c.pays;
    });
    EXPECT_EQ(step.refusal, c.refusal);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(MilitaryManager::GetLevel(K::LowSoldier), c.after);
  }
}

// The card's buttons for each state of a kind.
TEST_F(MilitaryProgressTest, CardButtonsFollowTheKindsState) {
  // The inputs come first, then the expected buttons. At a gate the level-up button is hidden, and
  // the ad button gives way to the free one once the wait is over. At the top level the button
  // stays visible but cannot be pressed. An awaken label such as 等级3觉醒 names the level that the
  // current grade still needs.
  struct Case {
    const char* name;
    K kind;
    int gameLevel;
    HeroLevel level;
    bool gateStarted;
    int waited;  // seconds after the first look at the gate
    bool levelUpVisible, levelUpInteractable;
    const char* levelUpLabel;
    bool ad, free, gold;
    const char* awakenLabel;
    bool awaken, diamonds;
  } cases[] = {
      {"fresh", K::LowSoldier, 1, HeroLevel::OnlyLevel(1), false, 0, true, true, "升级", false, false, true,
       "等级3觉醒", false, false},
      {"can awaken", K::LowSoldier, 1, HeroLevel::OnlyLevel(3), false, 0, true, true, "升级", false, false,
       true, "觉醒", true, true},
      {"waiting at a gate", K::LowSoldier, 1, HeroLevel::OnlyLevel(5), true, 0, false, true, "升级", true,
       false, false, "觉醒", true, true},
      {"gate wait over", K::LowSoldier, 1, HeroLevel::OnlyLevel(5), true, 300, false, true, "升级", false,
       true, false, "觉醒", true, true},
      {"top level", K::LowBarracks, 1, HeroLevel::Create(2, 10), false, 0, true, false, "最大级", false,
       false, false, "最大级", false, false},
      {"locked", K::Turret, 5, HeroLevel::OnlyLevel(1), false, 0, true, false, "升级", false, false, false,
       "等级2觉醒", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    SetGameLevel(c.gameLevel);
    MilitaryManager::SetLevel(c.kind, c.level);
    if (c.gateStarted) MilitaryManager::MarkBreakThroughStart(c.kind);
    // This first build only looks at the gate before the clock moves; the second build below is
    // the one checked.
    MilitaryCardModel m = MilitaryCardModel::Build(c.kind, 4, 1.5f);
    clock.AdvanceMillis(int64_t{c.waited} * 1000);
    m = MilitaryCardModel::Build(c.kind, 4, 1.5f);
    EXPECT_EQ(m.levelUpVisible, c.levelUpVisible);
    EXPECT_EQ(m.levelUpInteractable, c.levelUpInteractable);
    EXPECT_EQ(m.levelUpLabel, c.levelUpLabel);
    EXPECT_EQ(m.adVisible, c.ad);
    // The countdown runs exactly while the ad can shorten the wait, so both share one expectation.
    EXPECT_EQ(m.countdown, c.ad);
    EXPECT_EQ(m.freeVisible, c.free);
    EXPECT_EQ(m.goldVisible, c.gold);
    EXPECT_EQ(m.awakenLabel, c.awakenLabel);
    EXPECT_EQ(m.awakenInteractable, c.awaken);
    EXPECT_EQ(m.diamondVisible, c.diamonds);
    // Only the turret case is locked, which is why one fixed text covers the whole table.
    EXPECT_EQ(m.lockText, m.unlocked ? "" : "通关5关后解锁");
  }
}

TEST_F(MilitaryProgressTest, CardTextsShowPowerSuggestionAndTheAwakenedSkill) {
  SetGameLevel(1);
  MilitaryManager::SetLevel(K::LowSoldier, HeroLevel::OnlyLevel(2));
  MilitaryCardModel m = MilitaryCardModel::Build(K::LowSoldier, 4, 0);
  // Infantry has power 102 at level 2 and 103 at level 3, hence the gain of 1.
  EXPECT_EQ(m.powerText, "102");
  EXPECT_EQ(m.powerGainText, "+1");
  // Red means that the suggested level 4 is above the current level 2. A suggestion equal to the
  // level, as in the build further down, is green.
  EXPECT_EQ(m.suggestText, "<color=#FF0000>(推荐等级:4)</color>");
  // Grade 0 has no skill text of its own, so the card previews the 5% of grade 1 and adds a note
  // that awakening unlocks it.
  EXPECT_EQ(m.descText, "解甲：进攻骑兵营时，有几率降低骑兵营5%产兵速度<color=#85E37F>(觉醒解锁)</color>");
  EXPECT_TRUE(m.propertyName.empty());
  EXPECT_EQ(MilitaryCardModel::Build(K::LowSoldier, 2, 0).suggestText, "<color=#56F339>(推荐等级:2)</color>");
  EXPECT_EQ(MilitaryCardModel::Build(K::LowSoldier, std::nullopt, 0).suggestText, "");

  // A barracks shows its growth bonus on the level-1 building's interval.
  MilitaryManager::SetLevel(K::HighBarracks, HeroLevel::Create(1, 2));
  // The interval of 1.5 is scaled by 100 to give 150, and the level 2 bonus of 0.2 is then
  // applied.
  m = MilitaryCardModel::Build(K::HighBarracks, 1, 1.5f);
  EXPECT_EQ(m.propertyName, "产兵速度");
  EXPECT_EQ(m.powerText, "180");      // 150 x 1.2
  EXPECT_EQ(m.powerGainText, "+30");  // 150 x 1.4 at level 3
}

TEST_F(MilitaryProgressTest, ResultNamesABreakthroughOrAnAwakening) {
  SetGameLevel(1);
  // The new level comes before the old one. With both at grade 0, the change counts as a
  // breakthrough and no skill text is made.
  MilitaryResultModel r =
      MilitaryResultModel::Build(K::LowSoldier, HeroLevel::OnlyLevel(6), HeroLevel::OnlyLevel(5), 0);
  EXPECT_EQ(r.title, "突破成功");
  EXPECT_TRUE(r.skillText.empty());
  EXPECT_FALSE(r.after.showStar);
  EXPECT_EQ(r.before.power, "105");
  EXPECT_EQ(r.after.power, "106");
  EXPECT_EQ(r.after.icon, "military_icon_LowSoldier");
  // The level stays 7 and the grade rises from 1 to 2, which is what makes this an awakening.
  r = MilitaryResultModel::Build(K::Turret, HeroLevel::Create(2, 7), HeroLevel::Create(1, 7), 0);
  EXPECT_EQ(r.title, "觉醒成功");
  EXPECT_TRUE(r.after.showStar);
  EXPECT_EQ(r.after.grade, 2);
  EXPECT_EQ(r.after.icon, "public_icon_jianta");
  // The text starts from grade 1's 2.5% and leaves a space for the gain to grade 2's 4%. Only this
  // part is matched, since the gain carries colour markup.
  EXPECT_NE(r.skillText.find("疾风：攻击时有几率提高2.5% "), std::string::npos) << r.skillText;
}

}  // namespace
}  // namespace siege::progression::testing
