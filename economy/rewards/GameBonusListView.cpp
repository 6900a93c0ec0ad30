/*
 * Lays a reward list out as a centred grid of cells and reveals them one by one. SetData only
 * clears the old state and marks the list dirty; the next Update builds the cells, and then either
 * GrowIn reveals them or an outside caller does so through Pop and PopNow. Both ways share
 * popCount_, the index of the next cell to reveal. Scale tweens are keyed by the RectTransform and
 * move tweens by the address of its anchoredPosition, so each kind can be stopped or completed
 * separately.
 */
#include "economy/rewards/GameBonusListView.h"

#include <algorithm>

#include "economy/rewards/RewardItem.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/TweenManager.h"

namespace siege::economy {

namespace {

using engine::Handle;
using engine::RectTransform;
using engine::Vec2;

void TweenScale(RectTransform* rt, float to, float seconds, engine::Ease ease) {
  // The lambdas hold a handle, not the raw pointer, so a tween that outlives its cell does
  // nothing.
  Handle<RectTransform> h(rt);
  engine::TweenManager::Default()
      .To([h] { return h ? h->localScale.x : 0.0f; },
          [h](float v) {
            if (h) h->localScale = {v, v};
          },
          to, seconds)
      ->SetEase(ease)
      .SetTarget(rt);
}

void TweenMove(RectTransform* rt, Vec2 from, Vec2 to, float seconds) {
  Handle<RectTransform> h(rt);
  rt->anchoredPosition = from;
  // The setter checks the cell still lives: a popup can close mid-flight.
  engine::TweenManager::Default()
      .To([] { return 0.0f; },
          [h, from, to](float t) {
            // OutBack carries t past 1 before settling, so the cell overshoots its place: from 0
            // to 100, t = 1.05 puts it at 105.
            if (h) h->anchoredPosition = from + (to - from) * t;
          },
          1, seconds)
      ->SetEase(engine::Ease::OutBack)
      .SetTarget(&rt->anchoredPosition);
}

}  // namespace

void GameBonusListView::SetData(const std::vector<BonusResult>& bonusList) {
  for (auto& h : cells_)
    if (RewardItem* cell = h.Get()) GetEngine().Destroy(cell->GetGameObject());
  cells_.clear();
  // A GrowIn left running from the previous list would go on raising popCount_ and reveal cells of
  // the new list too early.
  if (growIn_.IsValid()) StopRoutine(growIn_);
  bonusList_ = bonusList;
  popCount_ = 0;
  dataDirty_ = true;
}

std::vector<RewardItem*> GameBonusListView::Cells() const {
  std::vector<RewardItem*> out;
  for (const auto& h : cells_)
    if (RewardItem* cell = h.Get()) out.push_back(cell);
  return out;
}

RectTransform* GameBonusListView::CellRect(int index) const {
  if (index < 0 || index >= static_cast<int>(cells_.size())) return nullptr;
  RewardItem* cell = cells_[static_cast<size_t>(index)].Get();
  return cell ? cell->GetComponent<RectTransform>() : nullptr;
}

void GameBonusListView::Update() {
  if (!dataDirty_) return;
  dataDirty_ = false;
  engine::GameObject* parent = container.Get() ? container.Get() : GetGameObject();
  const int n = static_cast<int>(bonusList_.size());
  const int columns = std::max(1, perRow);
  // Rounds up: 6 rewards at 4 per row give (6 + 3) / 4 = 2 rows. The max above keeps a perRow of 0
  // from dividing by zero.
  const int rows = (n + columns - 1) / columns;
  for (int i = 0; i < n; ++i) {
    RewardItem* cell = itemPrefab ? itemPrefab(parent) : nullptr;
    if (!cell) continue;
    cell->bonusResult = bonusList_[static_cast<size_t>(i)];
    cells_.emplace_back(cell);
    auto* rt = cell->GetComponent<RectTransform>();
    if (!rt) rt = cell->GetGameObject()->AddComponent<RectTransform>();
    // Rows centred on the container, the last one centred on its own.
    const int row = i / columns;
    // With 6 rewards in rows of 4, the second row holds min(4, 6 - 4) = 2 cells, so at a width of
    // 220 they sit at x = -110 and 110. At a height of 250 the two rows sit at y = 125 and -125.
    const int inRow = std::min(columns, n - row * columns);
    const float x = (static_cast<float>(i % columns) - (inRow - 1) / 2.0f) * cellSize.x;
    const float y = ((rows - 1) / 2.0f - static_cast<float>(row)) * cellSize.y;
    rt->pivot = {0.5f, 0.5f};
    rt->Place({0.5f, 0.5f}, {x, y}, cellSize);
    if (hideOnCreate) rt->localScale = {0, 0};
  }
  // The cells shrink to zero before the routine starts, so those waiting their turn stay invisible
  // even when hideOnCreate is off.
  if (scaleAnimate) {
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i)
      if (RectTransform* rt = CellRect(i)) rt->localScale = {0, 0};
    growIn_ = StartRoutine(GrowIn());
  }
}

// The gap is shorter than the growth, so neighbours overlap: cells start at 0, 0.3 and 0.6 s and
// each takes 0.5 s. popCount_ rises after each gap, so with three cells AllPopped turns true at
// about 0.9 s, while the last one still grows until 1.1 s.
engine::Routine GameBonusListView::GrowIn() {
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
    if (RectTransform* rt = CellRect(i)) TweenScale(rt, 1, kGrowSeconds, engine::Ease::OutBack);
    co_await engine::WaitGameSeconds(kGapSeconds);
    ++popCount_;
  }
}

void GameBonusListView::PopNow() {
  if (!Peek()) return;
  if (RectTransform* rt = CellRect(popCount_)) {
    // A scale tween still running would overwrite the full size set below on its next step.
    engine::TweenManager::Default().Kill(rt);
    engine::TweenManager::Default().Kill(&rt->anchoredPosition, true);
    rt->localScale = {1, 1};
  }
  // Counts even when the cell no longer exists, so a loop that runs while Peek is true still ends.
  ++popCount_;
}

void GameBonusListView::CompleteFlights() {
  for (int i = 0; i < popCount_; ++i)
    if (RectTransform* rt = CellRect(i)) {
      engine::TweenManager::Default().Complete(rt);
      engine::TweenManager::Default().Complete(&rt->anchoredPosition);
    }
}

engine::Routine GameBonusListView::Pop(Vec2 from) {
  RectTransform* rt = CellRect(popCount_);
  // Raised before the wait, so the cell counts as popped while it is in flight and CompleteFlights
  // can reach it.
  ++popCount_;
  if (rt) {
    // The cell's laid-out position is passed by value as the target before TweenMove overwrites it
    // with the starting point.
    TweenMove(rt, from, rt->anchoredPosition, kGrowSeconds);
    TweenScale(rt, 1, kGrowSeconds, engine::Ease::OutBack);
  }
  co_await engine::WaitGameSeconds(kGapSeconds);
}

void GameBonusListView::OnDestroy() {
  // Goes over all cells, since GrowIn may have a tween running on one that popCount_ does not
  // cover yet.
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i)
    if (RectTransform* rt = CellRect(i)) {
      engine::TweenManager::Default().Kill(rt);
      engine::TweenManager::Default().Kill(&rt->anchoredPosition);
    }
}

}  // namespace siege::economy
