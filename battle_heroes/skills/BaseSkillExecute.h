#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Vec3.h"
#include "progression/SkillPropertyData.h"

namespace siege::engine {
class GameObject;
}
namespace siege::battle {
class BuildBaseMgr;
class BaseSoldierPathFinding;
class SkillResultMgr;
}  // namespace siege::battle

namespace siege::battle_heroes {

class ContinuousSkillTrigger;
class RangeSkillDetector;

// Performs one or more skills for one side. The player's buttons and the
// computer heroes' skill AI pick the executor whose list holds the skill.
class BaseSkillExecute : public engine::Component {
 public:
  battle::BuildBelong buildBelong = battle::BuildBelong::Player;
  std::vector<int> SkillIds;

  // Finds the targets, starts the effect and raises the cast events; a cast
  // that finds nothing to strike raises nothing (no cooldown starts).
  virtual void SkillExecute(const progression::SkillPropertyData& data) = 0;

  bool GetIsCurrentSkill(int id) const;
  // An area executor takes room for the most a detector holds (builds
  // buildings, RangeSkillDetector::SoldierRoom soldiers); the others need none.
  virtual bool StrikesArea() const { return false; }
  void ReserveAreaTargets(std::size_t builds);
  battle::BuildBelong GetBuildBelong() const { return buildBelong; }
  // Power of one low-barracks soldier of the caster's side.
  float GetSinglePower() const;

  // The live executor of that side that performs the skill, or null.
  static BaseSkillExecute* Find(battle::BuildBelong side, int skillId);
  // Every live executor of the side, in creation order.
  static std::vector<BaseSkillExecute*> ForSide(battle::BuildBelong side);

  // Where an effect object of an executor stands (its view reads it too).
  static void PlaceEffect(engine::GameObject* effect, engine::Vec3 position);
  static engine::Vec3 EffectPosition(const engine::GameObject* effect);

  void Awake() override;
  void OnDestroy() override;

 protected:
  void RangeSkillExecuteEvent(const progression::SkillPropertyData& data);
  void TargetSkillExecuteEvent(const progression::SkillPropertyData& data);
  void AutoSkillExecuteEvent(const progression::SkillPropertyData& data);

  // What an area cast strikes: the hostile buildings and the living hostile
  // soldiers inside the volume (neutral buildings count as hostile).
  struct AreaTargets {
    std::vector<battle::BuildBaseMgr*> builds;
    std::vector<battle::BaseSoldierPathFinding*> soldiers;
    bool Empty() const { return builds.empty() && soldiers.empty(); }
  };
  // The caster's detector of that skill; null (logged) when the scene has none.
  RangeSkillDetector* Detector(int skillId) const;
  // Kept by the executor until its next call (a cast reads them at once).
  const AreaTargets& HostileTargets(RangeSkillDetector& detector);

  static void PlaySound(const std::string& name);
  // A hidden effect object under this executor's object, placed in the world.
  engine::GameObject* CreateEffect(const std::string& name, engine::Vec3 position = {});
  // The same with a trigger box (centre and size from its point) telling
  // onTouch of every object that walks into it.
  ContinuousSkillTrigger* CreateTriggerEffect(const std::string& name, engine::Vec3 centre, engine::Vec3 size,
                                              std::function<void(engine::GameObject*)> onTouch);
  // Moves the effect in a straight line at constant speed.
  engine::Routine MoveEffect(engine::GameObject* effect, engine::Vec3 from, engine::Vec3 to, double seconds);

 private:
  AreaTargets targets_;
};

// Executors of skills dropped on one building; the caller stores the target first.
class TargetSkillImpact : public BaseSkillExecute {
 public:
  battle::BuildBaseMgr* BaseMgr = nullptr;
  void SetBuild(battle::BuildBaseMgr* mgr) { BaseMgr = mgr; }

 protected:
  // The target's skill receiver; null (logged) without a target.
  battle::SkillResultMgr* Receiver() const;
};

// Tap skills (3001, 3003, 9999): the effect runs in the skill panel's handler
// of "OnExecuteSkill".
class AutoSkillExecute : public BaseSkillExecute {
 public:
  void SkillExecute(const progression::SkillPropertyData& data) override;
};

// Adds to parent one executor of every skill kind for the side, each with its
// skill list (the battle scene's executor object of that side).
void AddSkillExecutors(engine::GameObject& parent, battle::BuildBelong side);

}  // namespace siege::battle_heroes
