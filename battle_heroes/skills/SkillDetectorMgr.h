#pragma once

#include <vector>

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/Vec3.h"

namespace siege::engine {
class GameObject;
}
namespace siege::battle {
class BuildBaseMgr;
class BaseSoldierPathFinding;
}  // namespace siege::battle

namespace siege::battle_heroes {

// An invisible trigger volume moved over the map to aim an area skill; at the
// cast the executor takes what is inside. Off (hidden) until switched on.
class RangeSkillDetector : public engine::Component {
 public:
  std::vector<battle::BuildBaseMgr*> buildBases;
  std::vector<battle::BaseSoldierPathFinding*> soldierPathFindingMgrs;

  // true shows it and keeps the lists; false empties both and hides it.
  void SetEnabled(bool enabled);
  virtual void SetDetrctorPos(float x, float y, float z);
  engine::Vec3 GetDetrctorPos() const;
  const std::vector<battle::BuildBaseMgr*>& GetTriggerBuilds() const { return buildBases; }
  const std::vector<battle::BaseSoldierPathFinding*>& GetTriggerSoldiers() const {
    return soldierPathFindingMgrs;
  }
};

// Registry of the battle's area detectors by side and skill.
class SkillDetectorMgr : public engine::Component {
 public:
  static SkillDetectorMgr* Instance;

  // The first detector of that side whose skills hold skillType, or null.
  RangeSkillDetector* GetDetector(battle::BuildBelong side, int skillType) const;

  // Builds the detectors of every side and area skill under parent.
  static SkillDetectorMgr& Create(engine::GameObject& parent);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace siege::battle_heroes
