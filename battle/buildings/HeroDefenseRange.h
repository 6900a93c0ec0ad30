#pragma once

#include "engine/Component.h"
#include "engine/Vec3.h"

namespace siege::battle {

class BuildBaseMgr;

// The garrison's watch on its building: whether a hostile unit came near
// lately and from where. The approach detection (trigger volume, revival and
// defence rules) fills it in; the garrison only reads it.
class HeroDefenseRange : public engine::Component {
 public:
  BuildBaseMgr* buildBaseManager = nullptr;
  // A hostile unit came near recently.
  bool haveDefenseHero = false;
  // Where the defenders stand: on the side the building was approached from.
  // The building's own position until an approach was seen.
  bool hasDefensePosition = false;
  engine::Vec3 defensePosition{};

  engine::Vec3 GetHeroDefensePosition() const;
};

}  // namespace siege::battle
