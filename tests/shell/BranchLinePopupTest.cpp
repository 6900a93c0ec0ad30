/*
 * Plays the branch-level popup as a player would: it taps visible text, lets frames run, then
 * reads the result from on-screen text, the current scene and the stored records. Open seeds the
 * branch level, builds the home page and taps through to the popup, while the tests on returning
 * from battle and on surplus nodes do their own setup. Ads never run; the fake card service
 * records each request, and the test decides its outcome with Settle.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionManager.h"
#include "campaign/branch/BranchLineManager.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "shell/HomeFixture.h"
#include "shell/branch/BranchLineLayout.h"
#include "shell/branch/UIBranchLinePopup.h"
#include "shell/home/ChapterItem.h"
#include "shell/home/SectionItem.h"
#include "shell/rewards/RewardPopups.h"
#include "tests/progression/FakeRewardCards.h"

using namespace siege;
using campaign::BranchLineManager;
using progression::BuyResult;
using shell::UIBranchLinePopup;
using shell::testing::HomeFixture;

namespace {

constexpr const char* kPanel = "UIBranchLinePopup/View/Panel";

class BranchLinePopupTest : public HomeFixture {
 protected:
  BranchLinePopupTest() : cards_(cards) { shell::BranchLineLayout::Install(); }
  // Home at this main level with this branch level to play next, the popup opened from its button.
  void Open(int gameLevel, int branchLevel) {
    // Stored before the home page is built, so whatever the page reads while opening already sees
    // this level.
    secure.SetInt(core::ValueControl::BranchGameLevelKey, branchLevel);
    OpenHome(gameLevel);
    shell::RewardPopups::EnsureRegistered();
    TapText("支线");
    Frames(40);
  }
  UIBranchLinePopup* Popup() { return UIBranchLinePopup::Instance(); }
  bool PopupShows() { return engine.FindObject("UIBranchLinePopup/View") != nullptr; }
  std::string Play() { return TextAt(std::string(kPanel) + "/PlayBtn/Text"); }
  int Gold() { return economy::PlayerAssetsManager::Instance().GetFinancial(economy::Currency::Gold); }

  progression::testing::FakeRewardCards cards;
  // Declared after cards, so it is constructed from a live object and destroyed before it.
  progression::ScopedRewardCardService cards_;
};

TEST_F(BranchLinePopupTest, TheCampPageOpensItPastLevelTenAndStoresTheSeenStep) {
  OpenHome(10);
  TapText("支线");
  Frames(2);
  EXPECT_FALSE(PopupShows());
  EXPECT_EQ(Tip(), "通过第10关后解锁");

  // The limit lies between 10 and 11: level 10 gets only the tip, while another test opens the
  // popup at 11.
  Open(23, 1);
  ASSERT_TRUE(PopupShows());
  EXPECT_EQ(Play(), "开战");
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Title"), "黄巾之乱");
  EXPECT_EQ(store.GetInt(BranchLineManager::RedPointRecordKey), 4);
  TapText("开战");
  Frames(2);
  EXPECT_TRUE(Shows("开始挑战"));
  EXPECT_TRUE(Shows("占领所有敌方建筑"));
  EXPECT_TRUE(Shows("x120"));  // the win reward, then the star's free reward
  EXPECT_TRUE(Shows("x400"));
  KeepScreenshot("branch_info.png");
}

TEST_F(BranchLinePopupTest, ALevelWhoseMainLevelIsNotClearedCannotBeOpened) {
  // The label names level 15 and the player stands at 15, so the current main level does not count
  // as cleared.
  Open(15, 3);
  EXPECT_EQ(Play(), "通关15解锁");
  engine::Button* play = Popup()->playBtn.Get();
  EXPECT_FALSE(play->interactable);
  // Tapping the disabled button anyway proves that it leads neither to the level info nor to the
  // ad offer.
  TapText("通关15解锁");
  Frames(2);
  EXPECT_FALSE(Shows("开始挑战"));
  EXPECT_FALSE(Shows("看广告开启"));
}

TEST_F(BranchLinePopupTest, StartEntersTheBranchBattleAndMarksTheFightStep) {
  Open(11, 1);
  TapText("开战");
  Frames(2);
  TapText("开始挑战");
  Frames(2);
  EXPECT_EQ(Scene(), battle::ExpeditionManager::SectionSceneName);
  EXPECT_EQ(battle::BattleEntry::GetLevelID(), 1);
  // Level id 1 alone could also mean a main level; the section type tells the two apart.
  EXPECT_EQ(battle::BattleEntry::GetSectionType(), battle::SectionType::Branch);
  EXPECT_EQ(store.GetInt("GuideStep_32"), 1);
}

TEST_F(BranchLinePopupTest, TheAdButtonOpensTheLevelOnlyForAWatchedAdAndThenEntersIt) {
  Open(16, 2);
  TapText("开战");
  Frames(2);
  EXPECT_FALSE(Shows("开始挑战"));
  TapText("看广告开启");
  Frames(2);
  ASSERT_EQ(cards.titles.size(), 1u);
  EXPECT_EQ(cards.titles[0], "支线关卡解锁");
  // While an ad is pending the button is off, so a second request cannot start; a failure turns it
  // back on.
  EXPECT_FALSE(Popup()->广告按钮.Get()->interactable);
  cards.Settle(BuyResult::Fail);
  Frames(2);
  EXPECT_TRUE(Popup()->广告按钮.Get()->interactable);
  EXPECT_EQ(Scene(), "merge");
  // The record is a list with a comma after each id. Level 1 is in it before any ad succeeds, and
  // a failed ad adds nothing.
  EXPECT_EQ(BranchLineManager::获取关卡广告记录(), "1,");

  TapText("看广告开启");
  Frames(1);
  // Success both records level 2 and enters its battle, with no further tap on the start button.
  cards.Settle(BuyResult::Success);
  Frames(3);
  EXPECT_EQ(BranchLineManager::获取关卡广告记录(), "1,2,");
  EXPECT_EQ(Scene(), battle::ExpeditionManager::SectionSceneName);
  EXPECT_EQ(battle::BattleEntry::GetLevelID(), 2);
}

TEST_F(BranchLinePopupTest, AStarRewardIsClaimedOnceWithItsPopup) {
  Open(16, 2);
  // With level 2 next, one star of 24 is held, so the x400 reward can be claimed and x500 cannot.
  EXPECT_EQ(TextAt(std::string(kPanel) + "/StarRewards/StarNum"), "1/24");
  const int gold = Gold();
  TapText("x500");  // star 2 is not reached
  EXPECT_EQ(Tip(), "未能达到领取条件！");
  Seconds(1.5);
  TapText("x400");
  Frames(30);
  // The gold arrives before the reward popup is confirmed; the later tap on 领取 must not add
  // another 400.
  EXPECT_EQ(Gold(), gold + 400);
  EXPECT_TRUE(Shows("恭喜获得"));
  KeepScreenshot("branch_star_claimed.png");
  TapText("领取");
  Seconds(1);
  TapText("x400");
  EXPECT_EQ(Tip(), "已领取！");
  EXPECT_EQ(Gold(), gold + 400);
  EXPECT_EQ(BranchLineManager::获取关卡普通奖励记录(), "1,");
}

TEST_F(BranchLinePopupTest, BackFromABranchBattleTheTabBarReopensIt) {
  // Set before the home page opens. The page shows the popup without a tap and clears the flag, so
  // it works for one return only.
  battle::ExpeditionManager::autoChooseBranchLine = true;
  secure.SetInt(core::ValueControl::BranchGameLevelKey, 2);
  OpenHome(16);
  Frames(2);
  EXPECT_TRUE(PopupShows());
  EXPECT_FALSE(battle::ExpeditionManager::autoChooseBranchLine);
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Title"), "讨伐董卓");  // level 2's chapter
  TapText("开战");
  Frames(2);
  EXPECT_TRUE(Shows("看广告开启"));
}

TEST_F(BranchLinePopupTest, ExtraNodesOnAChapterPageAreHiddenAndLeftOut) {
  // Capturing starts before the chapter exists, so messages from both init calls are included.
  engine::LogCapture log;
  engine::GameObject* pages = engine.CreateObject("Pages");
  engine::GameObject* page = engine.CreateObject("Chapter1", pages);
  auto* chapter = page->AddComponent<shell::ChapterItem>();
  chapter->sectionType = battle::SectionType::Branch;
  // Three nodes for a single level leave two over. Ids count from 1, so Section0 becomes level 1.
  for (int i = 0; i < 3; ++i) engine.CreateObject("Section" + std::to_string(i), page)->AddComponent<shell::SectionItem>();
  chapter->InitChapterInfo();
  chapter->InitSeciton();  // branch chapter 1 has one level
  Frames(2);
  ASSERT_EQ(chapter->sectionItems.size(), 1u);
  EXPECT_EQ(chapter->sectionItems[0].Get()->sectionId, 1);
  EXPECT_TRUE(page->Find("Section0")->ActiveSelf());
  EXPECT_FALSE(page->Find("Section1")->ActiveSelf());
  EXPECT_FALSE(page->Find("Section2")->ActiveSelf());
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "without a level"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "extra nodes are hidden"));
}

}  // namespace
