#include "battle_heroes/skills/MainADSkillItem.h"

#include "battle_heroes/skills/ExpeditionHeroSkillPanel.h"
#include "core/ValueControl.h"
#include "engine/GameObject.h"

namespace siege::battle_heroes {

void MainADSkillItem::Start() {
  hasLightEffect = false;
  ReadRecords();
  if (core::ValueControl::GameLevel() > 4)
    OnInitADShow();
  else
    GetGameObject()->SetActive(false);
}

void MainADSkillItem::OnInitADShow() {
  numText = std::to_string(residueNum);
  adShow = residueNum == 0;
  clockTextActive = residueNum != 0;
}

void MainADSkillItem::OnAddAdSkillNum() {
  // The click that ends a long press buys and casts nothing.
  if (IsCd() || longPressTriggered || IsBuying()) return;
  if (residueNum <= 0) {
    buying_ = StartRoutine(AddADSkillNum());
    return;
  }
  --residueNum;
  CastSkill(residueNum > 0);
  OnInitADShow();
}

engine::Routine MainADSkillItem::AddADSkillNum() {
  std::unique_ptr<progression::IRewardCardPurchase> purchase =
      progression::IRewardCardService::Current().BuyCard(kCardTitle);
  progression::BuyResult result = purchase->Poll();
  while (result == progression::BuyResult::Waiting) {
    co_await engine::NextFrame();
    result = purchase->Poll();
  }
  if (result != progression::BuyResult::Success) co_return;
  if (auto* panel = ExpeditionHeroSkillPanel::Instance) ++panel->ADSkillByNum;
  residueNum = kUsesPerPurchase;
  OnInitADShow();
}

}  // namespace siege::battle_heroes
