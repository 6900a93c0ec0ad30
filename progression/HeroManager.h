#pragma once

#include <string>
#include <vector>

#include "progression/HeroData.h"
#include "progression/HeroLevel.h"

namespace siege::progression {

// The player's heroes in the stored settings: ownership, fragments, levels and
// the campaign and arena line-ups. Every change is written at once and
// announced on the broadcast messenger (when the services have one).
class HeroManager {
 public:
  static constexpr const char* EventUpHeroChanged = "HeroManagerEventUpHeroChanged";
  static constexpr const char* EventArenaUpHeroChanged = "EventArenaUpHeroChanged";
  static constexpr const char* EventHeroUnlocked = "HeroManagerEventHeroUnlocked";
  static constexpr const char* EventHeroUpdated = "HeroManagerEventHeroUpdated";
  static constexpr const char* EventHeroFragmentChanged = "HeroManagerEventFragmentChanged";
  // The hero the player commands in the fourth tutorial battle.
  static constexpr int GuideHeroId = 302;

  // Ownership and fragments
  static bool HasHero(int heroId);
  static int GetFragment(int heroId);
  // Replaces the count; raises EventHeroFragmentChanged with the new count.
  static void SaveFragment(int heroId, int fragmentCount);
  // Marks a hero of the hero list as owned at (1, 1). Does nothing for an
  // owned hero or an id outside the hero list. The lists are built first when
  // they were not yet, so an unlock never depends on what screen ran before.
  static void SaveHeroAlreadyHad(int heroId);
  // The whole unlock: with enough fragments for grade 1, the hero is unlocked
  // and then the cost is taken. False, and nothing changed, when the hero is
  // owned, unknown, has no unlock row or the fragments are short.
  static bool UnlockHero(int heroId);
  // Star-up (G, L) -> (G + 1, L) paid in fragments; false and nothing changed
  // when not owned, at the top grade or short of fragments.
  static bool UpgradeHero(int heroId);
  static void DealHeroData();
  static const std::vector<HeroData>& heros();
  static const std::vector<HeroData>& heros_haved();
  static const std::vector<HeroData>& heros_not();
  static bool isFirstEnter();
  static void RedLog(const std::string& text);

  // Levels
  // level = stored level; next = level.Next(). A hero without a stored level
  // gets One in both and false.
  static bool GetLevel(int heroId, HeroLevel& level, HeroLevel& nextLevel);
  static bool GetPreviousLevel(int heroId, HeroLevel& previouslevel, HeroLevel& nowlevel);
  // Stores the level, opens the breakthrough gate of a gate level, raises EventHeroUpdated.
  static void SetLevel(int heroId, HeroLevel level);
  static bool NeedBreakThrough(int heroId, HeroLevel nextLevel);
  static int GetHeroBreakThroughTime(HeroLevel level);
  // True while the owned hero waits at a gate it has not passed.
  static bool IsBreakThroughPending(int heroId);
  // Seconds left on the pending gate; the first call starts its countdown.
  static int GetBreakThroughRemaining(int heroId);
  // The free step (G, L) -> (G, L + 1) through the pending gate, once its wait
  // is over or its ad (card 英雄突破) was watched: stores the level, then marks
  // the gate of L passed. False, and nothing changed, without a pending gate.
  static bool BreakThroughHero(int heroId);

  // Campaign line-up: only the open slots count.
  static int GetUpHeroId(int index);
  static void SetUpHeroId(int heroId, int index);
  static std::vector<int> GetUpHeros();
  static bool IsHeroUp(int heroId);
  static bool HeroFull();
  static std::string GetUpHeroName(int index);
  static int AddUpHero(int heroId);
  // The line-up with hero 302 in front at the fourth tutorial level (once,
  // even when 302 is already up).
  static std::vector<int> GetUpHerosByGuide();

  // Arena line-up: always four slots.
  static int GetArenaUpHeroId(int index);
  static void SetArenaUpHeroId(int heroId, int index);
  static std::vector<int> GetArenaUpHeros();
  static bool IsArenaHeroUp(int heroId);
  static int AddArenaUpHero(int heroId);

  // Display and power; both throw core::ConfigError for a hero outside the tables.
  static std::string GetRewardName(int heroId);
  static int GetPVPHeroPower(int heroId, HeroLevel level);

  // Forgets the in-memory lists.
  static void ResetForTests();
};

}  // namespace siege::progression
