#pragma once

#include <optional>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ITriggerListener.h"
#include "engine/Vec3.h"

namespace siege::engine {
class BoxCollider;
class Engine;
class GameObject;
}  // namespace siege::engine
namespace siege::battle {
class BuildBaseMgr;
class BaseSoldierPathFinding;
}  // namespace siege::battle

namespace siege::battle_heroes {

// An invisible trigger volume moved over the map to aim an area skill; at the
// cast the executor takes what is inside. Off (hidden) until switched on.
class RangeSkillDetector : public engine::Component, public engine::ITriggerListener {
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

  // The volume (a box standing on the ground at the detector's point).
  void SetSize(engine::Vec3 size);
  engine::Vec3 GetSize() const;
  bool IsOn() const;
  // Brings the lists up to what is inside now, without waiting for the
  // physics step's notices: a detector moved and cast in the same frame.
  void Refresh();
  // What one volume can hold, for lists kept from the battle's start: every
  // building of the scene (counted before they register) and the soldiers
  // the battle keeps room for.
  static std::size_t BuildRoom(const engine::Engine& world);
  static std::size_t SoldierRoom();
  // Room for builds buildings and SoldierRoom soldiers, so a cast never grows the lists.
  void Reserve(std::size_t builds);

  // The soldiers of the list that still march (not dead, not gone).
  std::vector<battle::BaseSoldierPathFinding*> LiveSoldiers() const;
  // f(soldier) for each soldier LiveSoldiers would list, in its order.
  template <class F>
  void ForEachLiveSoldier(F&& f) const {
    for (const auto& handle : soldierHandles_)
      if (auto* s = handle.Get(); s && IsLive(*s)) f(s);
  }

  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  void Enter(engine::GameObject* object);
  void Leave(engine::GameObject* object);
  engine::BoxCollider* Box();
  static bool IsLive(const battle::BaseSoldierPathFinding& s);

  // The soldiers' liveness, beside the plain list the executors read.
  std::vector<engine::Handle<battle::BaseSoldierPathFinding>> soldierHandles_;
};

// The detector of 枪出如龙: a strip across the lane where the skill is aimed;
// the dragon starts at its +x end and sweeps it to the -x end.
class 赵云技能指引器 : public RangeSkillDetector {
 public:
  // From the detector's point to the dragon's start.
  engine::Vec3 startOffset{30, 0, 0};
  engine::Vec3 GetStartPos() const { return GetDetrctorPos() + startOffset; }
  // Where the sweep ends: as far on the other side.
  engine::Vec3 GetEndPos() const { return GetDetrctorPos() - startOffset; }
};

// Registry of the battle's area detectors by side and skill.
class SkillDetectorMgr : public engine::Component {
 public:
  struct DetectorConfig {
    std::vector<int> SkillTypes;
    RangeSkillDetector* Detector = nullptr;
  };
  struct DetectorData {
    battle::BuildBelong BuildBelong = battle::BuildBelong::Player;
    DetectorConfig Config;
  };

  static SkillDetectorMgr* Instance;
  std::vector<DetectorData> detectorDatas;

  // The first detector of that side whose skills hold skillType, or null.
  RangeSkillDetector* GetDetector(battle::BuildBelong side, int skillType) const;

  // Builds the detectors of every side and area skill under parent, each
  // with room for builds buildings (RangeSkillDetector::BuildRoom by default).
  static SkillDetectorMgr& Create(engine::GameObject& parent,
                                  std::optional<std::size_t> builds = std::nullopt);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace siege::battle_heroes
