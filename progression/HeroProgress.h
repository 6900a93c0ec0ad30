#pragma once

#include <functional>
#include <string>

#include "progression/HeroData.h"
#include "progression/HeroLevel.h"

namespace siege::progression {

// Why a tap on a hero screen changed nothing.
enum class HeroRefusal {
  None,
  UnknownHero,
  NotOwned,
  AlreadyOwned,
  TopLevel,  // no gold row for the next level
  TopGrade,  // no star row for the next grade (or no unlock row)
  ShortOfFragments,
  ShortOfGold,          // the payment was refused
  BreakThroughPending,  // the level-up waits behind a gate
  NoGate,               // a breakthrough asked for where there is none
  GateWaiting,          // the gate's countdown still runs and no ad was watched
};

// The outcome of one hero action: before and after are equal when nothing changed.
struct HeroStep {
  HeroRefusal refusal = HeroRefusal::None;
  HeroLevel before;
  HeroLevel after;
  int cost = 0;  // fragments or gold asked (taken when done)
  bool Done() const { return refusal == HeroRefusal::None; }
};

// Charges a gold price (reason 升级武将); false when the balance refuses it.
using GoldPayment = std::function<bool(int gold)>;

// What the taps of the hero list and detail screens do to the stored heroes.
// Both screens go through here, so an unlock is the same wherever it is made.
struct HeroProgress {
  // Unlock paid in fragments: owned at (1, 1). Reports the spent fragments as
  // cost_items with method "武将解锁".
  static HeroStep Unlock(int heroId);
  // (G, L) -> (G, L + 1) for the gold of row L + 1, paid through pay. Refused
  // at the top level, behind a pending gate, or when pay refuses.
  static HeroStep LevelUp(int heroId, const GoldPayment& pay);
  // (G, L) -> (G + 1, L) for fragments; reports cost_items "武将觉醒".
  static HeroStep StarUp(int heroId);
  // The free step through the pending gate: once its countdown is over, or at
  // once after a watched ad (adWatched).
  static HeroStep BreakThrough(int heroId, bool adWatched);

  // Gold for the next level; HeroConfig::NoCost at the top level or not owned.
  static int LevelUpGold(int heroId);
  // Fragments for the unlock (not owned) or the next grade; NoCost at the top.
  static int NextFragmentCost(int heroId);
  // The fragments reach the unlock or the next grade's cost.
  static bool CanUnlockOrStarUp(int heroId);
  // Owned, no gate pending, a next level exists and gold reaches its cost.
  static bool CanLevelUp(int heroId, int gold);
  // Sort key of a hero not owned: -1 when it can be unlocked now, else 1.
  static int CanActivate(const HeroData& hero);

  // The tip the screens show for a refused step ("" for a done one).
  static std::string RefusalText(const HeroStep& step, int heroId);
};

}  // namespace siege::progression
