/*
 * Runs the tutorial chain on the home screen in two ways. One test asks the steps directly whether
 * they may show, under stored progress set up case by case; the long ones play the chain by
 * tapping nothing but the holes and then check heroes, levels, gold and scene. The two meet in the
 * settings store, where a finished step is a key with the value 1, so progress has to be written
 * before the home opens or the steps are asked. Follow ties the long tests together: it waits for
 * a step, taps its hole and checks its record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "arena/ArenaChangeNameManager.h"
#include "battle/data/ExpeditionManager.h"
#include "campaign/guide/GuideManager.h"
#include "campaign/guide/GuideTrigger.h"
#include "campaign/story/MainDialoguePlotManager.h"
#include "core/ValueControl.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/RectTransform.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"
#include "progression/HeroProgress.h"
#include "progression/MilitaryManager.h"
#include "shell/HomeFixture.h"
#include "shell/guide/GuideOverlay.h"
#include "shell/guide/GuidesSetMgr.h"
#include "shell/heroes/HeroPages.h"
#include "shell/shop/ShopPage.h"

namespace siege::shell {
namespace {

using campaign::GuideManager;
using campaign::GuideStep;
using progression::HeroManager;

class GuideStepsTest : public testing::HomeFixture {
 protected:
  // The steps point at controls on these pages, so the pages are installed before a test opens the
  // home screen.
  GuideStepsTest() {
    InstallHeroAndMilitaryPages();
    InstallShopPage();
  }
  GuideManager& Manager() { return *GuideManager::Instance(); }
  // Marks steps 1 to last, with last included. It only adds marks and clears none that are already
  // there.
  void DoneThrough(int last) {
    for (int id = 1; id <= last; ++id) store.SetInt(GuideStep::KeyOf(id), 1);
  }
  bool Done(int id) { return store.GetInt(GuideStep::KeyOf(id), 0) == 1; }
  // The steps that may show now (each asked with a trigger of its own).
  std::set<int> Showable() {
    // Puts the question to each step on its own, so more than one id can come back even though one
    // step shows at a time. Ids without a step and steps already done are left out.
    std::set<int> out;
    campaign::GuideTrigger* probe = engine.CreateObject("Probe")->AddComponent<campaign::GuideTrigger>();
    for (int id = 1; id <= campaign::GuideIds::kCount; ++id)
      if (GuideStep* step = Manager().FindGuide(id); step && !Done(id) && step->NeedShow(*probe))
        out.insert(id);
    return out;
  }
  static int FirstHero() { return progression::HeroConfig::GetAllHeros().front().HeroId; }

  // Waits for the step, lets its first second pass and taps the middle of its hole.
  void Follow(int step) {
    // Gives the step up to 600 frames to appear, and goes on at once if it is already on screen.
    for (int i = 0; i < 600 && Manager().StepOnScreen() != step; ++i) Frames(1);
    ASSERT_EQ(Manager().StepOnScreen(), step) << "step " << step << " did not show";
    Seconds(1.1);
    KeepScreenshot(("guide_step_" + std::to_string(step) + ".png").c_str());
    // The tap is aimed at the overlay's own hole and not at a known button, so a hole in the wrong
    // place makes the chain fail.
    engine::GameObject* hole = engine.FindObject(std::string(GuideOverlay::kObjectName) + "/ClickThrough");
    ASSERT_NE(hole, nullptr);
    Tap(hole->GetComponent<engine::RectTransform>()->CanvasBounds().Center());
    Frames(3);
    // Step 10 is the exception: its tap must leave it unmarked.
    EXPECT_EQ(Done(step), step != 10) << "step " << step;
  }
};

// Where the chain waits for the game outside it, one condition at a time.
TEST_F(GuideStepsTest, EachStepWaitsForTheOneBeforeAndTheGameStateItNeeds) {
  struct Case {
    const char* name;
    int doneThrough, gameLevel;
    std::function<void(engine::ISettingsStore&)> set;
    std::set<int> showable;
  };
  // The setters say whether a fight is still to come, so "over" is passed on negated. The inner
  // function copies its values, because it runs long after this call has returned.
  auto fights = [](bool secondOver, bool thirdOver) {
    return [=](engine::ISettingsStore&) {
      battle::ExpeditionManager::SetPlayerSecondExpeditionFight(!secondOver);
      battle::ExpeditionManager::SetPlayerThreeExpeditionFight(!thirdOver);
    };
  };
  // Counts both early fights as over, so that only the chapter dialogues, the name entry and the
  // game level are left to decide.
  auto plots = [](std::vector<int> chapters, bool nameEntered = false) {
    return [=](engine::ISettingsStore& s) {
      battle::ExpeditionManager::SetPlayerSecondExpeditionFight(false);
      battle::ExpeditionManager::SetPlayerThreeExpeditionFight(false);
      for (int c : chapters)
        s.SetInt(std::string(campaign::MainDialoguePlotManager::是否展示过主线剧情) + std::to_string(c), 1);
      if (nameEntered) s.SetInt(arena::ArenaChangeNameManager::IsFirstInputEndKey, 1);
    };
  };
  const std::vector<Case> cases = {
      {"before the second fight nothing shows", 0, 3, fights(false, false), {}},
      {"after the second fight step 1 shows", 0, 3, fights(true, false), {1}},
      {"step 2 waits for step 1 only", 1, 3, fights(true, false), {2}},
      {"step 11 waits for the third fight", 10, 3, fights(true, false), {}},
      {"after the third fight the shop step shows", 10, 4, fights(true, true), {11}},
      {"step 18 waits for game level 5", 17, 4, fights(true, true), {}},
      {"at game level 5 the military step shows", 17, 5, fights(true, true), {18}},
      {"step 28 waits for the third chapter's dialogue", 27, 11, plots({}), {}},
      {"and for game level 11", 27, 10, plots({3}), {}},
      {"with both the branch step shows", 27, 11, plots({3}), {28}},
      {"step 33 needs game level 21", 31, 20, plots({3, 4}), {32}},
      {"steps 32 and 33 both follow step 31", 31, 21, plots({3, 4}), {32, 33}},
      {"the arena step waits for the fourth chapter's dialogue", 31, 21, plots({3}), {32}},
      {"step 36 waits for the first name entry", 35, 21, plots({3, 4}), {}},
      {"after the name entry the rename step shows", 35, 21, plots({3, 4}, true), {36}},
  };
  // Opened once for the whole table, so the cases share one store and one guide manager.
  OpenHome(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wipes the marks of the case before. Without this, a case with a lower doneThrough would
    // inherit finished steps and show too little.
    for (int id = 1; id <= campaign::GuideIds::kCount; ++id) store.DeleteKey(GuideStep::KeyOf(id));
    for (int chapter : {3, 4})
      store.DeleteKey(std::string(campaign::MainDialoguePlotManager::是否展示过主线剧情) +
                      std::to_string(chapter));
    store.DeleteKey(arena::ArenaChangeNameManager::IsFirstInputEndKey);
    DoneThrough(c.doneThrough);
    // Step 32 is the branch popup's: left undone here unless the case is past it.
    if (c.doneThrough == 35) store.SetInt(GuideStep::KeyOf(32), 1);
    // For example, with steps 1 to 31 done and chapters 3 and 4 seen, level 20 allows step 32
    // alone and level 21 allows 32 and 33.
    core::ValueControl::GMGameLevel(c.gameLevel);
    c.set(store);
    std::set<int> showable = Showable();
    if (c.doneThrough == 35) showable.erase(32);
    EXPECT_EQ(showable, c.showable);
  }
}

TEST_F(GuideStepsTest, TheAwakeningStepTopsTheFragmentsUpToItsCostAndNeverTakesAny) {
  const int hero = FirstHero();
  HeroManager::SaveHeroAlreadyHad(hero);
  const int cost = progression::HeroProgress::NextFragmentCost(hero);
  // Keeps the table below meaningful: cost - 2 has to be above zero to differ from the empty case.
  ASSERT_GT(cost, 2);
  ASSERT_NE(cost, progression::HeroConfig::NoCost);
  struct Case {
    int have, expected;
  };
  // The result is the larger of what the hero has and the cost. If the cost were 10, then 8 and 0
  // would become 10, 10 would stay, and 12 would stay 12.
  for (const Case& c : {Case{cost - 2, cost}, Case{0, cost}, Case{cost, cost}, Case{cost + 2, cost + 2}}) {
    HeroManager::SaveFragment(hero, c.have);
    GuidesSetMgr::TopUpFragments(hero);
    EXPECT_EQ(HeroManager::GetFragment(hero), c.expected) << "from " << c.have;
  }
}

// A new player who has been through the first two fights, led only by the
// holes: the first hero recruited, levelled for free, awakened and put up.
TEST_F(GuideStepsTest, FollowingOnlyTheHolesRecruitsLevelsAwakensAndPutsUpTheFirstHero) {
  const int hero = FirstHero();
  ASSERT_EQ(HeroManager::GetFragment(hero), 0) << "a new player has none: step 2 gives them";
  // With the second fight over, step 1 may show. The third fight is left alone, as it comes after
  // step 10.
  battle::ExpeditionManager::SetPlayerSecondExpeditionFight(false);
  OpenHome(3);
  EXPECT_EQ(GuidesSetMgr::HeroId(), hero);
  for (int step = 1; step <= 4; ++step) Follow(step);
  EXPECT_TRUE(HeroManager::HasHero(hero)) << "recruited at step 2";

  // Step 5's level-up is free: Cheating holds while it shows and is cleared after.
  for (int i = 0; i < 600 && Manager().StepOnScreen() != 5; ++i) Frames(1);
  EXPECT_TRUE(economy::PlayerAssetsManager::Cheating);
  progression::HeroLevel before, next, after;
  HeroManager::GetLevel(hero, before, next);
  Follow(5);
  EXPECT_FALSE(economy::PlayerAssetsManager::Cheating);
  HeroManager::GetLevel(hero, after, next);
  EXPECT_EQ(after.Level, before.Level + 1);
  // The balance is still zero, so the level-up was neither paid for nor covered by a gift of gold.
  EXPECT_EQ(economy::PlayerAssetsManager::Instance().GetFinancial(economy::Currency::Gold), 0);

  for (int step = 6; step <= 10; ++step) Follow(step);
  HeroManager::GetLevel(hero, after, next);
  // The grade is measured against the reading taken at step 5, before the level-up, so the
  // awakening in steps 6 to 10 accounts for the rise.
  EXPECT_EQ(after.Grade, before.Grade + 1) << "awakened with the topped-up fragments";
  EXPECT_TRUE(HeroManager::IsHeroUp(hero));
  EXPECT_FALSE(Done(10)) << "the third fight marks step 10";
  // Leaves time for the scene change that the last tap sets off.
  Frames(30);
  EXPECT_EQ(Scene(), battle::ExpeditionManager::SectionSceneName);
}

// After the third fight (which marked step 10): the free chest, the second
// hero's card with what it still lacks, and the fourth fight.
TEST_F(GuideStepsTest, FollowingOnlyTheHolesOpensTheFreeChestAndShowsTheSecondHero) {
  // Step 10 has to be stored by hand, because following its hole does not mark it and step 11
  // would not start without it.
  DoneThrough(10);
  battle::ExpeditionManager::SetPlayerSecondExpeditionFight(false);
  battle::ExpeditionManager::SetPlayerThreeExpeditionFight(false);
  OpenHome(4);
  // These seven steps lead from the shop tab through the chest to the second hero and on to the
  // fight.
  for (int step = 11; step <= 17; ++step) Follow(step);
  EXPECT_GT(HeroManager::GetFragment(GuidesSetMgr::_貂蝉), 0) << "the free chest's second hero";
  Frames(30);
  EXPECT_EQ(Scene(), battle::ExpeditionManager::SectionSceneName);
}

// Once the military tab opens: three free soldier and three free barracks
// level-ups, then the next fight.
TEST_F(GuideStepsTest, FollowingOnlyTheHolesLevelsSoldiersAndBarracksThreeTimesForFree) {
  DoneThrough(17);
  battle::ExpeditionManager::SetPlayerSecondExpeditionFight(false);
  battle::ExpeditionManager::SetPlayerThreeExpeditionFight(false);
  using progression::MilitaryKind;
  using progression::MilitaryManager;
  OpenHome(5);
  Seconds(2);
  // The table above shows that step 18 may show at game level 5. Here it stays away even after 2
  // s, so being allowed is not enough while its target is covered.
  EXPECT_EQ(Manager().StepOnScreen(), 0) << "the military tab is still covered: step 18 waits for it";
  OpenHome(6);
  // Read after the home is opened again and before the first tap, so the rises below belong to the
  // guided steps alone.
  const progression::HeroLevel soldier = MilitaryManager::GetLevel(MilitaryKind::LowSoldier),
                               barracks = MilitaryManager::GetLevel(MilitaryKind::LowBarracks);
  for (int step = 18; step <= 27; ++step) Follow(step);
  // Compared with the starting level, so the check does not depend on where a new player's
  // soldiers and barracks begin.
  EXPECT_EQ(MilitaryManager::GetLevel(MilitaryKind::LowSoldier).Level, soldier.Level + 3);
  EXPECT_EQ(MilitaryManager::GetLevel(MilitaryKind::LowBarracks).Level, barracks.Level + 3);
  EXPECT_EQ(economy::PlayerAssetsManager::Instance().GetFinancial(economy::Currency::Gold), 0)
      << "every tutorial upgrade was free";
  Frames(30);
  EXPECT_EQ(Scene(), battle::ExpeditionManager::SectionSceneName);
}

}  // namespace
}  // namespace siege::shell
