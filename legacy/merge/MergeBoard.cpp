/*
 * Keeps the units of a merge board, moves, swaps or fuses them on a drop, and turns their earnings
 * into gold for the sink. Gold takes two stages: the board's tick starts a label gain when a
 * unit's clock runs out, and that gain reaches Credit only when its rise ends or its unit is
 * merged away. A unit's cell is stored in the unit itself, so a cell lookup scans the list.
 */
#include "legacy/merge/MergeBoard.h"

#include <algorithm>

#include "engine/Random.h"

namespace siege::legacy {

// Gains may overlap: text and rise restart for the newest one, while older ones keep their own
// elapsed time and still pay out.
void GoldLabel::OnPlayAddGold(int addGold) {
  shown = true;
  txt_gold = "+" + std::to_string(addGold);
  rise = 0;
  gains_.push_back({addGold, 0});
}

int GoldLabel::Tick(float dt) {
  int done = 0;
  for (Gain& g : gains_) g.elapsed += dt;
  std::erase_if(gains_, [&](const Gain& g) {
    if (g.elapsed < kRiseSeconds) return false;
    done += g.amount;
    return true;
  });
  if (gains_.empty()) {
    // Back at its resting place, hidden, until the next gain.
    shown = false;
    rise = 0;
  } else {
    // Follows the newest gain alone: 0.5 s in, 60 * 0.25 puts the label 15 units up.
    rise = kRiseUnits * std::min(1.0f, gains_.back().elapsed / kRiseSeconds);
  }
  return done;
}

int GoldLabel::Pending() const {
  int n = 0;
  for (const Gain& g : gains_) n += g.amount;
  return n;
}

std::optional<int> MergeBoard::Add(OldHeroType type, int star, engine::Random& random) {
  for (int cell = 0; cell < kCells; ++cell)
    if (!At(cell)) return AddAt(type, star, cell, random);
  return std::nullopt;
}

std::optional<int> MergeBoard::AddAt(OldHeroType type, int star, int cell, engine::Random& random) {
  if (cell < 0 || cell >= kCells || At(cell)) return std::nullopt;
  MergeUnit u;
  u.id = nextId_++;
  u.heroType = type;
  u.heroStarLevel = std::clamp(star, 0, kMaxStar);
  u.indexPos = cell;
  u.nextGold = random.Range(0.0f, 1.0f);
  units_.push_back(u);
  return u.id;
}

bool MergeBoard::CanMerge(const MergeUnit& dragged, const MergeUnit& target) {
  return dragged.id != target.id && dragged.heroType == target.heroType &&
         dragged.heroStarLevel == target.heroStarLevel && target.heroStarLevel < kMaxStar;
}

DropResult MergeBoard::Drop(int unitId, int cell) {
  MergeUnit* dragged = Mutable(unitId);
  if (!dragged || cell < 0 || cell >= kCells || cell == dragged->indexPos) return DropResult::Returned;
  const MergeUnit* target = At(cell);
  if (!target) {
    dragged->indexPos = cell;
    return DropResult::Moved;
  }
  if (CanMerge(*dragged, *target)) {
    // The gold the dragged unit was showing was earned: it is not lost with it.
    Credit(dragged->hub.Pending());
    // The star goes up before the erase, which shifts elements and leaves both pointers
    // unreliable.
    Mutable(target->id)->heroStarLevel += 1;
    std::erase_if(units_, [unitId](const MergeUnit& u) { return u.id == unitId; });
    return DropResult::Merged;
  }
  if (dragged->heroType == target->heroType && dragged->heroStarLevel == target->heroStarLevel)
    return DropResult::Returned;  // twins at the top star stay where they are
  Mutable(target->id)->indexPos = dragged->indexPos;
  dragged->indexPos = cell;
  return DropResult::Swapped;
}

void MergeBoard::Tick(float dt) {
  for (MergeUnit& u : units_) {
    u.nextGold -= dt;
    // A long step can cover several periods: from 1 s with a dt of 12 the clock goes -11, -6, -1,
    // 4, which makes three gains, all aged by that same dt below.
    while (u.nextGold <= 0) {
      u.nextGold += kGoldSeconds;
      if (u.heroType != OldHeroType::type_nongming) u.hub.OnPlayAddGold(u.heroStarLevel + 1);
    }
    Credit(u.hub.Tick(dt));
  }
}

bool MergeBoard::OnDebugGoldKey(bool debugBuild, engine::Random& random) {
  if (!debugBuild) return false;
  for (MergeUnit& u : units_) u.hub.OnPlayAddGold(random.Range(1, 10));
  return true;
}

const MergeUnit* MergeBoard::Find(int unitId) const {
  for (const MergeUnit& u : units_)
    if (u.id == unitId) return &u;
  return nullptr;
}

const MergeUnit* MergeBoard::At(int cell) const {
  for (const MergeUnit& u : units_)
    if (u.indexPos == cell) return &u;
  return nullptr;
}

MergeUnit* MergeBoard::Mutable(int unitId) { return const_cast<MergeUnit*>(Find(unitId)); }

// Tick passes 0 whenever no rise ended, so that stops here. An empty sink counts as acceptance; a
// refused amount stays out of earned_.
void MergeBoard::Credit(int gold) {
  if (gold <= 0) return;
  if (!sink_ || sink_(gold, economy::MoneyMethods::闲置挂机小兵产出)) earned_ += gold;
}

}  // namespace siege::legacy
