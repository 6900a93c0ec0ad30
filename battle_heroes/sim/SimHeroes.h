#pragma once

#include "battle/sim/ISimHeroes.h"

namespace siege::battle_heroes {

// The player's hero cards and skill bar as scripts and the reference bot use
// them: every action goes through the hero panel and the skill bar, so it is
// refused exactly when a player's drag or tap would be.
class SimHeroes : public battle::ISimHeroes {
 public:
  void SetLineUp(const std::vector<int>& heroIds) override;
  bool DropHero(int heroId, int buildNo, std::string& reason) override;
  bool Cast(int skillId, std::optional<int> buildNo, std::optional<engine::Vec3> point,
            std::string& reason) override;
  void BotTick(double t) override;

  // Installs one for the process.
  static void Install();

 private:
  double nextCast_ = 0;
};

}  // namespace siege::battle_heroes
