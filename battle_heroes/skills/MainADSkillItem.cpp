#include "battle_heroes/skills/MainADSkillItem.h"

#include "battle_heroes/skills/ExpeditionHeroSkillPanel.h"
#include "core/ValueControl.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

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
    AddADSkillNum();
    return;
  }
  --residueNum;
  CastSkill(residueNum > 0);
  OnInitADShow();
}

void MainADSkillItem::AddADSkillNum() {
  buying_ = true;
  // The uses are added on the purchase's decision; they belong to this
  // battle's button, so a button gone by then takes nothing.
  engine::Handle<MainADSkillItem> self(this);
  purchase_ = progression::IRewardCardService::Current().BuyCard(kCardTitle, [self](bool watched) {
    MainADSkillItem* item = self.Get();
    if (item == nullptr) return;
    item->buying_ = false;
    if (!watched) return;
    if (auto* panel = ExpeditionHeroSkillPanel::Instance) ++panel->ADSkillByNum;
    item->residueNum = kUsesPerPurchase;
    item->OnInitADShow();
  });
}

}  // namespace siege::battle_heroes
