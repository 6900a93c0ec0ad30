/*
 * Tests the daily systems around the home page: sign-in, offline income and stamina. Each test
 * moves a fake wall clock and runs frames separately, so hours can pass between two taps and
 * results can be checked to the second. Taps and focus changes drive the game, and balances,
 * stored records and visible text show the outcome. Several tests run a table of cases, wiping the
 * store and setting the clock again for each row so that none inherits the last one's records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/ExpeditionStaminaMgr.h"
#include "core/TimeManger.h"
#include "economy/PlayerAssetsManager.h"
#include "economy/offline/OfflineBonusManager.h"
#include "economy/offline/OfflineRewardView.h"
#include "economy/rewards/BonusUtils.h"
#include "economy/signin/SignInManager.h"
#include "engine/Application.h"
#include "engine/RectTransform.h"
#include "engine/Toggle.h"
#include "engine/WallClock.h"
#include "progression/FakeRewardCards.h"
#include "progression/HeroManager.h"
#include "shell/HomeFixture.h"
#include "shell/daily/DailyLoop.h"
#include "shell/daily/OfflineManager.h"
#include "shell/home/PanelMain.h"

namespace siege::shell {
namespace {

using campaign::ExpeditionStaminaMgr;
using economy::Currency;
using economy::OfflineBonusManager;
using economy::SignInManager;

// 2026-12-26 10:00 in UTC+8; the next daily boundary is 14 hours later.
const int64_t kMorning = engine::ParseIsoTime("2026-12-26T10:00:00+08:00")->unixSeconds;
const int64_t kMidnight = engine::ParseIsoTime("2026-12-27T00:00:00+08:00")->unixSeconds;

// The home page with the daily loop installed, on a clock the test moves.
class DailyLoopTest : public testing::HomeFixture {
 protected:
  DailyLoopTest() {
    // The clock is set before the loop is installed, so no part of it can start from another time.
    wallClock.SetUnixSeconds(kMorning);
    DailyLoop::Install(engine);
  }
  int Balance(Currency c) { return economy::PlayerAssetsManager::Instance().GetFinancial(c); }
  void Focus(bool focused) { fe.App().SetFocus(focused); }
  // Moves the wall clock only and runs no frame, so the game reacts once Seconds or Frames
  // follows. Negative values set the clock back.
  void Jump(int64_t seconds) { wallClock.SetUnixSeconds(wallClock.NowUnixSeconds() + seconds); }
  // Looks at the topmost popup alone; one that is open underneath another gives null.
  engine::Popup* Showing(const char* name) {
    engine::ViewManager& views = engine::ViewManager::Instance();
    engine::Popup* top = views.TopShowing();
    return top && top->PopupName() == name ? top : nullptr;
  }
  std::string StaminaText() { return TextAt("MergeMain/Pages/MainPanel/Stamina/Value"); }
  void TapStaminaAdd() {
    engine::GameObject* add = engine.FindObject("MergeMain/Pages/MainPanel/Stamina/Add");
    ASSERT_NE(add, nullptr);
    // The button is found by its path and tapped at its centre on the canvas, not by its text.
    Tap(add->GetComponent<engine::RectTransform>()->CanvasBounds().Center());
  }
};

TEST_F(DailyLoopTest, LaunchOffersTheSignInAndTheTakeStoresDayOneOnce) {
  store.SetInt(PanelMain::kSignInOnceKey, 1);
  OpenHome(8);
  EXPECT_TRUE(Shows("明日送貂蝉")) << "the home button hints at the first week";
  Seconds(0.3);
  engine::Popup* popup = Showing(SignInManager::PopupName);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Shows("第1天"));
  TapText("领取");
  Seconds(0.5);
  EXPECT_EQ(Balance(Currency::Gold), 500);
  EXPECT_EQ(store.GetInt(SignInManager::SignInDaysKey, 0), 1);
  // What is stored is the end of the signed day, not the moment of the take: 10:00 gives the
  // coming midnight.
  EXPECT_EQ(SignInManager::LastSignInDayTwentyFourClock(false), kMidnight);
  ASSERT_NE(Showing(economy::BonusUtils::BonusPopupReward), nullptr) << "the reward shows, already credited";
  TapText("领取");
  Seconds(0.5);
  EXPECT_EQ(Balance(Currency::Gold), 500) << "the reward popup only displays";
  EXPECT_TRUE(Shows("今日已签到，明天再来吧"));
  EXPECT_FALSE(SignInManager::Take(false, 1)) << "a second take the same day does nothing";
  EXPECT_EQ(Balance(Currency::Gold), 500);
}

// The day counts as signed until the device clock reaches the boundary stored
// at the take, so the five minutes before midnight cannot be taken twice.
TEST_F(DailyLoopTest, TheDayBoundaryIsMidnightOfUtcPlusEightOnTheDeviceClock) {
  struct Case {
    const char* name;
    int64_t takeAt, askAt;  // seconds after 2026-12-26 10:00 UTC+8
    bool due;
  };
  const int64_t toMidnight = kMidnight - kMorning;
  // A take at 23:58 stores the same midnight as one at 10:00, so it is due again 121 seconds later
  // at 00:00:01 but not at 23:59. Setting the clock back a day leaves the boundary in the future,
  // so nothing is due.
  const Case cases[] = {
      {"later the same morning", 0, 3600, false},
      {"299 s before midnight", 0, toMidnight - 299, false},
      {"one second before midnight", 0, toMidnight - 1, false},
      {"at midnight", 0, toMidnight, true},
      {"taken at 23:58, asked at 00:00:01", toMidnight - 120, toMidnight + 1, true},
      {"taken at 23:58, asked at 23:59", toMidnight - 120, toMidnight - 60, false},
      {"the clock set back a day", 0, -86400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    wallClock.SetUnixSeconds(kMorning + c.takeAt);
    ASSERT_TRUE(SignInManager::Take(false, 1));
    wallClock.SetUnixSeconds(kMorning + c.askAt);
    EXPECT_EQ(!SignInManager::IsSignInToday(false), c.due);
    EXPECT_EQ(SignInManager::Take(false, 1), c.due);
    // The count moves only when the second take succeeds: 2 if due, otherwise still 1.
    EXPECT_EQ(store.GetInt(SignInManager::SignInDaysKey, 0), c.due ? 2 : 1);
  }
}

// Nine days in a row along the shipped table: the first week's rows, then the later weeks' from day 8.
TEST_F(DailyLoopTest, TheTrackRunsThroughTheFirstWeekIntoTheLaterWeeks) {
  // cell is the position within the week, starting again at 1 on day 8; fragments marks the day
  // that gives five hero fragments.
  struct Day {
    int cell, gold, diamonds;
    bool fragments;
  };
  const Day days[] = {{1, 500, 0, false},  {2, 1000, 0, false}, {3, 0, 30, false},
                      {4, 2000, 0, false}, {5, 2500, 0, false}, {6, 0, 60, false},
                      {7, 0, 0, true},     {1, 800, 0, false},  {2, 1600, 0, false}};
  OpenHome(8);
  for (size_t i = 0; i < std::size(days); ++i) {
    SCOPED_TRACE("day " + std::to_string(i + 1));
    // Each step lands on 10:00 of the next day, past the midnight stored by the previous take.
    wallClock.SetUnixSeconds(kMorning + static_cast<int64_t>(i) * 86400);
    EXPECT_EQ(SignInManager::InCycleDay(false), days[i].cell);
    const int gold = Balance(Currency::Gold), diamonds = Balance(Currency::Diamond);
    int fragments = 0;
    // Summed over the three heroes, so the check holds however the five fragments are divided
    // among them.
    for (int hero : {101, 201, 301}) fragments += progression::HeroManager::GetFragment(hero);
    ASSERT_TRUE(SignInManager::Take(false, 1));
    EXPECT_EQ(Balance(Currency::Gold) - gold, days[i].gold);
    EXPECT_EQ(Balance(Currency::Diamond) - diamonds, days[i].diamonds);
    int after = 0;
    for (int hero : {101, 201, 301}) after += progression::HeroManager::GetFragment(hero);
    EXPECT_EQ(after - fragments, days[i].fragments ? 5 : 0);
    EXPECT_EQ(store.GetInt(SignInManager::SignInDaysKey, 0), static_cast<int>(i) + 1);
    // Closes whatever the take brought up, so popups do not pile up over the nine days.
    engine::ViewManager::Instance().HideAll();
    Seconds(0.3);
  }
}

TEST_F(DailyLoopTest, TheDoubledTakeNeedsTheAdAndStillGrantsWhenThePopupClosedDuringIt) {
  progression::testing::FakeRewardCards cards;
  progression::ScopedRewardCardService scoped(cards);
  OpenHome(8);
  HomeSeams::Current().showSignIn();
  Seconds(0.4);
  TapText("双倍领取");
  ASSERT_EQ(cards.titles, std::vector<std::string>{"签到双倍奖励"});
  cards.Settle(progression::BuyResult::Fail);
  Frames(2);
  EXPECT_EQ(Balance(Currency::Gold), 0);
  EXPECT_EQ(store.GetInt(SignInManager::SignInDaysKey, 0), 0) << "a failed ad leaves the sign-in untouched";
  EXPECT_TRUE(Shows("双倍领取"));

  TapText("双倍领取");
  ASSERT_EQ(cards.titles.size(), 2u);
  // The popup is closed while the ad is still pending, so the grant must not depend on the popup
  // being alive when the result arrives.
  engine::ViewManager::Instance().HideAll();
  Seconds(0.4);
  cards.Settle(progression::BuyResult::Success);
  Frames(2);
  EXPECT_EQ(Balance(Currency::Gold), 1000) << "day 1 doubled";
  // Doubling affects the reward only; the sign-in still counts as one day.
  EXPECT_EQ(store.GetInt(SignInManager::SignInDaysKey, 0), 1);
}

// Focus lost, two hours pass, focus back: the popup offers the two hours, the claim credits them once.
TEST_F(DailyLoopTest, RegainingFocusAfterTwoHoursOffersTheOfflineIncome) {
  OpenHome(8);
  Seconds(0.6);  // the launch's look: the first ask starts the clock at 0
  EXPECT_EQ(OfflineBonusManager::Instance().GotRewardsTimestamp(), kMorning);
  EXPECT_EQ(engine::ViewManager::Instance().ShowingCount(), 0);
  Focus(false);
  Jump(7200);
  Focus(true);
  Focus(false);
  Focus(true);  // a burst of changes: one look, 0.4 s after the last
  // 0.3 s after the last focus change is still inside the 0.4 s delay; the further 0.2 s passes
  // it.
  Seconds(0.3);
  EXPECT_EQ(Showing(economy::OfflineRewardView::PopupName), nullptr);
  Seconds(0.2);
  engine::Popup* popup = Showing(economy::OfflineRewardView::PopupName);
  ASSERT_NE(popup, nullptr);
  // Focus came back twice, yet only one popup is open.
  EXPECT_EQ(engine::ViewManager::Instance().ShowingCount(), 1);
  EXPECT_TRUE(Shows("2:00:00"));
  // Two hours at 600 an hour make 1200 gold, and the same span is worth 12 diamonds.
  EXPECT_TRUE(Shows("1200"));
  EXPECT_TRUE(Shows("600/小时"));
  EXPECT_TRUE(Shows("12"));
  TapText("领取");
  Seconds(0.5);
  EXPECT_EQ(Balance(Currency::Gold), 1200);
  EXPECT_EQ(Balance(Currency::Diamond), 12);
  // The claim moves the start of the count to the present, so the same two hours cannot be paid
  // again.
  EXPECT_EQ(OfflineBonusManager::Instance().GotRewardsTimestamp(), kMorning + 7200);
  EXPECT_EQ(engine::ViewManager::Instance().ShowingCount(), 0) << "a plain claim shows no reward popup";
}

TEST_F(DailyLoopTest, WhenTheOfflinePopupComesUp) {
  // away is how far the clock moves after the page has settled; viaButton asks through the home
  // button instead of a focus change.
  struct Case {
    const char* name;
    int level;
    int64_t away;
    bool viaButton;
    bool shows;
  };
  // Both limits include their own value: regained focus needs 5760 s and the button 864 s, and one
  // second less shows nothing. Level 5 gets no popup even after eight hours, and a negative span
  // never qualifies.
  const Case cases[] = {
      {"focus, 5760 s", 8, 5760, false, true},
      {"focus, 5759 s", 8, 5759, false, false},
      {"focus, level 5", 5, 28800, false, false},
      {"button, 864 s", 8, 864, true, true},
      {"button, 863 s", 8, 863, true, false},
      {"focus, the clock set back three hours", 8, -10800, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    wallClock.SetUnixSeconds(kMorning);
    // Starts the count at kMorning for every row, so away is the exact offline span.
    OfflineBonusManager::Instance().OnRewardsApplied();
    OpenHome(c.level);
    Seconds(0.6);
    Jump(c.away);
    if (c.viaButton) {
      TapText("挂机");
    } else {
      Focus(false);
      Focus(true);
    }
    Seconds(0.5);
    EXPECT_EQ(Showing(economy::OfflineRewardView::PopupName) != nullptr, c.shows);
    // A refusal has to be explained only when the player asked through the button.
    if (c.viaButton && !c.shows) {
      EXPECT_EQ(Tip(), OfflineManager::kNothingYet);
    }
    engine::ViewManager::Instance().HideAll();
    Seconds(0.4);
  }
}

TEST_F(DailyLoopTest, AClockSetBackCreditsNothingFromAnOpenPopup) {
  OpenHome(8);
  Seconds(0.6);
  Jump(7200);
  OfflineManager::Instance()->ShowPopup();
  Seconds(0.4);
  ASSERT_TRUE(Shows("1200"));
  // The clock ends three hours before kMorning, where the count began, so the span is negative and
  // counts as zero.
  Jump(-7200 - 3 * 3600);  // back past the last claim
  Seconds(1.1);            // the popup recounts every second
  EXPECT_TRUE(Shows("00:00"));
  // The claim pays the recounted amount, not the 1200 shown when the popup opened.
  TapText("领取");
  Seconds(0.5);
  EXPECT_EQ(Balance(Currency::Gold), 0);
  EXPECT_EQ(Balance(Currency::Diamond), 0);
}

TEST_F(DailyLoopTest, TheDoubledOfflineClaimCreditsTwiceAfterTheAdAndShowsItDoubled) {
  progression::testing::FakeRewardCards cards;
  progression::ScopedRewardCardService scoped(cards);
  OpenHome(8);
  Seconds(0.6);
  Jump(7200);
  OfflineManager::Instance()->ShowPopup();
  Seconds(0.4);
  // This tap only leads to the doubling choice; the ad is requested by the next one.
  TapText("看视频双倍领取");
  Frames(2);
  EXPECT_TRUE(Shows("双倍领取"));
  TapText("双倍领取");
  ASSERT_EQ(cards.titles, std::vector<std::string>{"挂机奖励"});
  cards.Settle(progression::BuyResult::Fail);
  Frames(2);
  EXPECT_EQ(Balance(Currency::Gold), 0);
  EXPECT_NE(Showing(economy::OfflineRewardView::PopupName), nullptr) << "a failed ad claims nothing";
  // The failed ad left the popup and its income in place, so the player can simply try again.
  TapText("双倍领取");
  cards.Settle(progression::BuyResult::Success);
  Seconds(0.5);
  EXPECT_EQ(Balance(Currency::Gold), 2400);
  EXPECT_EQ(Balance(Currency::Diamond), 24);
  ASSERT_NE(Showing(economy::BonusUtils::BonusPopupReward), nullptr);
  // The credit is 2 x 1200, and the reward popup shows that total rather than the single amount.
  EXPECT_TRUE(Shows("x2400"));
}

TEST_F(DailyLoopTest, OfflineIncomeIsTheHoursTimesTheRateNeverBelowZero) {
  struct Case {
    int64_t seconds;
    int rate, earned;
  };
  // The amount is seconds / 3600 x rate, so 28800 s at 6980 is 8 x 6980 = 55840. Halves round to
  // the even neighbour: 2.5 becomes 2 and 7.5 becomes 8. A negative time or rate earns 0.
  for (const Case& c :
       {Case{7200, 600, 1200}, Case{28800, 6980, 55840}, Case{1800, 5, 2} /* 2.5: to even */,
        Case{5400, 5, 8} /* 7.5 */, Case{0, 600, 0}, Case{-3600, 600, 0}, Case{3600, -40, 0}}) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.rate));
    EXPECT_EQ(economy::OfflineRewardView::Earned(c.seconds, c.rate), c.earned);
  }
  wallClock.SetUnixSeconds(kMorning);
  EXPECT_EQ(OfflineBonusManager::Instance().GetOfflineTime(28800), 0) << "the first ask starts the clock";
  struct Span {
    int64_t later, offline;
  };
  // No claim happens in between, so each span is measured from kMorning. 40000 s is cut to the
  // limit of 28800 passed in. 2^33 s does not fit in 32 bits and would be cut to 0 there, so the
  // limit must be applied to the 64-bit value.
  for (const Span& s : {Span{3600, 3600}, Span{40000, 28800}, Span{-500, 0}, Span{int64_t(1) << 33, 28800}}) {
    wallClock.SetUnixSeconds(kMorning + s.later);
    EXPECT_EQ(OfflineBonusManager::Instance().GetOfflineTime(28800), s.offline) << s.later;
  }
}

TEST_F(DailyLoopTest, StaminaRegeneratesByWholePeriodsAndResetsAfterTheBoundary) {
  // anchorAge is how many seconds ago the regeneration count started, negative for an anchor in
  // the future; endTimePassed puts the daily reset one second in the past.
  struct Case {
    const char* name;
    std::string stamina;
    int64_t anchorAge;  // 0: no anchor
    bool endTimePassed;
    std::string shown, countdown, anchorAfter;  // anchorAfter relative to now, "" for none
  };
  // One point returns per 300 s. From 25 with an anchor 1000 s old, three whole periods give 28,
  // the anchor moves up to 100 s ago, and 200 s remain, shown as 3:20. At 29 two periods are due,
  // but the cap of 30 stops it and the anchor is removed. Stamina above the cap is kept until the
  // boundary resets it to 30.
  const Case cases[] = {
      {"first run", "", 0, false, "30/30", "", ""},
      {"25, anchor 1000 s old", "25", 1000, false, "28/30", "3:20", "-100"},
      {"29, anchor 600 s old", "29", 600, false, "30/30", "", ""},
      {"20, anchor 100 s old", "20", 100, false, "20/30", "3:20", "-100"},
      {"20, anchor ahead of a clock set back", "20", -500, false, "20/30", "5:00", "500"},
      {"45 after ads", "45", 0, false, "45/30", "", ""},
      {"45, past the boundary", "45", 0, true, "30/30", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    wallClock.SetUnixSeconds(kMorning);
    if (!c.stamina.empty()) store.SetString(ExpeditionStaminaMgr::StaminaRecord, c.stamina);
    if (c.anchorAge != 0)
      store.SetString(ExpeditionStaminaMgr::consumeRecord, std::to_string(kMorning - c.anchorAge));
    // A first run has no stored boundary; the page has to create it, as the last check of the loop
    // confirms.
    if (!c.stamina.empty())
      store.SetString(ExpeditionStaminaMgr::endTimeRecord,
                      std::to_string(c.endTimePassed ? kMorning - 1 : kMidnight));
    OpenHome(8);
    Seconds(0.1);
    EXPECT_EQ(StaminaText(), c.shown);
    EXPECT_EQ(TextAt("MergeMain/Pages/MainPanel/Stamina/ClickTime"), c.countdown);
    const std::string anchor = store.GetString(ExpeditionStaminaMgr::consumeRecord, "");
    // The record holds absolute seconds, so it is turned into an offset from now to compare with
    // the table.
    EXPECT_EQ(anchor.empty() ? "" : std::to_string(std::stoll(anchor) - kMorning), c.anchorAfter);
    // The next midnight is expected in every row, whether the boundary was kept, renewed or
    // created.
    EXPECT_EQ(store.GetString(ExpeditionStaminaMgr::endTimeRecord, ""), std::to_string(kMidnight));
  }
}

TEST_F(DailyLoopTest, PlayingALevelCostsFiveAndTheTimeBringsThemBack) {
  OpenHome(8);
  Seconds(0.1);
  ASSERT_EQ(StaminaText(), "30/30");
  TapText("出征");
  EXPECT_EQ(store.GetString(ExpeditionStaminaMgr::StaminaRecord, ""), "25");
  // Spending from a full 30 starts the regeneration count at this moment.
  EXPECT_EQ(store.GetString(ExpeditionStaminaMgr::consumeRecord, ""), std::to_string(kMorning));
  // The stamina is already stored when the tap returns, while the change of scene takes a little
  // longer.
  Seconds(0.7);
  EXPECT_EQ(Scene(), "Expedition");

  OpenHome(8);  // back home ten minutes later
  Jump(600);
  Seconds(1.1);
  // 600 s are two whole periods, so 25 becomes 27.
  EXPECT_EQ(StaminaText(), "27/30");

  // One below the cost of five. The refused start must leave the 4 untouched and offer stamina
  // instead.
  store.SetString(ExpeditionStaminaMgr::StaminaRecord, "4");
  OpenHome(8);
  Seconds(0.1);
  TapText("出征");
  Seconds(0.7);
  EXPECT_EQ(Scene(), "merge") << "too little stamina: no battle";
  EXPECT_TRUE(Shows("领取体力"));
  EXPECT_EQ(store.GetString(ExpeditionStaminaMgr::StaminaRecord, ""), "4");
}

TEST_F(DailyLoopTest, TheAddButtonOffersStaminaBelowTheCapAndSaysWhenFull) {
  OpenHome(8);
  Seconds(0.1);
  TapStaminaAdd();
  EXPECT_EQ(Tip(), ExpeditionStaminaMgr::kFull);
  store.SetString(ExpeditionStaminaMgr::StaminaRecord, "12");
  // The record was written directly to the store, so InitInfo is called to make the running
  // manager take up the 12.
  ExpeditionStaminaMgr::Instance()->InitInfo();
  Seconds(2.1);
  ASSERT_EQ(StaminaText(), "12/30");
  TapStaminaAdd();
  Seconds(0.4);
  EXPECT_TRUE(Shows("领取体力"));
}

TEST_F(DailyLoopTest, ScreenshotsOfTheDailyPopups) {
  // Makes pictures for a person to look at and checks nothing, so it is skipped unless a folder is
  // given.
  if (!std::getenv("SIEGE_SCREENSHOTS")) GTEST_SKIP() << "set SIEGE_SCREENSHOTS to a folder to look at them";
  OpenHome(8);
  Seconds(0.6);
  KeepScreenshot("home-stamina.png");
  HomeSeams::Current().showSignIn();
  Seconds(0.5);
  KeepScreenshot("signin.png");
  // The sign-in popup is closed first so that it does not appear in the offline picture.
  engine::ViewManager::Instance().HideAll();
  Jump(7200);
  OfflineManager::Instance()->ShowPopup();
  Seconds(0.5);
  KeepScreenshot("offline.png");
}

}  // namespace
}  // namespace siege::shell
