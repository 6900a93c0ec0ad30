#include "battle/buildings/HeroDefenseRange.h"

#include "battle/buildings/BuildBaseMgr.h"

namespace siege::battle {

engine::Vec3 HeroDefenseRange::GetHeroDefensePosition() const {
  if (hasDefensePosition) return defensePosition;
  return buildBaseManager ? buildBaseManager->Position() : engine::Vec3{};
}

}  // namespace siege::battle
