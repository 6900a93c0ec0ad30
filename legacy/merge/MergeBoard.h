#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/MoneyMethods.h"
#include "legacy/merge/OldHeroType.h"

namespace siege::engine {
class Random;
}

namespace siege::legacy {

// The small floating gold label of a unit (Hubitem): each gain shows "+n",
// rises for 2 s and is credited when its rise ends.
struct GoldLabel {
  static constexpr float kRiseSeconds = 2.0f;
  static constexpr float kRiseUnits = 60.0f;

  bool shown = false;
  std::string txt_gold;
  float rise = 0;  // local units above its resting place

  void OnPlayAddGold(int addGold);
  // Advances the rises; gives the gold whose rise ended now.
  int Tick(float dt);
  // Gold shown and not credited yet.
  int Pending() const;

 private:
  struct Gain {
    int amount;
    float elapsed;
  };
  std::vector<Gain> gains_;
};

// Raised while a unit is dragged (active) and when it is let go: the units
// it could merge with light up.
struct EffectTypeLevel {
  static constexpr const char* kEvent = "EffectTypeLevelEvts";
  OldHeroType type;
  int star;
  bool active;
};

// One soldier unit on the board (HeroItem).
struct MergeUnit {
  int id = 0;
  OldHeroType heroType = OldHeroType::type_zhanshi;
  int heroStarLevel = 0;  // 0 is LV1
  int indexPos = 0;       // its cell
  float nextGold = 0;     // seconds until it earns again
  GoldLabel hub;
};

// What a unit dropped somewhere did.
enum class DropResult {
  Returned,  // outside the board, on its own cell, or a twin at the top star: back home
  Moved,     // onto a free cell
  Swapped,   // onto another unit: the two change cells
  Merged,    // onto its twin: the twin goes one star up, the dragged unit is gone
};

// The merge board: units on a grid of cells, merging by type and star and
// each earning gold every 5 s.
class MergeBoard {
 public:
  static constexpr int kColumns = 3, kRows = 4, kCells = kColumns * kRows;
  static constexpr int kMaxStar = 4;  // LV5
  static constexpr float kGoldSeconds = 5.0f;

  // Where the gold goes (the home scene's gold entry); false when refused.
  using GoldSink = std::function<bool(int gold, economy::MoneyMethods method)>;

  explicit MergeBoard(GoldSink sink) : sink_(std::move(sink)) {}

  // A new unit on the first free cell (or on cell when it is free); none
  // when the board or the cell is taken. It first earns after 0 to 1 s.
  std::optional<int> Add(OldHeroType type, int star, engine::Random& random);
  std::optional<int> AddAt(OldHeroType type, int star, int cell, engine::Random& random);

  static bool CanMerge(const MergeUnit& dragged, const MergeUnit& target);
  // cell: where it was let go, or -1 outside the board.
  DropResult Drop(int unitId, int cell);

  // Gold clocks and labels.
  void Tick(float dt);
  // The K test key: every unit shows a random gain of 1 to 9, in debug
  // builds only (a shipped build must not hand out gold for a key).
  bool OnDebugGoldKey(bool debugBuild, engine::Random& random);

  const MergeUnit* Find(int unitId) const;
  const MergeUnit* At(int cell) const;
  const std::vector<MergeUnit>& Units() const { return units_; }
  int FreeCells() const { return kCells - static_cast<int>(units_.size()); }
  // All gold given to the sink so far.
  int GoldEarned() const { return earned_; }

 private:
  MergeUnit* Mutable(int unitId);
  void Credit(int gold);

  GoldSink sink_;
  std::vector<MergeUnit> units_;
  int nextId_ = 1;
  int earned_ = 0;
};

}  // namespace siege::legacy
