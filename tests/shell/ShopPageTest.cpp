/*
 * Plays the shop page on the home scene with ads and a wall clock that move only when a test says
 * so. A click on a button or card either grants at once or leaves a request in FakeAds; ending
 * that request runs the shop's callback, and the frames after it let texts and popups catch up.
 * The tests then compare balances, hero fragments, stored counts and cooldowns with what is on
 * screen. Frames advance animations but not the wall clock, so cooldowns and day changes need an
 * explicit SetUnixSeconds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PrefValue.h"
#include "core/TimeManger.h"
#include "core/ValueControl.h"
#include "core/ValueRegulate.h"
#include "economy/BonusManager.h"
#include "economy/PlayerAssetsManager.h"
#include "economy/ShopManager.h"
#include "economy/rewards/BonusUtils.h"
#include "economy/shop/MysteryShopManager.h"
#include "engine/WallClock.h"
#include "progression/HeroManager.h"
#include "shell/ExitApp.h"
#include "shell/HomeFixture.h"
#include "shell/home/MergeUI.h"
#include "shell/home/TabGroup.h"
#include "shell/rewards/看广告获取资源弹窗.h"
#include "shell/shop/MysteryShop.h"
#include "shell/shop/ShopAdButtons.h"
#include "shell/shop/ShopCard.h"
#include "shell/shop/ShopPage.h"

namespace siege::shell {
namespace {

using economy::Cards;
using economy::Currency;
using economy::ShopManager;

// 2026-12-26 10:00 in UTC+8; the next daily boundary is 14 hours later.
const int64_t kMorning = engine::ParseIsoTime("2026-12-26T10:00:00+08:00")->unixSeconds;
const int64_t kMidnight = engine::ParseIsoTime("2026-12-27T00:00:00+08:00")->unixSeconds;

// An ad road that keeps each request until the test ends it.
struct FakeAds {
  std::vector<std::pair<std::string, std::function<void(bool)>>> requests;
  // The returned function keeps a pointer to this object, so the object must outlive its use as
  // the ad road. It reports each request as accepted, and the outcome comes later through End.
  ShopManager::AdRoad Road() {
    return [this](const std::string& id, std::function<void(bool)> done) {
      requests.emplace_back(id, std::move(done));
      return true;
    };
  }
  // Ends the oldest open request.
  void End(bool watched) {
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_FALSE(requests.empty()) << "no ad was asked for";
    // The callback is taken out and its entry erased before it runs, so that a callback which asks
    // for another ad can add to the list without disturbing this one.
    auto done = std::move(requests.front().second);
    requests.erase(requests.begin());
    done(watched);
  }
};

// The home scene at level 8 with the shop page on its tab, the clock at
// 10:00 UTC+8, and ads that the test ends.
class ShopPageTest : public testing::HomeFixture {
 protected:
  // The clock is set before anything of the shop runs, and the ad road goes in after the reset of
  // the shop manager. The page is installed here but the scene opens only in OpenShop, which
  // leaves a test room to prepare the store first.
  ShopPageTest() {
    wallClock.SetUnixSeconds(kMorning);
    economy::BonusManager::ResetForTests();
    ShopManager::ResetForTests();
    ShopManager::SetAdRoad(ads.Road());
    InstallShopPage();
  }
  ~ShopPageTest() override {
    // These resets run while ads, which the installed road points to, still exists.
    ShopManager::ResetForTests();
    economy::BonusManager::ResetForTests();
  }
  // Past the free first click and the free first box unless a test wants them.
  void OpenShop(bool freshPlayer = false) {
    if (!freshPlayer) {
      // The key at 0 spends the free first ad click and the flag spends the free first box. Both
      // are written before the scene opens. A test that wants just one of them free passes true
      // and sets the other itself.
      store.SetInt(ShopGetByAdBase::第一次出两个貂蝉Key, 0);
      core::ValueControl::SetPlayerFirstADLuckyDraw(false);
    }
    OpenHome(8);
    MergeUI::GetInstance()->tab->SelectTab(MainTabs::Shop);
    // Half a second for the change of tab to finish before a test acts on the page.
    Frames(30);
  }

 public:
  // Public because the case tables call it from lambdas through a ShopPageTest reference, and a
  // test class derived from this one may not reach a protected member that way. When nothing is
  // found it records a failure and still returns null.
  template <class T>
  T* Find() {
    T* t = engine.FindObjectOfType<T>(true);
    EXPECT_NE(t, nullptr);
    return t;
  }

 protected:
  int Balance(Currency c) { return economy::PlayerAssetsManager::Instance().GetFinancial(c); }
  // Adds up over a whole pool, so a test can check how many fragments a draw gave without knowing
  // which hero came up.
  int Fragments(const std::vector<int>& heroes) {
    int n = 0;
    for (int h : heroes) n += progression::HeroManager::GetFragment(h);
    return n;
  }
  // Looks at the topmost popup only: one that lies under another counts as not showing.
  engine::Popup* Showing(const char* name) {
    engine::Popup* top = engine::ViewManager::Instance().TopShowing();
    return top && top->PopupName() == name ? top : nullptr;
  }
  // The half second lets the popups finish closing. Some effects, such as the tutorial step of the
  // chest, are checked only after it.
  void CloseAll() {
    engine::ViewManager::Instance().HideAll();
    Seconds(0.5);
  }
  FakeAds ads;
};

// Gold, diamonds and the golden box: ten a day, 60 s between two ads, the
// day's last use without a cooldown of its own, and a fresh ten at midnight
// of UTC+8.
TEST_F(ShopPageTest, AdButtonsCountTenADayWithAMinuteBetweenAdsAndResetAtMidnight) {
  struct Case {
    const char* name;
    std::function<ShopGetByAdBase*(ShopPageTest&)> find;
    const char* countKey;
    const char* cardId;
    Currency currency;  // what a success adds to
  };
  const Case cases[] = {
      {"free gold", [](ShopPageTest& t) { return t.Find<ShopGetGold>(); }, "ShopGetGoldCurrentTime",
       "商店-免费_看广告获取金币", Currency::Gold},
      {"free diamonds", [](ShopPageTest& t) { return t.Find<ShopGetDiamond>(); }, "ShopGetDiamondCurrentTime",
       "商店-免费_看广告获取钻石", Currency::Diamond},
      {"golden box", [](ShopPageTest& t) { return t.Find<ShopGetGoldenBox>(); }, "GetGoldenBoxCurrentTime",
       "商店-免费_黄金宝箱", Currency::Gold},
  };
  OpenShop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopGetByAdBase* button = c.find(*this);
    ASSERT_NE(button, nullptr);
    // The count is read from the store, not from the label. The default of -1 would show that
    // opening the page had not written it.
    EXPECT_EQ(store.GetInt(c.countKey, -1), 10) << "a button never used starts the day with ten";
    EXPECT_EQ(button->text_CurrentTime->text, "剩余免费次数:10/10");

    const int before = Balance(c.currency);
    button->Click();
    ASSERT_EQ(ads.requests.size(), 1u);
    // Both ids are resolved to their card first, so the test asks for the same card and not for
    // the same spelling of the id.
    EXPECT_EQ(ShopManager::GetCardById(ads.requests[0].first), ShopManager::GetCardById(c.cardId));
    ads.End(false);
    Frames(2);
    EXPECT_EQ(store.GetInt(c.countKey, -1), 10) << "an ad not watched changes nothing";
    EXPECT_EQ(Balance(c.currency), before);

    button->Click();
    ads.End(true);
    Frames(2);
    EXPECT_GT(Balance(c.currency), before);
    EXPECT_EQ(store.GetInt(c.countKey, -1), 9);
    // Exactly 60, because the wall clock has not moved since the ad ended.
    EXPECT_EQ(ShopManager::Instance().GetCdRemaining(*button->offer.card), 60);
    EXPECT_FALSE(button->button_GetCurrency->GetGameObject()->ActiveSelf())
        << "the clock takes the button's place";
    EXPECT_EQ(button->text_Cd->text, "1:00");
    CloseAll();

    // The day's last use: no cooldown, the shade, and the time to midnight
    // counted from five minutes ahead.
    wallClock.SetUnixSeconds(wallClock.NowUnixSeconds() + 60);
    // Nine uses are left here. Writing 1 jumps to the last one instead of watching eight more ads,
    // each with its cooldown.
    store.SetInt(c.countKey, 1);
    button->Click();
    ads.End(true);
    Frames(2);
    EXPECT_EQ(store.GetInt(c.countKey, -1), 0);
    EXPECT_LE(ShopManager::Instance().GetCdRemaining(*button->offer.card), 0);
    EXPECT_TRUE(button->image_Shade->GetGameObject()->ActiveSelf());
    // The amount text is optional on a button; the remaining time is checked just where one is
    // assigned.
    if (engine::Text* amount = button->text_CurrencyCount.Get()) {
      // The clock stands at 10:01, so midnight is 50340 s away. Less the 300 s ahead that is 50040
      // s, or 13 hours 54 minutes.
      const int64_t left = kMidnight - (wallClock.NowUnixSeconds() + 300);
      EXPECT_EQ(amount->text, core::TimeManger::parseTimeSeconds(static_cast<int>(left), 0));
    }
    CloseAll();
    // Back to 10:00, so that each button starts from the same time and the arithmetic above holds
    // for it too.
    wallClock.SetUnixSeconds(kMorning);
  }
  // The stored boundary is the day's last second.
  wallClock.SetUnixSeconds(kMidnight);
  Frames(2);
  for (const Case& c : cases)
    EXPECT_EQ(store.GetInt(c.countKey, -1), 0) << c.name << ": not yet past midnight";
  wallClock.SetUnixSeconds(kMidnight + 1);
  Frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store.GetInt(c.countKey, -1), 10) << "past midnight of UTC+8: ten again";
    EXPECT_FALSE(c.find(*this)->image_Shade->GetGameObject()->ActiveSelf());
  }
  Frames(60);
  for (const Case& c : cases) EXPECT_EQ(store.GetInt(c.countKey, -1), 10) << c.name << ": reset once";
}

// The very first click on any ad button is free; the miracle box's next grant
// is then two fragments of Diao Chan, and from then on its pool.
TEST_F(ShopPageTest, TheFirstClickIsFreeAndTheNextMiracleBoxGivesTwoDiaoChanFragments) {
  OpenShop(true);
  ShopGetGold* gold = Find<ShopGetGold>();
  // Read before the click, as the text may change once the offer has been taken.
  const std::string shown = gold->text_CurrencyCount->text;
  gold->Click();
  Frames(2);
  EXPECT_TRUE(ads.requests.empty()) << "no ad for the first click";
  // The player starts without gold, so the whole balance is what this click granted.
  EXPECT_EQ("x" + std::to_string(Balance(Currency::Gold)), shown) << "the amount shown is the amount granted";
  // The free click spends neither a use nor starts a cooldown: ten are left and the card can be
  // used again at once.
  EXPECT_EQ(store.GetInt("ShopGetGoldCurrentTime", -1), 10);
  EXPECT_LE(ShopManager::Instance().GetCdRemaining(Cards::Get().看广告获取金币), 0);
  ASSERT_NE(Showing(economy::BonusUtils::BonusPopupReward), nullptr);
  CloseAll();

  ShopGetMiracleBox* miracle = Find<ShopGetMiracleBox>();
  miracle->Click();
  ads.End(true);
  Frames(2);
  // Hero 203 is the one promised by the first grant. The key reads 0 afterwards, the same value
  // OpenShop writes for a player who is past it.
  EXPECT_EQ(progression::HeroManager::GetFragment(203), 2);
  EXPECT_EQ(store.GetInt(ShopGetByAdBase::第一次出两个貂蝉Key, -1), 0);
  ASSERT_NE(Showing(economy::BonusUtils::BonusPopupLuckyDraw), nullptr);
  CloseAll();
  EXPECT_EQ(store.GetInt("GuideStep_13", 0), 1) << "closing the chest ends the tutorial's draw";

  // Clears the card's cooldown, so that the second click can reach an ad without moving the clock.
  ShopManager::Instance().ClearCd(Cards::Get().神奇宝箱);
  miracle->Click();
  ads.End(true);
  Frames(2);
  // Pool 4 at level 8: 3000 gold, 30 diamonds, two fragments of one hero and one of another.
  EXPECT_EQ(Balance(Currency::Gold), std::stoi(shown.substr(1)) + 3000);
  EXPECT_EQ(Balance(Currency::Diamond), 30);
  // Two fragments from the special grant, then two and one from the pool. The heroes are drawn, so
  // just the sum is fixed.
  EXPECT_EQ(Fragments({101, 102, 103, 104, 201, 202, 203, 205, 301, 302, 303, 304, 308}), 2 + 2 + 1);
  EXPECT_EQ(ShopManager::Instance().GetCdRemaining(Cards::Get().神奇宝箱), 14400);
}

// A box draws every position of its pool with the injected random, credits it
// before the chest opens, and shows what it credited.
TEST_F(ShopPageTest, TheGoldenBoxDrawsPoolThreeAndTheChestShowsWhatWasCredited) {
  OpenShop();
  Find<ShopGetGoldenBox>()->Click();
  ads.End(true);
  Frames(2);
  engine::Popup* chest = Showing(economy::BonusUtils::BonusPopupLuckyDraw);
  ASSERT_NE(chest, nullptr);
  // The balance is taken while the chest is still showing, which proves the credit came before the
  // player confirmed anything. Two amounts are accepted because the pool holds both and the draw
  // decides.
  const int gold = Balance(Currency::Gold);
  EXPECT_TRUE(gold == 1000 || gold == 2000) << gold;
  EXPECT_EQ(Balance(Currency::Diamond), 10);
  EXPECT_EQ(Fragments({101, 102, 103, 104, 201, 202, 203, 205}), 1);
  // Gives the chest time to open and show its contents.
  Seconds(3);
  // The expected text goes through the shop's own number formatter, since large amounts may not be
  // shown as plain digits.
  EXPECT_TRUE(Shows("x" + core::ValueRegulate::OnIntUpCeilTransformStr(gold, true)))
      << "the chest shows the gold it credited";
  EXPECT_TRUE(Shows("x10")) << "and the diamonds";
  // Confirming must not credit a second time, so the balance is compared with the one read before.
  TapText("领取");
  Seconds(1);
  EXPECT_EQ(Balance(Currency::Gold), gold) << "the chest only displays";
}

TEST_F(ShopPageTest, TheExchangeSellsGoldForDiamondsAtTheTablesRate) {
  struct Case {
    const char* name;
    int position, diamonds;
    int diamondsAfter, goldAfter;
    const char* popup;
  };
  // The price at position 1 is 50 diamonds for 5000 gold: 120 leaves 70, while 49 is one short and
  // leads to the popup that offers an ad. At position 2 the click changes nothing, although the
  // diamonds would be enough.
  const Case cases[] = {
      {"enough diamonds", 1, 120, 70, 5000, economy::BonusUtils::BonusPopupReward},
      {"too few diamonds", 1, 49, 49, 0, 看广告获取资源弹窗::PopupName},
      {"no row at the position: off", 2, 120, 120, 0, nullptr},
  };
  OpenShop();
  ShopGetGoldByDiamond* exchange = Find<ShopGetGoldByDiamond>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    economy::PlayerAssetsManager::ResetForTests();
    // Gold earned by the case before would otherwise carry over into this one.
    store.DeleteKey("goldNumberData");
    // Adds the difference to whatever balance there is, so the case starts from its exact number.
    // With 70 diamonds and a case of 49, the change is -21.
    economy::PlayerAssetsManager::Instance().ChangeFinancial(
        Currency::Diamond, c.diamonds - Balance(Currency::Diamond), economy::MoneyMethods::GM);
    exchange->positionInShop = c.position;
    // Called by hand so that the exchange takes up the new position; the object has been awake
    // since the page opened.
    exchange->Awake();
    exchange->Click();
    Frames(2);
    EXPECT_EQ(Balance(Currency::Diamond), c.diamondsAfter);
    EXPECT_EQ(Balance(Currency::Gold), c.goldAfter);
    engine::Popup* top = engine::ViewManager::Instance().TopShowing();
    EXPECT_EQ(top ? top->PopupName() : "", c.popup ? c.popup : "");
    EXPECT_EQ(exchange->Available(), c.position == 1);
    CloseAll();
  }
}

// Buy interceptors on a card, in component order: the first that intercepts
// ends the purchase and still hears OnFinally, also when it throws.
struct Interceptor : engine::Component, CardBuyInterceptor {
  bool intercept = false, throws = false;
  // Not owned, and null until set. It must be assigned before the card is bought, since each
  // callback writes through it without a check.
  std::vector<std::string>* log = nullptr;
  std::string name;
  bool Intercept() override {
    log->push_back(name + ".Intercept");
    return intercept;
  }
  void OnIntercepted() override {
    log->push_back(name + ".OnIntercepted");
    if (throws) throw std::runtime_error("boom");
  }
  void OnFinally(bool intercepted) override {
    log->push_back(name + ".OnFinally " + (intercepted ? "1" : "0"));
  }
};

TEST_F(ShopPageTest, BuyInterceptorsRunInOrderAndTheFirstThatInterceptsEndsThePurchase) {
  struct Case {
    const char* name;
    bool firstIntercepts, firstThrows, secondIntercepts;
    std::vector<std::string> log;
    bool clicked;
  };
  // In the second case b would intercept as well, so its absence from the log shows that it is not
  // even asked once a has ended the purchase. OnFinally goes to each interceptor that was asked,
  // with false for one that let the purchase pass.
  const Case cases[] = {
      {"none intercepts",
       false,
       false,
       false,
       {"a.Intercept", "a.OnFinally 0", "b.Intercept", "b.OnFinally 0"},
       true},
      {"the first intercepts", true, false, true, {"a.Intercept", "a.OnIntercepted", "a.OnFinally 1"}, false},
      {"the second intercepts",
       false,
       false,
       true,
       {"a.Intercept", "a.OnFinally 0", "b.Intercept", "b.OnIntercepted", "b.OnFinally 1"},
       false},
      {"the first throws", true, true, false, {"a.Intercept", "a.OnIntercepted", "a.OnFinally 1"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    engine::GameObject* o = engine.CreateObject("Card");
    auto* card = o->AddComponent<ShopCard>();
    // a is added before b, and that order is what the logs expect.
    auto* a = o->AddComponent<Interceptor>();
    auto* b = o->AddComponent<Interceptor>();
    a->name = "a", b->name = "b";
    a->log = b->log = &log;
    a->intercept = c.firstIntercepts, a->throws = c.firstThrows, b->intercept = c.secondIntercepts;
    card->SetCard(&Cards::Get().黄金宝箱);
    bool clicked = false;
    card->AddOnClick([&](const economy::Card&) { clicked = true; });
    // The exception has to reach the caller of BuyCard, and the log compared below must
    // nevertheless end with the OnFinally of the one that threw.
    if (c.firstThrows)
      EXPECT_THROW(card->BuyCard(), std::runtime_error);
    else
      card->BuyCard();
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(clicked, c.clicked);
    // The interceptors point to this pass's log, so the object is destroyed and a frame run before
    // the log goes out of scope.
    engine.Destroy(o);
    Frames(1);
  }
  ShopCard* none = engine.CreateObject("NoCard")->AddComponent<ShopCard>();
  // A card slot refuses null with an exception instead of treating it as a way to empty the slot.
  EXPECT_THROW(none->SetCard(nullptr), std::invalid_argument);
}

// The daily box card: the first box needs no ad, later ones do; each bought
// box lowers the day's ten; the miracle card under its cooldown offers the
// shortening ad.
TEST_F(ShopPageTest, TheDailyBoxCardsFirstBoxIsFreeAndEachBoxCountsDown) {
  OpenShop(true);
  // Leaves just the first box free. With the ad button's free click still open, it could not be
  // told which of the two rules let the purchase through.
  store.SetInt(ShopGetByAdBase::第一次出两个貂蝉Key, 0);
  ShopUI* ui = ShopUI::GetInstance();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->m_GoldTimesText->text, "剩余免费次数：10/10");
  ShopCard* card = ui->m_GoldCard.Get();
  card->Click();
  Frames(2);
  EXPECT_TRUE(ads.requests.empty()) << "the first box is free";
  ASSERT_NE(Showing(economy::BonusUtils::BonusPopupLuckyDraw), nullptr);
  // The free box spends one of the day's ten like any other: 10 becomes 9.
  EXPECT_EQ(ui->m_GoldTimesText->text, "剩余免费次数：9/10");
  CloseAll();
  card->Click();
  ASSERT_EQ(ads.requests.size(), 1u);
  ads.End(false);
  Frames(2);
  EXPECT_EQ(ui->m_GoldTimesText->text, "剩余免费次数：9/10") << "an ad not watched buys nothing";
  EXPECT_EQ(Showing(economy::BonusUtils::BonusPopupLuckyDraw), nullptr);
  // Jumps to the last box of the day, after which the label changes from a count to the sold-out
  // text.
  store.SetInt(ShopUI::FreeBoxTimes, 1);
  card->Click();
  ads.End(true);
  Frames(2);
  EXPECT_EQ(ui->m_GoldTimesText->text, "免费次数已用完");
  CloseAll();
  wallClock.SetUnixSeconds(kMidnight + 60);
  // A single frame is enough. The page notices the new day while it is open and need not be opened
  // again.
  Frames(1);
  EXPECT_EQ(ui->m_GoldTimesText->text, "剩余免费次数：10/10") << "a new day gives ten again, page open";

  // The shortening display of a card whose ad takes hours off its cooldown.
  engine::GameObject* o = engine.CreateObject("Miracle");
  auto* miracle = o->AddComponent<ShopCard>();
  auto* yingdi = o->AddComponent<YingDiCardUpdateInterceptor>();
  engine::GameObject* free = engine.CreateObject("Free", o);
  miracle->freeText = free->AddComponent<engine::Text>();
  yingdi->refreshTimeText = engine.CreateObject("Refresh", o)->AddComponent<engine::Text>();
  // The cooldown is stored as the moment it ends, not as a length. An hour from now gives the
  // 1:00:00 shown below.
  ShopManager::Instance().SetWhenCoolDown(Cards::Get().神奇宝箱, wallClock.NowUnixSeconds() + 3600);
  miracle->SetCard(&Cards::Get().神奇宝箱);
  Frames(2);
  EXPECT_EQ(miracle->freeText->text, "加速2小时");
  EXPECT_EQ(yingdi->refreshTimeText->text, "1:00:00后免费");
  // The card is still cooling down, but with this interceptor it must not report so, or the click
  // would stop before the ad.
  EXPECT_FALSE(miracle->UnderCd()) << "a click goes on to the shortening ad";
  // Exactly the end of the cooldown, with 0 s left, already counts as free.
  wallClock.SetUnixSeconds(wallClock.NowUnixSeconds() + 3600);
  Frames(2);
  EXPECT_EQ(miracle->freeText->text, "免费");
  EXPECT_EQ(yingdi->refreshTimeText->text, "");
}

// A mystery-shop fixture: slot 1 sells two fragments of hero 101 for 20
// diamonds, slot 2 one of hero 302 for three ads.
class MysteryShopTest : public ShopPageTest {
 protected:
  // Writes one slot's goods in the JSON form kept in the store: a single hero offer, the currency
  // as its number, and the other rewards at zero. A price in ads uses cost 0 and a positive ad
  // count.
  static std::string Goods(int hero, int count, Currency currency, int cost, int ads) {
    return R"({"_type":3,"_heroFragments":[{"HeroId":)" + std::to_string(hero) + R"(,"Count":)" +
           std::to_string(count) + R"(,"Currency":)" + std::to_string(static_cast<int>(currency)) +
           R"(,"Cost":)" + std::to_string(cost) + R"(,"AdCount":)" + std::to_string(ads) +
           R"(}],"_gold":0,"_diamond":0,"_danScore":0,"_passCardScore":0,"heroFragmentIndex":0})";
  }
  // Goods and refresh time go into the store before the page opens. With the refresh an hour
  // ahead, the page takes these goods instead of drawing new ones.
  void OpenMystery() {
    store.SetString("MysteryCD", std::to_string(kMorning + 3600));
    store.SetString("MysteryRewardInex1", Goods(101, 2, Currency::Diamond, 20, 0));
    store.SetString("MysteryRewardInex2", Goods(302, 1, Currency::Gold, 0, 3));
    store.SetString("MysteryRewardInex3", Goods(201, 1, Currency::Gold, 0, 1));
    OpenShop();
  }
  // Slots are matched by their position, since the order of the search result says nothing about
  // it. An unknown position fails the test and returns null.
  MysteryShopItem* Slot(int i) {
    for (MysteryShopItem* item : engine.FindObjectsOfType<MysteryShopItem>(true))
      if (item->positionInShop == i) return item;
    ADD_FAILURE() << "no slot " << i;
    return nullptr;
  }
  // Adds to the balance and does not set it, so repeated calls build up.
  void GiveDiamonds(int n) {
    economy::PlayerAssetsManager::Instance().ChangeFinancial(Currency::Diamond, n, economy::MoneyMethods::GM);
  }
};

TEST_F(MysteryShopTest, ASlotBoughtForDiamondsIsChargedCreditedOnceAndSoldOut) {
  OpenMystery();
  MysteryShopItem* slot = Slot(1);
  EXPECT_EQ(slot->BtnText->text, "20");
  GiveDiamonds(19);
  slot->FreeBtnEvent();
  Frames(2);
  EXPECT_NE(Showing(看广告获取资源弹窗::PopupName), nullptr) << "too few diamonds";
  EXPECT_EQ(Balance(Currency::Diamond), 19);
  EXPECT_EQ(progression::HeroManager::GetFragment(101), 0);
  CloseAll();
  // 19 and 6 make 25, which covers the price of 20 and leaves 5. The refused attempt before took
  // nothing.
  GiveDiamonds(6);
  slot->FreeBtnEvent();
  Frames(2);
  EXPECT_EQ(Balance(Currency::Diamond), 5);
  EXPECT_EQ(progression::HeroManager::GetFragment(101), 2);
  EXPECT_NE(Showing(economy::BonusUtils::BonusPopupReward), nullptr);
  EXPECT_EQ(slot->BtnText->text, "售完");
  EXPECT_TRUE(slot->shade->ActiveSelf());
  CloseAll();
  slot->FreeBtnEvent();
  Frames(2);
  EXPECT_EQ(Balance(Currency::Diamond), 5) << "sold until the refresh";
  EXPECT_EQ(progression::HeroManager::GetFragment(101), 2);
}

TEST_F(MysteryShopTest, ASlotPricedInAdsCountsEachWatchedAdAndGrantsAtTheLast) {
  OpenMystery();
  MysteryShopItem* slot = Slot(2);
  EXPECT_EQ(slot->BtnText->text, "0/3");
  EXPECT_EQ(Slot(3)->BtnText->text, "免费") << "a price of one ad";
  // The second step is an ad broken off, which leaves the count at 1/3. The third watched ad is
  // therefore the fourth click; it grants the fragment and goes straight to sold out without ever
  // showing 3/3.
  const struct {
    bool watched;
    const char* text;
    int fragments;
  } steps[] = {{true, "1/3", 0}, {false, "1/3", 0}, {true, "2/3", 0}, {true, "售完", 1}};
  for (const auto& s : steps) {
    slot->FreeBtnEvent();
    ads.End(s.watched);
    Frames(2);
    EXPECT_EQ(slot->BtnText->text, s.text);
    EXPECT_EQ(progression::HeroManager::GetFragment(302), s.fragments);
  }
  // The slot is marked as sold separately, so the count can start from 0 for the next goods.
  EXPECT_EQ(economy::MysteryShopManager::AdsWatched(2), 0) << "the progress returns to 0";
}

TEST_F(MysteryShopTest, TheRefreshAdRedrawsAtOnceAndAFailedOneLeavesTheClockRunning) {
  OpenMystery();
  MysteryShopContent* content = Find<MysteryShopContent>();
  // The label is renewed by the section's own clock step, about once a second, and 1.2 s is sure
  // to include one. The wall clock stands still meanwhile, which is why the full hour is still
  // shown.
  Seconds(1.2);
  EXPECT_EQ(content->CdText->text, "1:00:00");
  content->ShowRefreshAd();
  ads.End(false);
  // Ten minutes of the hour are gone: 3600 - 600 = 3000 s, shown as 50:00.
  wallClock.SetUnixSeconds(kMorning + 600);
  Seconds(1.2);
  EXPECT_EQ(Slot(1)->mystery.id, 101) << "a failed ad leaves the goods";
  EXPECT_EQ(content->CdText->text, "50:00") << "and the clock running";

  // Marked as sold by hand, so that the redraw can be seen to clear the mark together with the
  // goods.
  economy::MysteryShopManager::MarkSold(1);
  content->ShowRefreshAd();
  ads.End(true);
  Frames(2);
  // The new four hours count from the moment the ad ends, 10:10, and not from the old refresh time
  // of 11:00.
  EXPECT_EQ(economy::MysteryShopManager::RefreshAt(), kMorning + 600 + 14400);
  EXPECT_FALSE(economy::MysteryShopManager::IsSold(1));
  EXPECT_NE(store.GetString("MysteryRewardInex1"), Goods(101, 2, Currency::Diamond, 20, 0)) << "redrawn";
  EXPECT_NE(Slot(1)->BtnText->text, "售完");

  // The 4 hours run out while the section is open: the next clock step redraws.
  economy::MysteryShopManager::MarkSold(2);
  // Exactly the refresh time, with no second beyond it, must already redraw. The next one is then
  // another 14400 s later.
  wallClock.SetUnixSeconds(kMorning + 600 + 14400);
  Seconds(1.2);
  EXPECT_FALSE(economy::MysteryShopManager::IsSold(2));
  EXPECT_EQ(economy::MysteryShopManager::RefreshAt(), kMorning + 600 + 2 * 14400);
}

// The ad outlives the page: leaving the home scene while it plays still
// grants what was watched for, and spends the use.
TEST_F(MysteryShopTest, APurchaseWhosePageClosedDuringTheAdStillGrants) {
  OpenMystery();
  Find<ShopGetGold>()->Click();
  Slot(2)->FreeBtnEvent();
  Find<ShopGetGoldenBox>()->Click();
  // All three ads are open at once. FakeAds ends them in the order of the clicks: gold, slot 2,
  // golden box.
  ASSERT_EQ(ads.requests.size(), 3u);
  // Loading the home scene again replaces the page, so the buttons that asked for the ads are gone
  // when the callbacks run. The callbacks may rely only on what outlives the scene.
  ASSERT_TRUE(engine.Scenes().LoadScene(ShellScenes::kHome));
  Frames(3);
  ads.End(true);
  ads.End(true);
  ads.End(true);
  Frames(2);
  // A lower bound, since the box may draw 2000 instead of 1000; the 800 is the least expected from
  // the gold button.
  EXPECT_GE(Balance(Currency::Gold), 800 + 1000);
  EXPECT_EQ(store.GetInt("ShopGetGoldCurrentTime", -1), 9);
  EXPECT_EQ(store.GetInt("GetGoldenBoxCurrentTime", -1), 9);
  // Slot 2 costs three ads, so this one only moves its progress to 1 and grants nothing yet.
  EXPECT_EQ(economy::MysteryShopManager::AdsWatched(2), 1);
  EXPECT_EQ(Fragments({101, 102, 103, 104, 201, 202, 203, 205}), 1) << "the golden box's fragment";
}

}  // namespace
}  // namespace siege::shell

namespace siege::shell {
namespace {

// The back key closes a popup over the shop first, then the shop to the camp tab.
TEST_F(ShopPageTest, TheBackKeyClosesThePopupOverTheShopFirstThenTheShop) {
  OpenShop();
  TabGroup* tabs = MergeUI::GetInstance()->tab.Get();
  Find<ShopGetGold>()->Click();
  ads.End(true);
  Frames(2);
  ASSERT_NE(Showing(economy::BonusUtils::BonusPopupReward), nullptr);
  // The popup and the shop could both react to this key. The tab still being the shop shows that a
  // single press reaches just one of them.
  Back();
  Seconds(0.5);
  EXPECT_EQ(tabs->SelectedTab(), MainTabs::Shop) << "that press was the popup's";
  // Makes sure no popup is left, so the next press can only be meant for the shop.
  CloseAll();
  Back();
  Seconds(0.5);
  EXPECT_EQ(tabs->SelectedTab(), MainTabs::Camp);
  ASSERT_NE(ExitApp::Instance(), nullptr);
  EXPECT_FALSE(ExitApp::Instance()->canExit) << "closing the shop is no step towards quitting";
  // With the camp tab selected the shop must ignore the key, or it would change tabs from a page
  // that is not its own.
  Back();
  Seconds(0.5);
  EXPECT_EQ(tabs->SelectedTab(), MainTabs::Camp) << "the back key on the camp page is not the shop's";
  ShopUI::GetInstance()->Show(false);
  Seconds(0.5);
  EXPECT_EQ(tabs->SelectedTab(), MainTabs::Shop) << "Show opens the shop's tab";
}

}  // namespace
}  // namespace siege::shell
