/*
 * Fills one reward cell's icon and label from bonusResult, with the reward type deciding which
 * amount is read and how it is worded. A type without a case leaves the cell as it was.
 */
#include "economy/rewards/RewardItem.h"

#include "core/ValueRegulate.h"
#include "economy/PlayerAssetsManager.h"
#include "progression/HeroManager.h"

namespace siege::economy {

// Redraws at once, for a cell that has already started; a cell that is given bonusResult directly
// is drawn by Start instead.
void RewardItem::UpdateRewardItem(const BonusResult& bonus) {
  bonusResult = bonus;
  InitRewardItem();
}

void RewardItem::InitRewardItem() {
  PlayerAssetsManager& assets = PlayerAssetsManager::Instance();
  // Either handle may be unset, and that part is then skipped. A missing icon clears the sprite,
  // so a reused cell does not keep its previous picture.
  auto show = [&](std::optional<std::string> sprite, const std::string& label) {
    if (engine::Image* i = icon.Get()) i->sprite = sprite.value_or("");
    if (engine::Text* t = text.Get()) t->text = label;
  };
  auto amount = [](int v) { return "x" + core::ValueRegulate::OnIntUpCeilTransformStr(v, true); };
  switch (bonusResult.GetBonusType()) {
    case BonusType::Gold:
      show(assets.GetIcon(Currency::Gold), amount(bonusResult.GetGold()));
      break;
    case BonusType::Diamond:
      show(assets.GetIcon(Currency::Diamond), amount(bonusResult.GetDiamond()));
      break;
    case BonusType::HeroFragment: {
      // A reward without offers has nothing to draw.
      if (bonusResult.GetHeroFragments().empty()) return;
      const HeroFragment& f = bonusResult.GetSingleHeroFragment();
      show(assets.GetHeroIcon(f.HeroId, HeroIconType::Fragment),
           progression::HeroManager::GetRewardName(f.HeroId) + "x" + std::to_string(f.Count));
      break;
    }
    case BonusType::DanScore:
    case BonusType::PassCardScore: {
      const bool dan = bonusResult.GetBonusType() == BonusType::DanScore;
      const int v = dan ? bonusResult.GetDanScore() : bonusResult.GetPassCardScore();
      std::string label = core::ValueRegulate::OnIntUpCeilTransformStr(v, true);
      // Scores get the "x" only when above zero; a zero or negative score shows the bare number,
      // unlike gold and diamonds, which carry the prefix whatever the value.
      show(assets.GetIcon(dan ? Currency::DanScore : Currency::PassCardScore), v > 0 ? "x" + label : label);
      break;
    }
  }
}

}  // namespace siege::economy
