#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Vec3.h"

namespace siege::battle {

// The heroes' side of the player, as the simulator, its scripts and the bot
// reach it: the one way to drop a hero card and to cast from the skill bar.
// Built above the battle (battle_heroes) and installed with it.
class ISimHeroes {
 public:
  virtual ~ISimHeroes() = default;

  // The player's line-up for this run, in place of the stored one (the store
  // is left alone); empty: the stored line-up again.
  virtual void SetLineUp(const std::vector<int>& heroIds) = 0;
  // Drops hero heroId's card on building buildNo; false with the reason.
  virtual bool DropHero(int heroId, int buildNo, std::string& reason) = 0;
  // Casts the player's skill as its button would: a tap skill with neither
  // target, a building skill on buildNo, an area skill at point (or at
  // building buildNo). False with the reason when the bar refuses it.
  virtual bool Cast(int skillId, std::optional<int> buildNo, std::optional<engine::Vec3> point,
                    std::string& reason) = 0;
  // The reference bot's hero turn at t game seconds: place idle heroes, cast
  // ready skills where they are worth it.
  virtual void BotTick(double t) = 0;

  static inline ISimHeroes* installed = nullptr;
};

}  // namespace siege::battle
