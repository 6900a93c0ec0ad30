#pragma once

#include <functional>
#include <optional>
#include <string>

#include "progression/HeroLevel.h"
#include "progression/MilitaryKind.h"

namespace siege::progression {

// Why a tap on a military card changed nothing.
enum class MilitaryRefusal {
  None,
  UnknownKind,
  Locked,
  TopLevel,
  BreakThroughPending,
  ShortOfGold,
  NoGate,
  GateWaiting,
  TopGrade,     // no further awakening
  LevelTooLow,  // the awakening needs a higher level
  ShortOfDiamonds,
};

struct MilitaryStep {
  MilitaryRefusal refusal = MilitaryRefusal::None;
  HeroLevel before;
  HeroLevel after;
  int cost = 0;  // gold or diamonds asked (taken when done)
  bool Done() const { return refusal == MilitaryRefusal::None; }
};

// Charges a price; false when the balance refuses it.
using MilitaryPayment = std::function<bool(int amount)>;

// What the military cards' buttons do to the stored levels.
struct MilitaryProgress {
  // One level for the gold of the current row; the new level's gate opens when it is one.
  static MilitaryStep LevelUp(MilitaryKind kind, const MilitaryPayment& payGold);
  // The free step through the pending gate: once its wait is over, or at once after a watched ad.
  static MilitaryStep BreakThrough(MilitaryKind kind, bool adWatched);
  // One grade up, same level, for the diamonds of the current grade's row.
  static MilitaryStep Awaken(MilitaryKind kind, const MilitaryPayment& payDiamonds);

  // A gate waits at the current level.
  static bool IsBreakThroughPending(MilitaryKind kind);
  // The required level of the next awakening; none at the top grade.
  static std::optional<int> NextAwakenLevel(MilitaryKind kind);

  // The tip the screen shows for a refused step ("" for a done one).
  static std::string RefusalText(const MilitaryStep& step, MilitaryKind kind);
};

}  // namespace siege::progression
