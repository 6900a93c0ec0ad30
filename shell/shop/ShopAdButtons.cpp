/*
 * Runs the shop buttons that pay out for a watched ad, and the exchange of diamonds for gold. A
 * click starts a purchase on the global routine host; when it succeeds the reward is credited and
 * shown, then one use is taken off the stored count and the cooldown is set. Count and daily
 * boundary live in the settings store under the offer's keys, so static helpers can finish a
 * purchase whose button is gone. Currency buttons pay a reward drawn beforehand and draw the next
 * one in SetCurrencyTime, while the boxes draw on success.
 */
#include "shell/shop/ShopAdButtons.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "campaign/guide/GuideManager.h"
#include "campaign/guide/GuideStep.h"
#include "core/PrefValue.h"
#include "core/TimeManger.h"
#include "economy/BonusManager.h"
#include "economy/PlayerAssetsManager.h"
#include "economy/ShopManager.h"
#include "economy/rewards/BonusUtils.h"
#include "engine/GameObject.h"
#include "engine/RoutineHost.h"
#include "engine/ui/ViewManager.h"
#include "shell/ImageUtils.h"
#include "shell/rewards/看广告获取资源弹窗.h"

namespace siege::shell {

namespace {

using economy::BonusResult;
using economy::Cards;
using economy::MoneyMethods;
using economy::ShopManager;

engine::ISettingsStore& Store() { return core::PrefStore(); }

void ShowPopup(engine::Popup* popup) {
  if (popup) popup->Show();
}

void ShowRewards(const std::vector<BonusResult>& rewards, MoneyMethods method) {
  ShowPopup(economy::BonusUtils::GetRewardClaim(rewards, method, true));
}

// Expects rewards that are already credited: without a popup it just returns, and the tutorial
// mark is not set either. The listener is added before Show, so it is in place for the hide that
// follows.
void ShowChest(const std::vector<BonusResult>& rewards, MoneyMethods method, const economy::Card& card,
               bool closesTutorial) {
  engine::Popup* popup = economy::BonusUtils::GetLucyDraw(rewards, method, true, card.title);
  if (!popup) return;
  if (closesTutorial)
    popup->OnHideFinished().AddListener([] {
      // Without the home scene's machine the mark is stored for it to find.
      if (campaign::GuideManager* guide = campaign::GuideManager::Instance())
        guide->SetShown(ShopGetMiracleBox::GuideClosed, true);
      else
        Store().SetInt(campaign::GuideStep::KeyOf(ShopGetMiracleBox::GuideClosed), 1);
    });
  popup->Show();
}

}  // namespace

// --- ShopGetByAdBase -----------------------------------------------------------

int ShopGetByAdBase::StoredCount(const ShopAdOffer& o) { return Store().GetInt(o.countKey, 1); }

int ShopGetByAdBase::currentTime() const { return StoredCount(offer); }

namespace {

// A boundary that was never stored reads as 0, which lies before now, so a first run counts as a
// new day and gets its full uses. The comparison is strict: during the boundary second itself the
// old day still holds.
bool DayOver(const ShopAdOffer& o) { return Store().GetInt(o.boundaryKey, 0) < core::TimeManger::GetTimeStamp(); }

void StoreNextBoundary(const ShopAdOffer& o) {
  Store().SetInt(o.boundaryKey, static_cast<int32_t>(core::TimeManger::OnGetTwoentyFourTime()));
}

// The day's last use keeps only the cooldown the purchase gave the card.
void CoolDownUnlessLast(const ShopAdOffer& o, int left) {
  if (left > 0 && o.card) ShopManager::Instance().SetWhenCoolDown(*o.card, core::TimeManger::GetLiftTimes(o.cdTime));
}

}  // namespace

// Count and boundary are written together. With the old boundary left in place, the next check
// would refill the count again and undo each use.
bool ShopGetByAdBase::ResetIfDue(const ShopAdOffer& o) {
  if (!DayOver(o)) return false;
  Store().SetInt(o.countKey, o.maxTime);
  StoreNextBoundary(o);
  return true;
}

// With 10 uses stored this writes 9 and sets the cooldown; with 1 stored it writes 0 and sets
// none. ReduceTime does the same for a live button and updates its view too.
void ShopGetByAdBase::SpendOne(const ShopAdOffer& o) {
  const int left = StoredCount(o) - 1;
  Store().SetInt(o.countKey, left);
  CoolDownUnlessLast(o, left);
}

// The rewards come back already credited, so a caller may only show them; applying them again
// would pay twice.
std::vector<BonusResult> ShopGetByAdBase::DrawAndCredit(int pool, MoneyMethods method) {
  economy::BonusManager& bonus = economy::BonusManager::Instance();
  std::vector<BonusResult> rewards = bonus.DrawPool(pool);
  for (const BonusResult& r : rewards) bonus.ApplyBonus(r, method, 1);
  return rewards;
}

void ShopGetByAdBase::Shade(bool shaded) {
  if (engine::Image* shade = image_Shade.Get()) shade->GetGameObject()->SetActive(shaded);
  if (engine::Button* b = button_GetCurrency.Get()) {
    ImageUtils::SetGray(b->GetGameObject()->GetComponent<engine::Image>(), shaded);
    b->interactable = !shaded;
  }
}

void ShopGetByAdBase::TrySetFullOfCurrencyTime() {
  if (!DayOver(offer)) return;
  // The label may still hold the countdown to the next day, so it is hidden first. SetCurrencyTime
  // then turns it on again for the currency buttons, which show their amount there; in the reverse
  // order that amount would vanish.
  if (engine::Text* t = text_CurrencyCount.Get()) t->GetGameObject()->SetActive(false);
  SetCurrencyTime(offer.maxTime);
  StoreNextBoundary(offer);
}

void ShopGetByAdBase::Start() { StartUp(); }

// Each call adds another click listener, so this must run once per button. The listener keeps a
// handle instead of a bare pointer and does nothing once the component is gone.
void ShopGetByAdBase::StartUp() {
  TrySetFullOfCurrencyTime();
  engine::Handle<ShopGetByAdBase> self(this);
  if (engine::Button* b = button_GetCurrency.Get())
    b->onClick.AddListener([self] {
      if (ShopGetByAdBase* s = self.Get()) s->Click();
    });
  // Read after the refill above, so a button used up yesterday starts unlocked today.
  Shade(currentTime() <= 0);
}

// Two separate limits show here: a running cooldown hides the button behind its clock, while a
// count of 0 leaves it visible but shaded. The refill comes before the count is read, so the frame
// that passes the boundary already shows the full number, such as 10/10.
void ShopGetByAdBase::Update() {
  const int64_t cd = offer.card ? ShopManager::Instance().GetCdRemaining(*offer.card) : 0;
  engine::GameObject* cdDisplay = text_Cd ? text_Cd->GetGameObject()->Parent() : nullptr;
  if (cdDisplay) cdDisplay->SetActive(cd > 0);
  if (engine::Button* b = button_GetCurrency.Get()) b->GetGameObject()->SetActive(cd <= 0);
  if (cd > 0 && text_Cd) text_Cd->text = core::TimeManger::parseTimeSeconds(static_cast<int>(cd), 0) + CDSuffix;
  TrySetFullOfCurrencyTime();
  const int count = currentTime();
  if (engine::Text* t = text_CurrentTime.Get())
    t->text = "剩余免费次数:" + std::to_string(count) + "/" + std::to_string(offer.maxTime);
  if (count <= 0)
    if (engine::Text* t = text_CurrencyCount.Get()) {
      // With no uses left, this label shows the time until the daily boundary instead of an
      // amount.
      t->GetGameObject()->SetActive(true);
      t->text = core::TimeManger::parseTimeSeconds(
          static_cast<int>(core::TimeManger::OnGetTwoentyFourTime() - core::TimeManger::OnAtGameTime()), 0);
    }
}

void ShopGetByAdBase::SetCurrencyTime(int time) {
  Store().SetInt(offer.countKey, time);
  Shade(time <= 0);
}

// Must follow the grant: on a currency button SetCurrencyTime replaces the drawn reward that the
// grant pays out. The second currentTime() reads the lowered count, so the last use, going from 1
// to 0, sets no cooldown.
void ShopGetByAdBase::ReduceTime() {
  SetCurrencyTime(currentTime() - 1);
  CoolDownUnlessLast(offer, currentTime());
}

std::vector<BonusResult> ShopGetByAdBase::GetReward(int id, MoneyMethods moneyMethod) {
  return DrawAndCredit(id, moneyMethod);
}

void ShopGetByAdBase::Click() {
  // The key reads 1 until the first click on an ad button, 2 while the tutorial's draw is still
  // owed, and 0 once the miracle box has given it. The 2 has to be stored before SuccessCallback,
  // because on the miracle box that very call looks for it in Draw.
  if (Store().GetInt(第一次出两个貂蝉Key, 1) == 1) {
    Store().SetInt(第一次出两个貂蝉Key, 2);
    SuccessCallback();
    return;
  }
  if (!offer.card) return;
  // The purchase runs on the engine's host and is decided by the ad itself:
  // a button gone by then (page closed) still gets what was watched for.
  engine::Handle<ShopGetByAdBase> self(this);
  engine::RoutineHost::Global().StartRoutine(
      ShopManager::BuyCard(*offer.card, [self, copy = offer, alone = grantAlone](bool ok) {
        if (!ok) return;
        if (ShopGetByAdBase* s = self.Get()) {
          s->SuccessCallback();
          s->ReduceTime();
          if (s->OnSuccess) s->OnSuccess();
          return;
        }
        // No Update of this button can refill the count any more, so a boundary passed during the
        // ad is settled here first. If 1 use was left from the old day, the count becomes 10 and
        // then 9; without the reset, the later refill would wipe out this use.
        ResetIfDue(copy);
        if (alone) alone(copy);
        SpendOne(copy);
      }));
}

// --- the currency buttons ------------------------------------------------------

const std::vector<BonusResult>& ShopGetCurrencyBase::Bonus() {
  // A flag of its own, because an empty draw is a valid result too and must not be drawn again on
  // each call.
  if (!_hasCache) {
    _cachedBonus = GetBonus();
    _hasCache = true;
  }
  return _cachedBonus;
}

std::vector<BonusResult> ShopGetCurrencyBase::GetBonus() { return economy::BonusManager::Instance().DrawPool(offer.pool); }

void ShopGetCurrencyBase::ShowAmount() {
  if (engine::Text* t = text_CurrencyCount.Get()) {
    t->GetGameObject()->SetActive(true);
    t->text = "x" + std::to_string(GetCurrencyCount());
  }
}

void ShopGetCurrencyBase::SetCacheBonus() {
  _cachedBonus = GetBonus();
  _hasCache = true;
  ShowAmount();
}

void ShopGetCurrencyBase::StartUp() {
  ShopGetByAdBase::StartUp();
  ShowAmount();
}

// Reached from both ReduceTime and the daily refill, so either one puts a new reward on offer and
// on the label.
void ShopGetCurrencyBase::SetCurrencyTime(int time) {
  SetCacheBonus();
  ShopGetByAdBase::SetCurrencyTime(time);
}

// The id is ignored, since the reward was drawn before. The cache stays filled here: the free
// first click, which skips ReduceTime, leaves the same amount on offer for the next success.
std::vector<BonusResult> ShopGetCurrencyBase::GetReward(int, MoneyMethods moneyMethod) {
  const std::vector<BonusResult> rewards = Bonus();
  for (const BonusResult& r : rewards) economy::BonusManager::Instance().ApplyBonus(r, moneyMethod, 1);
  return rewards;
}

void ShopGetCurrencyBase::SuccessCallback() { ShowRewards(GetReward(offer.pool, offer.method), offer.method); }

namespace {

ShopAdOffer Offer(const economy::Card& card, const char* countKey, const char* boundaryKey, int maxTime, int cd,
                  int pool, MoneyMethods method) {
  return ShopAdOffer{&card, countKey, boundaryKey, maxTime, cd, pool, method};
}

// The cached draw went away with its button, so this one draws from the pool again.
void GrantCurrencyAlone(const ShopAdOffer& o) {
  ShowRewards(ShopGetByAdBase::DrawAndCredit(o.pool, o.method), o.method);
}

// Adds up in 64 bits and caps the result, so two rewards of 1500000000 give 2147483647 instead of
// overflowing an int.
int Sum(const std::vector<BonusResult>& rewards, int (BonusResult::*amount)() const) {
  int64_t total = 0;
  for (const BonusResult& r : rewards) total += (r.*amount)();
  return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

}  // namespace

ShopGetDiamond::ShopGetDiamond() {
  offer = Offer(Cards::Get().看广告获取钻石, "ShopGetDiamondCurrentTime", "GetDiamondTwentyFour", 10, 60, 1,
                MoneyMethods::商店获取免费钻石);
  grantAlone = GrantCurrencyAlone;
}
int ShopGetDiamond::GetCurrencyCount() { return Sum(Bonus(), &BonusResult::GetDiamond); }

ShopGetGold::ShopGetGold() {
  offer = Offer(Cards::Get().看广告获取金币, "ShopGetGoldCurrentTime", "GetGoldTwentyFour", 10, 60, 2,
                MoneyMethods::商店获取免费金币);
  grantAlone = GrantCurrencyAlone;
}
int ShopGetGold::GetCurrencyCount() { return Sum(Bonus(), &BonusResult::GetGold); }

// --- the boxes -------------------------------------------------------------------

ShopGetGoldenBox::ShopGetGoldenBox() {
  offer = Offer(Cards::Get().黄金宝箱, "GetGoldenBoxCurrentTime", "GetGoldenBoxTwentyFour", 10, 60, 3,
                MoneyMethods::普通宝箱);
  grantAlone = [](const ShopAdOffer& o) { ShowChest(DrawAndCredit(o.pool, o.method), o.method, *o.card, false); };
}

void ShopGetGoldenBox::SuccessCallback() {
  ShowChest(GetReward(offer.pool, offer.method), offer.method, *offer.card, false);
}

ShopGetMiracleBox::ShopGetMiracleBox() {
  offer = Offer(Cards::Get().神奇宝箱, "GetMiracleBoxCurrentTime", "GetMiracleBoxTwentyFour", INT32_MAX, 14400, 4,
                MoneyMethods::神奇宝箱);
  // Goes through Draw and not DrawAndCredit, so the tutorial's fragments are given even when the
  // page was closed during the ad.
  grantAlone = [](const ShopAdOffer& o) { ShowChest(Draw(o.pool, o.method), o.method, *o.card, true); };
}

std::vector<BonusResult> ShopGetMiracleBox::Draw(int pool, MoneyMethods method) {
  if (Store().GetInt(第一次出两个貂蝉Key, 1) != 2) return DrawAndCredit(pool, method);
  // The tutorial's draw: two fragments of Diao Chan, once.
  Store().SetInt(第一次出两个貂蝉Key, 0);
  std::vector<BonusResult> rewards;
  // Two rewards of one fragment each, not one of two, so the chest receives two entries. Each is
  // credited here, as DrawAndCredit does for an ordinary draw.
  for (int i = 0; i < 2; ++i) {
    economy::HeroFragment fragment;
    fragment.HeroId = TutorialHero;
    fragment.Count = 1;
    rewards.emplace_back(economy::BonusType::HeroFragment, std::vector<economy::HeroFragment>{fragment}, 0, 0);
    economy::BonusManager::Instance().ApplyBonus(rewards.back(), method, 1);
  }
  return rewards;
}

std::vector<BonusResult> ShopGetMiracleBox::GetReward(int id, MoneyMethods moneyMethod) {
  return Draw(id, moneyMethod);
}

void ShopGetMiracleBox::SuccessCallback() {
  ShowChest(GetReward(offer.pool, offer.method), offer.method, *offer.card, true);
}

void ShopGetMiracleBox::StartUp() {
  ShopGetByAdBase::StartUp();
  engine::Handle<ShopGetMiracleBox> self(this);
  if (engine::Button* b = button_ADReduceCD.Get())
    b->onClick.AddListener([self] {
      if (ShopGetMiracleBox* s = self.Get()) s->ReduceCD();
    });
}

void ShopGetMiracleBox::Update() {
  ShopGetByAdBase::Update();
  // The shortening ad is offered only while the cooldown runs.
  if (engine::Button* b = button_ADReduceCD.Get())
    b->GetGameObject()->SetActive(ShopManager::Instance().GetCdRemaining(*offer.card) > 0);
}

// Passes no callback, so no box is drawn and no use is spent; whatever happens to the cooldown is
// up to BuyCard.
void ShopGetMiracleBox::ReduceCD() {
  engine::RoutineHost::Global().StartRoutine(ShopManager::BuyCard(*offer.card));
}

// --- gold for diamonds -------------------------------------------------------------

void ShopGetGoldByDiamond::Awake() {
  engine::Handle<ShopGetGoldByDiamond> self(this);
  if (engine::Button* b = button_GetCurrency.Get())
    b->onClick.AddListener([self] {
      if (ShopGetGoldByDiamond* s = self.Get()) s->Click();
    });
  // positionInShop selects the row and is read just this once, so it must be set before Awake
  // runs.
  const std::optional<BonusResult> rate = economy::BonusManager::Instance().GetBonusItem(Pool, positionInShop);
  // A level the table has no rate for turns the exchange off instead of
  // selling at a made-up one.
  available_ = rate && rate->GetGold() > 0 && rate->GetDiamond() > 0;
  if (available_) {
    m_ReduceCurrencyCount = rate->GetDiamond();
    m_AddCurrencyCount = rate->GetGold();
  }
  if (engine::Text* t = text_ReduceCurrencyCount.Get()) t->text = available_ ? std::to_string(m_ReduceCurrencyCount) : "-";
  if (engine::Text* t = text_AddCurrencyCount.Get()) t->text = available_ ? std::to_string(m_AddCurrencyCount) : "-";
  if (engine::Button* b = button_GetCurrency.Get()) b->SetInteractable(available_);
}

void ShopGetGoldByDiamond::Click() {
  if (!available_) return;
  economy::PlayerAssetsManager& assets = economy::PlayerAssetsManager::Instance();
  if (assets.GetFinancial(economy::Currency::Diamond) < m_ReduceCurrencyCount) {
    看广告获取资源弹窗::ShowCurrency(economy::Currency::Diamond);
    return;
  }
  // The diamonds go first, and a negative result ends the exchange before any gold is added. At a
  // rate of 100 diamonds for 500 gold, a player with 80 never gets here, because the check above
  // opens the ad popup instead.
  if (assets.ChangeFinancial(economy::Currency::Diamond, -m_ReduceCurrencyCount,
                             MoneyMethods::商店获取免费钻石) < 0)
    return;
  assets.ChangeFinancial(economy::Currency::Gold, m_AddCurrencyCount, MoneyMethods::商店获取免费金币);
  ShowRewards({economy::BonusUtils::CurrencyToBonus(economy::Currency::Gold, m_AddCurrencyCount)},
              MoneyMethods::商店获取免费金币);
}

}  // namespace siege::shell
