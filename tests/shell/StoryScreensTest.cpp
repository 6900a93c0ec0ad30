/*
 * Drives the home screen's story features the way a player would: each test opens home at a level,
 * taps widgets by their visible text, lets time run with Seconds so screens settle, then checks
 * texts, map areas, gold and stored flags. Chapter arrival, the chapter map and biography rewards
 * are covered. Expected texts and amounts are mostly read from ExpeditionConfig, so most checks
 * follow the data, while the levels and percentages are fixed numbers tied to the chapter layout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/data/ExpeditionConfig.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "campaign/story/MainDialoguePlotManager.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "progression/IRewardCardService.h"
#include "shell/HomeFixture.h"
#include "shell/home/PanelMain.h"
#include "shell/story/StoryMapScreen.h"
#include "shell/story/StoryScreens.h"

namespace siege::shell::testing {
namespace {

using economy::Currency;

// Every ad is watched at once.
struct WatchedAds : progression::IRewardCardService {
  struct Done : progression::IRewardCardPurchase {
    progression::BuyResult Poll() override { return progression::BuyResult::Success; }
  };
  // The decision is reported before the purchase object is returned, so the caller's callback runs
  // while it is still inside BuyCard.
  std::unique_ptr<progression::IRewardCardPurchase> BuyCard(const std::string& card,
                                                            std::function<void(bool)> onDecided) override {
    cards.push_back(card);
    if (onDecided) onDecided(true);
    return std::make_unique<Done>();
  }
  std::vector<std::string> cards;
};

class StoryScreensTest : public HomeFixture {
 protected:
  StoryScreensTest() { StoryScreens::Install(); }
  // The hook is static, so a value left in it would carry over into the next test of the process.
  ~StoryScreensTest() override { battle::ExpeditionSceneMgr::createBranchDialogue = nullptr; }

  int Gold() { return economy::PlayerAssetsManager::Instance().GetFinancial(Currency::Gold); }
  // Areas are matched by object name, for example MapArea3 for chapter 3. ADD_FAILURE records the
  // miss without ending the test, hence the null return.
  MapAreaItem* Area(int chapter) {
    for (MapAreaItem* a : engine.FindObjectsOfType<MapAreaItem>())
      if (a->GetGameObject()->Name() == "MapArea" + std::to_string(chapter)) return a;
    ADD_FAILURE() << "no area " << chapter;
    return nullptr;
  }
  // A missing child and an inactive one both give false. ActiveSelf reads the child's own flag,
  // not that of its parents.
  bool ChildShown(MapAreaItem* a, const char* child) {
    engine::GameObject* o = a->GetGameObject()->Find(child);
    return o && o->ActiveSelf();
  }
  void OpenMap() {
    TapText("剧情");
    Seconds(0.5);
  }
  void OpenArea(int chapter) {
    TapText("第" + std::to_string(chapter) + "章\n" +
            battle::ExpeditionConfig::GetChapterData(chapter)->chapterName);
    Seconds(0.5);
  }
};

TEST_F(StoryScreensTest, ReachingAChaptersFirstLevelPlaysItsArrivalOnceAndMovesThePageOn) {
  OpenHome(9);  // level 9 opens chapter 2
  const campaign::MainPlotData& plot = battle::ExpeditionConfig::GetMainPlotData(2);
  EXPECT_TRUE(Shows(plot.plots[0]));
  EXPECT_EQ(PanelMain::Instance()->ShownChapter(), 1) << "the page waits on the chapter before";
  KeepScreenshot("story_arrival.png");
  // The first tap dismisses plots[0] and lets the page turn to chapter 2; only then is plots[1]
  // shown, which needs its own tap.
  TapText("继续");
  Seconds(1);
  EXPECT_EQ(PanelMain::Instance()->ShownChapter(), 2);
  EXPECT_TRUE(Shows(plot.plots[1]));
  TapText("继续");
  Seconds(0.5);
  EXPECT_FALSE(Shows("继续"));
  EXPECT_TRUE(campaign::MainDialoguePlotManager::GetDisplayMainPlot(2));

  OpenHome(9);
  EXPECT_FALSE(Shows(plot.plots[0])) << "played once";
  EXPECT_EQ(PanelMain::Instance()->ShownChapter(), 2);
  // Level 10 is still in chapter 2 but is not its first level.
  OpenHome(10);
  EXPECT_FALSE(Shows("继续")) << "only a chapter's first level brings its story";
}

TEST_F(StoryScreensTest, TheMapOpensTheChaptersReachedAndClaimsABiographyOnce) {
  OpenHome(20);  // chapter 3
  OpenMap();
  for (int c : {1, 2, 3}) {
    EXPECT_FALSE(ChildShown(Area(c), "Cloud")) << c;
    EXPECT_TRUE(ChildShown(Area(c), "RedPoint")) << c;
  }
  // Chapters already passed share the useable colour; the one the player is in gets its own.
  EXPECT_EQ(Area(2)->image_Area.Get()->color, Area(1)->color_Useable);
  EXPECT_EQ(Area(3)->image_Area.Get()->color, Area(3)->color_Current);
  for (int c = 4; c <= 13; ++c) {
    EXPECT_TRUE(ChildShown(Area(c), "Cloud")) << c;
    EXPECT_FALSE(Area(c)->Open()) << c;
  }
  // Chapter 3 of 13 is 23.08%, shown as 23%, so the chapter in progress counts in full.
  EXPECT_EQ(TextAt("主线剧情弹窗/Container/BarText"), "23%");

  OpenArea(4);
  EXPECT_FALSE(Shows("传记奖励")) << "a clouded chapter does not open";
  OpenArea(2);
  const campaign::ChapterData& two = *battle::ExpeditionConfig::GetChapterData(2);
  EXPECT_TRUE(Shows(two.plot));
  KeepScreenshot("story_biography.png");
  // Read just before the tap, so the check measures only this claim whatever the starting balance.
  const int before = Gold();
  TapText("领取");
  Seconds(0.5);
  EXPECT_EQ(Gold(), before + two.reward[0].GetGold());
  EXPECT_FALSE(ChildShown(Area(2), "RedPoint"));
  EXPECT_FALSE(Shows("5倍领取")) << "taken: the buttons go";
  // The claim is remembered under the chapter's name, so renaming a chapter changes the key its
  // claim is looked up by.
  EXPECT_EQ(store.GetInt("MainPlotMapReward" + two.chapterName), 1);
}

TEST_F(StoryScreensTest, AWatchedAdPaysTheBiographyFiveTimesOnce) {
  WatchedAds ads;
  // Declared after ads so that it is destroyed first, and put in place before home opens.
  progression::ScopedRewardCardService scoped(ads);
  OpenHome(20);
  OpenMap();
  OpenArea(1);
  const campaign::ChapterData& one = *battle::ExpeditionConfig::GetChapterData(1);
  const int before = Gold();
  TapText("5倍领取");
  Seconds(0.5);
  // Comparing the whole list also proves that one tap asks for exactly one card.
  EXPECT_EQ(ads.cards, std::vector<std::string>{"主线剧情双倍奖励"});
  EXPECT_EQ(Gold(), before + 5 * one.reward[0].GetGold());
  EXPECT_TRUE(Shows("x" + std::to_string(5 * one.reward[0].GetGold()))) << "the popup shows what was paid";
}

TEST_F(StoryScreensTest, PastTheLastLevelTheMapShowsTheLastChapter) {
  // The level lies beyond the last one, and the chapter stays at 13 instead of running past the
  // table. Chapter 13 keeps the current colour rather than turning into a passed one.
  OpenHome(121);
  EXPECT_EQ(TextAt("StoryBtn/Percent"), "100%");
  OpenMap();
  EXPECT_TRUE(Area(13)->Open());
  EXPECT_EQ(Area(13)->image_Area.Get()->color, Area(13)->color_Current);
  KeepScreenshot("story_map.png");
}

}  // namespace
}  // namespace siege::shell::testing
