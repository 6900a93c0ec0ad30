/*
 * Turns a list of economy rewards into a centred row of icon cells. SetData keeps the rewards, has
 * Describe turn them into sprite and amount pairs, then lets Rebuild replace the whole row from
 * those pairs. The three vectors run in step only after a full SetData, so cells are not updated
 * singly.
 */
#include "battle/result/ResultRewardList.h"

#include <stdexcept>

#include "battle/result/ResultUi.h"
#include "core/NumberDisplayUtils.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace siege::battle {

using economy::BonusResult;
using economy::BonusType;

ResultRewardList::Entry ResultRewardList::Describe(const BonusResult& bonus) {
  auto amount = [](int v) { return "x" + core::NumberDisplayUtils::Short(static_cast<int64_t>(v)); };
  switch (bonus.GetBonusType()) {
    case BonusType::Gold:
      return {"icon_gold", amount(bonus.GetGold())};
    case BonusType::Diamond:
      return {"icon_diamond", amount(bonus.GetDiamond())};
    case BonusType::DanScore:
      return {"icon_star_dan", amount(bonus.GetDanScore())};
    case BonusType::PassCardScore:
      return {"icon_star_pass", amount(bonus.GetPassCardScore())};
    case BonusType::HeroFragment:
      // A reward typed as a hero fragment may hold no single fragment to read. The out_of_range is
      // caught here so that one such reward shows as hero_0 with a zero amount and the rest of the
      // row is still built.
      try {
        const economy::HeroFragment& f = bonus.GetSingleHeroFragment();
        return {"hero_" + std::to_string(f.HeroId), amount(f.Count)};
      } catch (const std::out_of_range&) {
        return {"hero_0", amount(0)};
      }
  }
  return {"", ""};
}

void ResultRewardList::SetData(const std::vector<BonusResult>& bonusList) {
  data_ = bonusList;
  entries_.clear();
  for (const BonusResult& b : data_) entries_.push_back(Describe(b));
  Rebuild();
}

void ResultRewardList::Rebuild() {
  // The cells are held by handle because their objects may already be gone, for instance with
  // their parent; those give null and are skipped.
  for (auto& cell : cells_)
    if (engine::GameObject* o = cell.Get()) GetEngine().Destroy(o);
  cells_.clear();
  auto* rt = GetGameObject()->GetComponent<engine::RectTransform>();
  const float width = rt ? rt->Width() : kCellWidth * static_cast<float>(entries_.size());
  const float height = rt ? rt->Height() : 220;
  // Cells shrink only when the row would overflow. In an 800 wide rect, five rewards need 1000, so
  // each cell gets 160 and x starts at 0; two keep 200 and start at 200.
  const float cell = entries_.size() * kCellWidth > width && !entries_.empty()
                         ? width / static_cast<float>(entries_.size())
                         : kCellWidth;
  float x = (width - cell * static_cast<float>(entries_.size())) / 2;
  for (size_t i = 0; i < entries_.size(); ++i, x += cell) {
    engine::GameObject* o =
        ResultUi::MakePanel(GetGameObject(), "Reward" + std::to_string(i), {x, 0, cell, height});
    // The icon stays square by taking the tighter side: a 160 by 220 cell gives min(130, 150) =
    // 130.
    const float icon = std::min(cell - 30, height - 70);
    ResultUi::AddImage(o, "Frame", "panel_item", {(cell - icon - 20) / 2, 0, icon + 20, icon + 20});
    ResultUi::AddImage(o, "Icon", entries_[i].sprite, {(cell - icon) / 2, 10, icon, icon});
    engine::Text* count = ResultUi::AddText(o, "Count", entries_[i].count, 42, {0, icon + 22, cell, 56});
    count->bold = true;
    cells_.emplace_back(o);
  }
}

}  // namespace siege::battle
