/*
 * Runs the daily sign-in for both its kinds, each with its own pair of store keys: a count of days
 * signed and the time until which today counts as signed. Today's cell, its row and the button
 * states are all derived from that pair. A plain take goes from the button through GetReward to
 * Take; a doubled one first waits for the ad in BuyDouble, then joins the same path, or calls Take
 * directly if the popup is gone. Take alone writes the store and grants the reward, while
 * GetReward updates the popup around it.
 */
#include "economy/signin/SignInManager.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "core/TimeManger.h"
#include "economy/BonusManager.h"
#include "economy/rewards/BonusUtils.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/ui/ViewManager.h"
#include "hub/QXHub.h"
#include "progression/IRewardCardService.h"

namespace siege::economy {

namespace {

using core::TimeManger;

engine::ISettingsStore& Store() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (!store) throw std::logic_error("SignInManager: no settings store");
  return *store;
}

const char* DaysKey(bool activity) {
  return activity ? SignInManager::ActivitySignInDaysKey : SignInManager::SignInDaysKey;
}
const char* BoundaryKey(bool activity) {
  return activity ? SignInManager::ActivityLastSignInDayTwentyFourClockKey
                  : SignInManager::LastSignInDayTwentyFourClockKey;
}

// The first row wins if a day appears twice.
SignInBonusItem* RowOfDay(const std::vector<SignInBonusItem*>& rows, int day) {
  for (SignInBonusItem* row : rows)
    if (row->day == day) return row;
  return nullptr;
}

void Report(bool activity, int days) {
  if (!hub::QXHub::IsAnalyticsEnabled()) return;
  const std::vector<std::string> items = {"account:" + std::to_string(days),
                                          std::string("sign_type:") + (activity ? "新春签到" : "签到")};
  hub::QXHub::TrackCustomEvents("sign_in", items);
}

// Polls the purchase once a frame until it is settled. The popup is held by a handle and looked up
// again after the wait, since it can be destroyed meanwhile; the kind and cell count are passed by
// value so that the take can go on without it.
engine::Routine BuyDouble(bool activity, int displayItemNum, engine::Handle<SignInManager> view) {
  auto purchase = progression::IRewardCardService::Current().BuyCard(
      activity ? SignInManager::新春签到双倍奖励 : SignInManager::签到双倍奖励);
  // Stays Fail when no purchase object comes back, so that case also ends in AdEnded and frees the
  // button.
  progression::BuyResult result = progression::BuyResult::Fail;
  if (purchase)
    while ((result = purchase->Poll()) == progression::BuyResult::Waiting) co_await engine::NextFrame();
  if (result != progression::BuyResult::Success) {
    if (SignInManager* v = view.Get()) v->AdEnded();
    co_return;
  }
  // The ad was watched: the doubled take counts whether the popup still shows or not.
  if (SignInManager* v = view.Get()) {
    // Going through the popup also marks its cell and hides its buttons, which Take does not do.
    v->GetReward(2);
  } else {
    SignInManager::Take(activity, 2, displayItemNum);
  }
}

}  // namespace

int SignInManager::StoredDays(bool activity) { return Store().GetInt(DaysKey(activity), 0); }

int64_t SignInManager::LastSignInDayTwentyFourClock(bool activity) {
  // Stored as text when it no longer fits 32 bits; an old integer still reads.
  const std::optional<engine::StoredValue> v = Store().Find(BoundaryKey(activity));
  if (!v) return 0;
  if (const int32_t* i = std::get_if<int32_t>(&*v)) return *i;
  if (const std::string* s = std::get_if<std::string>(&*v)) {
    try {
      return std::stoll(*s);
    } catch (const std::exception&) {
      // Text that is no number or exceeds 64 bits reads as 0, the same as no take stored.
      return 0;
    }
  }
  return 0;
}

bool SignInManager::IsSignInToday(bool activity) {
  return TimeManger::GetTimeStamp() < LastSignInDayTwentyFourClock(activity);
}

int SignInManager::SignInDays(bool activity) {
  const int days = StoredDays(activity);
  // After a take the stored count includes today, so one is taken off to keep the day steady until
  // the boundary. With 3 stored, today is day 4; the take stores 4, and 4 - 1 = 3 still gives day
  // 4.
  return IsSignInToday(activity) ? days - 1 : days;
}

int SignInManager::InCycleDay(bool activity, int displayItemNum) {
  const int n = displayItemNum > 0 ? displayItemNum : 7;
  // A stored count of 0 with a boundary still ahead would give -1, and so cell 0; the clamp makes
  // it cell 1. Otherwise the track wraps: 9 days signed give 9 % 7 + 1 = 3.
  const int days = std::max(0, SignInDays(activity));
  return days % n + 1;
}

std::vector<SignInBonusItem*> SignInManager::GetCurrentSevenDayBonusItems(bool activity) {
  return BonusManager::Instance().GetCurrentSevenData(std::max(0, SignInDays(activity)), activity);
}

SignInBonusItem* SignInManager::GetSignInBonusItem() {
  return RowOfDay(GetCurrentSevenDayBonusItems(isActivity), InCycleDay(isActivity, displayItemNum));
}

engine::Popup* SignInManager::MainSignInClick() {
  engine::Popup* popup = engine::ViewManager::Instance().NewInstance(PopupName);
  if (popup) popup->Show();
  return popup;
}

engine::Popup* SignInManager::MainActivitySignInClick() {
  engine::Popup* popup = engine::ViewManager::Instance().NewInstance(ActivityPopupName);
  if (popup) popup->Show();
  return popup;
}

void SignInManager::Awake() {
  signInDaysKey = DaysKey(isActivity);
  lastSignInDayTwentyFourClockKey = BoundaryKey(isActivity);
}

void SignInManager::Start() {
  if (engine::GameObject* note = doneNote.Get()) note->SetActive(false);
  engine::GameObject* content = signInContent.Get();
  for (int i = 0; content && i < displayItemNum; ++i) {
    // Indexes 0 to 5 get the ordinary cell, 6 and up the seventh-day one.
    const engine::ObjectTemplate& make = i < 6 ? signInItem : signInSevenDayItem;
    engine::GameObject* cell = make ? make(content) : nullptr;
    // A cell that could not be made still takes its place as an empty handle, because index must
    // stay day - 1 for FillCells and GetReward.
    signInItems.emplace_back(cell ? cell->GetComponent<ISignInItem>() : nullptr);
  }
  if (IsSignInToday(isActivity)) {
    HideButtons();
  } else {
    // The listeners hold a handle, not this, so a click after the popup is destroyed does nothing.
    engine::Handle<SignInManager> self(this);
    if (engine::Button* b = button_MultiGetAward.Get())
      b->onClick.AddListener([self] {
        if (SignInManager* s = self.Get()) s->GetAdReward();
      });
    if (engine::Button* b = button_GetAward.Get())
      b->onClick.AddListener([self] {
        if (SignInManager* s = self.Get()) s->GetReward(1);
      });
  }
  // Comes after the loop above, since rows are matched to cells that must already exist.
  FillCells();
}

void SignInManager::FillCells() {
  signInBonusItems = GetCurrentSevenDayBonusItems(isActivity);
  const int today = InCycleDay(isActivity, displayItemNum);
  const bool signed_ = IsSignInToday(isActivity);
  for (SignInBonusItem* row : signInBonusItems) {
    // A row for a day the track has no cell for is content gone wrong, not a reason to stop.
    if (row->day < 1 || row->day > static_cast<int>(signInItems.size())) {
      engine::Log::Error("签到表: 没有第" + std::to_string(row->day) + "天的格子");
      continue;
    }
    ISignInItem* cell = signInItems[static_cast<size_t>(row->day - 1)].Get();
    if (!cell) continue;
    cell->InitItem(*row);
    // With today at 3, days 1 and 2 show as taken, 4 to 7 as to come, and day 3 depends on whether
    // it is signed.
    if (row->day < today) {
      cell->SetCannotReceiveState();
    } else if (row->day > today) {
      cell->SetCanReceiveState();
    } else if (signed_) {
      cell->SetTodayCannotReceiveState();
    } else {
      cell->SetTodayCanReceiveState();
    }
  }
}

bool SignInManager::Take(bool activity, int multi, int displayItemNum) {
  if (IsSignInToday(activity)) return false;
  const int day = InCycleDay(activity, displayItemNum);
  // The row is looked up before anything is written, so a missing row leaves the count and
  // boundary untouched.
  SignInBonusItem* row = RowOfDay(GetCurrentSevenDayBonusItems(activity), day);
  if (!row) {
    engine::Log::Error("签到表: 第" + std::to_string(day) + "天没有奖励");
    return false;
  }
  const int days = StoredDays(activity) + 1;
  // Until the boundary below is stored too, SignInDays would already count today as a past day, so
  // nothing between the two writes may ask for the current day.
  Store().SetInt(DaysKey(activity), days);
  Report(activity, days);
  // 64-bit time as text, read back by LastSignInDayTwentyFourClock.
  Store().SetString(BoundaryKey(activity), std::to_string(TimeManger::OnGetTwoentyFourTime()));
  // The day is recorded before the reward is granted, so a repeated call fails the IsSignInToday
  // test instead of paying twice.
  const BonusResult reward = BonusManager::Instance().GetSignInBonus(*row).Multiply(multi);
  BonusManager::Instance().ApplyBonus(reward, MoneyMethods::每日签到, 1);
  if (engine::Popup* popup = BonusUtils::GetRewardClaim({reward}, MoneyMethods::每日签到, true))
    popup->Show();
  return true;
}

void SignInManager::GetReward(int multi) {
  // Cleared before the checks, so an early return cannot leave the ad button blocked.
  buying_ = false;
  if (multi < 1 || IsSignInToday(isActivity)) return;
  // Read before the take, so the cell marked below is the one whose reward was asked for.
  const int day = InCycleDay(isActivity, displayItemNum);
  if (!Take(isActivity, multi, displayItemNum)) return;
  if (day >= 1 && day <= static_cast<int>(signInItems.size()))
    if (ISignInItem* cell = signInItems[static_cast<size_t>(day - 1)].Get())
      cell->SetTodayCannotReceiveState();
  HideButtons();
}

void SignInManager::GetAdReward() {
  if (buying_ || IsSignInToday(isActivity)) return;
  // Blocks a second ad while one is pending; GetReward or AdEnded lifts it.
  buying_ = true;
  // On the popup manager's host: closing the popup while the ad plays must not lose what was watched.
  engine::ViewManager::Instance().Host().StartRoutine(
      BuyDouble(isActivity, displayItemNum, engine::Handle<SignInManager>(this)));
}

void SignInManager::HideButtons() {
  if (engine::Button* b = button_MultiGetAward.Get()) b->GetGameObject()->SetActive(false);
  if (engine::Button* b = button_GetAward.Get()) b->GetGameObject()->SetActive(false);
  if (engine::GameObject* note = doneNote.Get()) note->SetActive(true);
}

}  // namespace siege::economy
