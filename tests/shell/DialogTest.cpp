/*
 * Puts dialogs, tips and result popups on a ShellScene, moves time on by seconds or frames, and
 * checks what shows, what text it carries and when callbacks run. Popups are looked up by name in
 * the shared ViewManager, so a test can register its own template under a known name and have
 * DialogUtils fill it. Dialogs come from a DialogAlert host created after the scene, which also
 * owns the dimmer and the ad overlay. Recording views, a recording gold account and a hand-settled
 * purchase service stand at the far end, so the outcome of a tap can be read back as plain data.
 */
#include <gtest/gtest.h>

#include "economy/PlayerAssetsManager.h"

#include <functional>
#include <stdexcept>

#include "ShellScene.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "progression/IRewardCardService.h"
#include "shell/CommonAlert.h"
#include "shell/DialogAlert.h"
#include "shell/DialogPopups.h"
#include "shell/DialogUtils.h"
#include "shell/GoldAccount.h"
#include "shell/HeroResultView.h"
#include "shell/MilitaryResultView.h"

namespace siege::shell {
namespace {

using engine::Vec2;
using engine::ViewManager;
using testing::ShellScene;

bool TipShowing() { return ViewManager::Instance().IsShowing(DialogPopups::TextTips); }

// The time checks straddle the expected moment: the tip must still show about 0.05 s before it and
// be gone about 0.05 s after it. The cases differ in who asks for the tip, how long it lasts and
// whether input may end it sooner.
TEST(DialogUtils, TipsHideByThemselvesOnRealTimeAndBlockClickHoldsThem) {
  struct Case {
    const char* name;
    std::function<void()> show;
    // Seconds of real time from the show call to the tip hiding by itself.
    double hiddenAfter;
    bool tapAndBack;  // try to close it early
    bool closedEarly;
  } cases[] = {
      {"main text for 1 s", [] { DialogAlert::Instance()->ShowMainText("金币不足", 1); }, 1, false, false},
      {"tip for 2 s", [] { DialogUtils::ShowTextTips("金币不足", false); }, 2, false, false},
      {"a tap clears a tip", [] { DialogUtils::ShowTextTips("金币不足", false); }, 2, true, true},
      {"blocked tip waits its time", [] { DialogUtils::ShowTextTips("金币不足", true); }, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellScene s;
    DialogAlert::Create();
    // With scaled time stopped, only a timer that runs on real time can still take the tip away.
    s.engine.Time().SetTimeScale(0);  // frozen for an ad
    c.show();
    EXPECT_EQ(ViewManager::Instance().Fetch(DialogPopups::TextTips)->Label(0)->text, "金币不足");
    if (c.tapAndBack) {
      s.Seconds(0.3);
      s.Tap({540, 1500});
      s.Back();
      // Checked after both the tap and the back key, so a blocked tip has to withstand the two of
      // them.
      EXPECT_EQ(!TipShowing(), c.closedEarly);
      if (c.closedEarly) continue;
    }
    // Stops just short of the deadline. The early input is reckoned as 0.35 s, the 0.3 s wait plus
    // the frames of the tap and the back key, so the blocked tip waits 2 - 0.35 - 0.05 = 1.6 s
    // here and is checked at about 1.95 s.
    s.Seconds(c.hiddenAfter - (c.tapAndBack ? 0.35 : 0) - 0.05);
    EXPECT_TRUE(TipShowing());
    s.Seconds(0.1);
    EXPECT_FALSE(TipShowing());
  }
}

// The home screen's sky behind the popups, for the screenshots.
void Backdrop(ShellScene& s) {
  engine::GameObject* canvas = s.engine.CreateObject("Home");
  canvas->AddComponent<engine::RectTransform>()->Stretch();
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* sky = s.engine.CreateObject("Sky", canvas);
  sky->AddComponent<engine::RectTransform>()->Stretch();
  sky->AddComponent<engine::Image>()->sprite = "bg_home";
}

// Closing has two stages: the popup stops counting as showing at the tap, while the callback waits
// until the hide has finished. The second half closes the same dialog by the back key instead of
// its button.
TEST(DialogUtils, TextDialogFillsTitleAndTextAndRunsOnCloseAfterHiding) {
  ShellScene s;
  Backdrop(s);
  int closed = 0;
  engine::Popup* p = DialogUtils::ShowTextDialog("竞技场规则", "每天可挑战5次。", [&] { ++closed; });
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Label(0)->text, "竞技场规则");
  EXPECT_EQ(p->Label(1)->text, "每天可挑战5次。");
  s.Seconds(0.5);
  DialogUtils::ShowTextTips("广告尚未加载，请稍后重试", false);
  s.Seconds(0.3);
  ASSERT_TRUE(s.Screenshot("text_dialog.png"));
  EXPECT_EQ(ViewManager::Instance().TopShowing()->PopupName(), "简单文字提示") << "the tip shows above";
  // Together with the 0.3 s above this outlasts the tip's 2 s, so the tap that follows meets the
  // dialog alone.
  s.Seconds(2);
  s.Tap(p->Container()->Find("ConfirmBtn")->GetComponent<engine::RectTransform>()->CanvasBounds().Center());
  EXPECT_FALSE(p->IsShowing());
  EXPECT_EQ(closed, 0) << "still hiding";
  s.Seconds(0.3);
  EXPECT_EQ(closed, 1);
  // Shown again without a callback: the old one does not run again.
  DialogUtils::ShowTextDialog("a", "b");
  s.Seconds(0.4);
  s.Back();
  s.Seconds(0.3);
  EXPECT_EQ(closed, 1);
}

// The dialog needs label 0 for its title and label 1 for its text. This template adds just one
// label, so filling the text fails, and the failure must leave neither a visible popup nor a
// stored callback.
TEST(DialogUtils, APopupWithTooFewLabelsThrowsBeforeItShows) {
  ShellScene s;
  // Run before the replacement below, so that the one-label template is the later registration
  // under this name.
  DialogPopups::EnsureRegistered();
  engine::PopupTemplate one;
  one.build = [](engine::Popup& p) {
    auto* t = engine::GameObject::Create("Only", p.Container())->AddComponent<engine::Text>();
    p.AddLabel(t);
  };
  ViewManager::Instance().Register(DialogPopups::TextDialog, one);
  int closed = 0;
  EXPECT_THROW(DialogUtils::ShowTextDialog("标题", "正文", [&] { ++closed; }), std::out_of_range);
  EXPECT_FALSE(ViewManager::Instance().IsShowing(DialogPopups::TextDialog));
  // A callback left behind here would run at the end of some later, unrelated showing of the same
  // popup.
  EXPECT_EQ(ViewManager::Instance().Fetch(DialogPopups::TextDialog)->OnHideFinished().Count(), 0u);
}

// Samples the animation at its turning points: scale 1.2 at 0.2 s, back to 1 at 0.3 s, and on
// closing still alive at 0.1 s but gone by 0.25 s. Without animation the dialog has its full scale
// at once and is gone a frame after closing.
TEST(DialogAlert, AnimatedDialogPopsThroughOnePointTwoAndTheDimmerFades) {
  ShellScene s;
  DialogAlert* host = DialogAlert::Create();
  engine::GameObject* d = host->InstantiateDialog(DialogPopups::CommonAlertPath, true);
  ASSERT_NE(d, nullptr);
  auto* rt = d->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rt->sizeDelta, (Vec2{0, 0}));
  s.Seconds(0.2);
  EXPECT_NEAR(rt->localScale.x, 1.2f, 0.01f);
  EXPECT_NEAR(host->dimBackground->Alpha(), 0.7f, 0.01f);
  s.Seconds(0.1);
  EXPECT_NEAR(rt->localScale.x, 1, 1e-4);
  ASSERT_TRUE(s.Screenshot("free_gold_dialog.png"));

  // The handle turns false once the object is destroyed, so it can be asked after the close, when
  // the raw pointer may no longer be used.
  engine::Handle<engine::GameObject> h(d);
  host->Close(d, true);
  s.Seconds(0.1);
  EXPECT_TRUE(h) << "shrinking";
  s.Seconds(0.15);
  EXPECT_FALSE(h);
  EXPECT_FALSE(host->dimBackground->GetGameObject()->ActiveSelf());

  engine::Handle<engine::GameObject> now(host->InstantiateDialog(DialogPopups::CommonAlertPath, false));
  EXPECT_NEAR(now->GetComponent<engine::RectTransform>()->localScale.x, 1, 1e-6);
  host->Close(now.Get(), false);
  s.Frames(1);
  EXPECT_FALSE(now);
}

// The second round takes the dimmer away from the host, so showing and hiding the overlay must
// work without it too.
TEST(DialogAlert, AdLoadingOverlayIsSingleAndHidesWithOrWithoutADimmer) {
  for (bool dim : {true, false}) {
    SCOPED_TRACE(dim ? "dimmer" : "no dimmer");
    ShellScene s;
    DialogAlert* host = DialogAlert::Create();
    if (!dim) host->dimBackground.Reset();
    host->HideAdLoading();  // nothing to hide
    host->ShowAdLoading();
    engine::Handle<engine::GameObject> first(host->AdLoading());
    ASSERT_TRUE(first);
    host->ShowAdLoading();
    EXPECT_EQ(host->AdLoading(), first.Get()) << "one overlay at a time";
    // Frozen only once the overlay is up, so the closing below has to finish on real time.
    s.engine.Time().SetTimeScale(0);
    s.Seconds(0.3);
    if (dim) {
      ASSERT_TRUE(s.Screenshot("ad_loading.png"));
    }
    host->HideAdLoading();
    // The host forgets the overlay at once, while the object itself is given 0.3 s to close.
    EXPECT_EQ(host->AdLoading(), nullptr);
    s.Seconds(0.3);
    EXPECT_FALSE(first) << "closed while the game is frozen";
  }
}

// Writes down which setter was called and with which levels, as new<-old. The kind is left out, so
// the log tells soldiers from buildings but not one soldier kind from another.
struct RecordingMilitaryView : MilitaryResultView {
  std::vector<std::string> calls;
  void SetSoldier(progression::MilitaryKind, progression::HeroLevel n, progression::HeroLevel o) override {
    calls.push_back("soldier " + std::to_string(n.Level) + "<-" + std::to_string(o.Level));
  }
  void SetBuilding(progression::MilitaryKind, progression::HeroLevel n, progression::HeroLevel o) override {
    calls.push_back("building " + std::to_string(n.Level) + "<-" + std::to_string(o.Level));
  }
};

// Keeps the last data received. Grades are stored and levels are not, because the test raises the
// grade from 1 to 2 and leaves the level at 5.
struct RecordingHeroView : HeroResultView {
  int heroId = 0, grade = 0, oldGrade = 0;
  void SetData(int id, progression::HeroLevel n, progression::HeroLevel o) override {
    heroId = id;
    grade = n.Grade;
    oldGrade = o.Grade;
  }
};

TEST(DialogUtils, ResultPopupsFillTheirViewsAndRefuseALayoutWithoutOne) {
  ShellScene s;
  using progression::HeroLevel;
  using progression::MilitaryKind;
  // Filled by the build function below when the popup is built, so it may be read only after the
  // first show.
  RecordingMilitaryView* military = nullptr;
  engine::PopupTemplate m;
  m.build = [&](engine::Popup& p) { military = p.Container()->AddComponent<RecordingMilitaryView>(); };
  ViewManager::Instance().Register("觉醒突破结果弹窗", m);
  for (MilitaryKind k : {MilitaryKind::LowSoldier, MilitaryKind::HighSoldier, MilitaryKind::Turret}) {
    // The levels go in as old, then new, while the view's setters take new, then old. Create takes
    // the grade before the level, so this is a rise from level 4 to 5 at grade 0.
    ASSERT_NE(DialogUtils::ShowUpLevelOrUpgrade(k, HeroLevel::Create(0, 4), HeroLevel::Create(0, 5)),
              nullptr);
  }
  // The three shows end up in one log, which holds only if the popup and its view are built once
  // and reused. Both soldier kinds go to SetSoldier and the turret goes to SetBuilding.
  EXPECT_EQ(military->calls, (std::vector<std::string>{"soldier 5<-4", "soldier 5<-4", "building 5<-4"}));

  RecordingHeroView* hero = nullptr;
  engine::PopupTemplate h;
  h.build = [&](engine::Popup& p) { hero = p.Container()->AddComponent<RecordingHeroView>(); };
  ViewManager::Instance().Register("武将觉醒突破结果弹窗", h);
  int after = 0;
  engine::Popup* p = DialogUtils::ShowHeroUpLevelOrUpgrade(7, HeroLevel::Create(1, 5),
                                                           HeroLevel::Create(2, 5), [&] { ++after; });
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(hero->heroId, 7);
  EXPECT_EQ(hero->grade, 2);
  EXPECT_EQ(hero->oldGrade, 1);
  s.Seconds(0.4);
  p->Hide();
  s.Seconds(0.3);
  EXPECT_EQ(after, 1);

  engine::PopupTemplate bare;
  bare.build = [](engine::Popup&) {};
  // Registering the same name again puts the layout without a view in place of the popup that
  // worked above.
  ViewManager::Instance().Register("武将觉醒突破结果弹窗", bare);
  // Has to exist before the call below, whose error message it catches.
  engine::LogCapture log;
  EXPECT_EQ(DialogUtils::ShowHeroUpLevelOrUpgrade(7, HeroLevel::One, HeroLevel::One), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no hero result view"));
  EXPECT_FALSE(ViewManager::Instance().IsShowing("武将觉醒突破结果弹窗"));
}

struct RecordingGold : GoldAccount {
  std::vector<std::pair<int, int>> changes;
  void OnChangeGold(int amount, int reason) override { changes.push_back({amount, reason}); }
};

// Stands in for the ad purchase and leaves it undecided until the test calls Settle. The outcome
// reaches the buyer in two ways, by polling the purchase and through the callback.
struct CardOutcome : progression::IRewardCardService {
  struct Purchase : progression::IRewardCardPurchase {
    // Shared with the service, so a change made there shows in a purchase that was handed out
    // earlier.
    std::shared_ptr<progression::BuyResult> result;
    progression::BuyResult Poll() override { return *result; }
  };
  std::vector<std::string> titles;
  std::shared_ptr<progression::BuyResult> result =
      std::make_shared<progression::BuyResult>(progression::BuyResult::Waiting);
  std::function<void(bool)> decided;
  std::unique_ptr<progression::IRewardCardPurchase> BuyCard(const std::string& title,
                                                            std::function<void(bool)> onDecided) override {
    titles.push_back(title);
    decided = std::move(onDecided);
    auto p = std::make_unique<Purchase>();
    p->result = result;
    return p;
  }
  // Writes the result before running the callback, so code that polls from inside the callback
  // already sees the outcome.
  void Settle(progression::BuyResult outcome) {
    *result = outcome;
    // The callback is moved to a local first, so a purchase started from inside it could store its
    // own callback without overwriting the one being run.
    if (auto done = std::move(decided)) done(outcome == progression::BuyResult::Success);
  }
};

// Follows one offer from the tap to the outcome. A success credits the gold, raises the purchase
// count and closes the dialog; a failure changes none of these and leaves the dialog open.
TEST(CommonAlert, GrantsTheOfferAndClosesOnlyAfterAWatchedAd) {
  struct Case {
    const char* name;
    progression::BuyResult outcome;
    bool closedDuringAd;
    bool granted;
  } cases[] = {
      {"watched", progression::BuyResult::Success, false, true},
      {"failed", progression::BuyResult::Fail, false, false},
      // The purchase outlives the dialog: what was watched for is granted.
      {"watched, dialog closed meanwhile", progression::BuyResult::Success, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellScene s;
    RecordingGold gold;
    // Declared after the recorder it points to, so it is undone first when the round ends.
    ScopedGoldAccount goldScope(gold);
    CardOutcome cards;
    progression::ScopedRewardCardService cardScope(cards);
    // The offer grows by 500 with each purchase: a count of 2 gives 500 * (2 + 1) = 1500, and the
    // count of 3 after the grant gives 2000.
    core::ValueControl::SetBuyFreeGoldCount(2);
    DialogAlert* host = DialogAlert::Create();
    engine::Handle<engine::GameObject> d(host->InstantiateDialog(DialogPopups::CommonAlertPath, true));
    s.Frames(1);
    auto* alert = d->GetComponent<CommonAlert>();
    EXPECT_EQ(alert->GoldValText->text, "1500");
    s.Seconds(0.4);
    Vec2 getNow = alert->getNowBtn->GetComponent<engine::RectTransform>()->CanvasBounds().Center();
    s.Tap(getNow);
    s.Tap(getNow);  // a second tap while the ad is on buys nothing more
    EXPECT_EQ(cards.titles, std::vector<std::string>{"看广告获取金币"});
    s.Frames(10);
    EXPECT_TRUE(d) << "waiting for the ad";
    // Closes the dialog while the result is still Waiting, so the grant below has to come from the
    // purchase and not from the dialog object.
    if (c.closedDuringAd) {
      alert->Close();
      s.Seconds(0.4);
      ASSERT_FALSE(d);
    }
    cards.Settle(c.outcome);
    s.Seconds(0.4);
    EXPECT_EQ(!d, c.granted);
    if (c.granted) {
      // One entry and no more: the gold is credited once, with the amount that was on offer at the
      // tap.
      EXPECT_EQ(gold.changes, (std::vector<std::pair<int, int>>{{1500, 7}}));
      EXPECT_EQ(core::ValueControl::BuyFreeGoldCount(), 3);
      EXPECT_EQ(CommonAlert::OfferedGold(), 2000) << "the next offer is 500 more";
    } else {
      EXPECT_TRUE(gold.changes.empty());
      EXPECT_EQ(core::ValueControl::BuyFreeGoldCount(), 2);
    }
  }
}

TEST(CommonAlert, FirstOfferIsNotZeroAndExitCloses) {
  ShellScene s;
  // The lowest step of the same scale that gives 1500 at a count of 2.
  EXPECT_EQ(CommonAlert::OfferedGold(), 500);
  DialogAlert* host = DialogAlert::Create();
  engine::Handle<engine::GameObject> d(host->InstantiateDialog(DialogPopups::CommonAlertPath, false));
  s.Frames(1);
  d->GetComponent<CommonAlert>()->exitBtn->onClick.Invoke();
  s.Seconds(0.3);
  EXPECT_FALSE(d);
}

TEST(GoldAccount, DefaultAccountCreditsTheStoredGold) {
  ShellScene s;
  // Clears gold left by earlier tests, so the balance below is exactly the amount credited here.
  // No scoped account is installed, which leaves Current() at the default one.
  economy::PlayerAssetsManager::ResetForTests();
  GoldAccount::Current().OnChangeGold(500, GoldAccount::通用资源补充弹窗);
  EXPECT_EQ(economy::PlayerAssetsManager::Instance().GetFinancial(economy::Currency::Gold), 500);
}

}  // namespace
}  // namespace siege::shell
