#include "economy/rewards/ClaimRewardView.h"

#include "economy/BonusManager.h"
#include "economy/rewards/GameBonusListView.h"

namespace siege::economy {

void ClaimRewardView::SetData(const std::vector<BonusResult>& bonusList, MoneyMethods extra) {
  _extra = extra;
  claimed_ = false;
  if (GameBonusListView* list = bonusListView.Get()) list->SetData(bonusList);
}

void ClaimRewardView::领取(int /*multiply*/) {
  GameBonusListView* list = bonusListView.Get();
  if (!list) return;
  // A second tap while the popup hides would credit the rewards again.
  if (claimed_) return;
  claimed_ = true;
  if (!onlyDisplay)
    for (const BonusResult& reward : list->BonusList())
      BonusManager::Instance().ApplyBonus(reward, _extra, 1);
  onClaimed.Invoke();
}

}  // namespace siege::economy
