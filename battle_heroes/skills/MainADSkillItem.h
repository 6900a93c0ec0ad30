#pragma once

#include <memory>

#include "battle_heroes/skills/HeroSkillCastItem.h"
#include "progression/IRewardCardService.h"

namespace siege::battle_heroes {

// The advertisement skill 9999 (海皇之怒): a rewarded ad buys three uses; a
// use casts it, the last one without a cooldown. It keeps the cooldown factor
// 1 and listens to no cooldown event: only its own uses start its cooldown.
class MainADSkillItem : public HeroSkillCastItem {
 public:
  static constexpr int kSkillId = 9999;
  static constexpr int kUsesPerPurchase = 3;
  static constexpr const char* kCardTitle = "局内固定技能";

  int residueNum = 0;
  std::string numText;
  bool adShow = false;          // the advertisement marker
  bool clockTextActive = true;  // the clock label's object

  void Start() override;
  void OnInitADShow();
  void OnAddAdSkillNum();
  void SetlightEffectActive(bool) override {}
  // A purchase is running.
  bool IsBuying() const { return buying_; }

 protected:
  void OnClicked() override { OnAddAdSkillNum(); }

 private:
  void AddADSkillNum();
  bool buying_ = false;
  std::unique_ptr<progression::IRewardCardPurchase> purchase_;
};

}  // namespace siege::battle_heroes
