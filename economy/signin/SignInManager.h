#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "economy/SignInBonusItem.h"
#include "economy/signin/ISignInItem.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::engine {
class Button;
class Popup;
}  // namespace siege::engine

namespace siege::economy {

// The seven-day sign-in popup ("签到弹窗") and the new-year one ("新春签到弹窗"):
// one reward a day along seven cells, taken plainly or doubled after an ad.
// A day counts as signed until the device clock reaches the daily boundary
// stored at the take (the boundary and the test use the same clock, so the
// last minutes before midnight cannot be signed twice).
class SignInManager : public engine::Component {
 public:
  static constexpr const char* PopupName = "签到弹窗";
  static constexpr const char* ActivityPopupName = "新春签到弹窗";
  static constexpr const char* SignInDaysKey = "SignInDaysKey";
  static constexpr const char* LastSignInDayTwentyFourClockKey = "LastSignInDayTwentyFourClockKey";
  static constexpr const char* ActivitySignInDaysKey = "ActivitySignInDaysKey";
  static constexpr const char* ActivityLastSignInDayTwentyFourClockKey =
      "ActivityLastSignInDayTwentyFourClockKey";
  static constexpr const char* 签到双倍奖励 = "签到双倍奖励";
  static constexpr const char* 新春签到双倍奖励 = "新春签到双倍奖励";

  bool isActivity = false;
  engine::Handle<engine::Button> button_MultiGetAward, button_GetAward;
  engine::ObjectRef signInContent;
  // Shown in the buttons' place once today is signed (may be absent).
  engine::ObjectRef doneNote;
  engine::ObjectTemplate signInItem, signInSevenDayItem;
  std::vector<engine::Handle<ISignInItem>> signInItems;
  std::vector<SignInBonusItem*> signInBonusItems;
  int displayItemNum = 7;
  std::string signInDaysKey, lastSignInDayTwentyFourClockKey;

  // The state of one kind of sign-in, from the store and the device clock.
  static bool IsSignInToday(bool isActivity);
  // Days signed before today.
  static int SignInDays(bool isActivity);
  // Today's cell, 1..7.
  static int InCycleDay(bool isActivity, int displayItemNum = 7);
  static int StoredDays(bool isActivity);
  static int64_t LastSignInDayTwentyFourClock(bool isActivity);

  // Opens a fresh popup of either kind; nullptr when it is not registered.
  static engine::Popup* MainSignInClick();
  static engine::Popup* MainActivitySignInClick();

  // The week's rows: signin 1 for the first seven days signed, 2 after, -1 for the new year.
  static std::vector<SignInBonusItem*> GetCurrentSevenDayBonusItems(bool isActivity);
  // Today's row of the week, or nullptr when the table has none.
  SignInBonusItem* GetSignInBonusItem();

  // Takes today's reward times multi: nothing when today is signed already.
  void GetReward(int multi);
  // The same without a popup (an ad that ends after its popup closed still
  // grants): false when today is signed or the table has no row for today.
  static bool Take(bool isActivity, int multi, int displayItemNum = 7);
  // The doubled take after a rewarded ad; a failed ad leaves everything as it was.
  void GetAdReward();
  // The ad failed or was refused: the buttons work again.
  void AdEnded() { buying_ = false; }

  void Awake() override;
  void Start() override;

 private:
  void FillCells();
  void HideButtons();
  bool buying_ = false;
};

}  // namespace siege::economy
