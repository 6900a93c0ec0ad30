#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/ISoldierPathFinding.h"
#include "battle/units/SoldierAnimatorController.h"
#include "engine/BezierPath.h"
#include "engine/Handle.h"
#include "engine/IWorldPosition.h"
#include "engine/ListenerTable.h"
#include "engine/Routine.h"
#include "engine/Vec3.h"

namespace siege::engine {
class UpdateRun;
}

namespace siege::battle {

class BuildBaseMgr;
class IMarchContext;
struct ExpeditionBuffData;

// What every marching unit, soldier or hero, shares: the walk along its
// chain of lanes, the turn-back, the freeze and the charm, the tutorial's
// skill moment and the battle events. The soldier and the hero add their
// own arrival, damage and bonuses: a marching hero derives from this too,
// fills in InitModel, UpdatePatrol (EnterNextLane, then its strikes),
// OnApplyDamage, GetStartSpeed (7) and OnDeadEvent, and replaces
// OnFirstFrame and OnStep where it needs more (its health bar).
class SoldierPathFinding : public ISoldierPathFinding, public engine::IWorldPosition {
 public:
  using LaneList = std::vector<const engine::BezierPath*>;

  // Where the unit stands and looks; the model walks x_Offset beside it.
  engine::Vec3 position{};
  engine::Vec3 forward{0, 0, 1};

  // The model and its effect children, as the render pass draws them.
  std::string m_Model;
  float modelScale = 1;
  engine::Vec3 modelLocalPosition{};
  ExpeditionLayer layer = ExpeditionLayer::YellowEnemySoldier;
  bool attackEffectShown = false;
  bool speedEffectShown = false;
  bool charmShown = false;
  bool waterEffectShown = false;
  bool frozenTint = false;
  float effectOffset = 0;  // sideways place of the attack, speed and charm effects

  engine::Handle<BuildBaseMgr> m_Target;
  engine::Handle<BuildBaseMgr> m_Start;
  int curretIndex = -1;
  LaneList m_PathList;
  float speed = 8;
  float power = 1;
  float currentTime = 0;
  AIState State = AIState::Run;
  bool isNeedReverse = false;
  float x_Offset = 0;
  bool isEnd = false;
  bool isFrozen = false;
  bool isSkillTime = false;
  UnitAnimator animator;
  SoldierAnimatorController animatorController;

  // Set-up and context.
  void SetContext(IMarchContext* context) { context_ = context; }
  IMarchContext& Context() const;

  // Life cycle.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // Queries.
  float GetPower() const override { return power; }
  engine::Vec3 GetPosition() const override { return pos(); }
  engine::Vec3 pos() const;
  // Where colliders on the unit's object stand: the model's place.
  engine::Vec3 GetWorldPosition() const override { return pos(); }
  void SetWorldPosition(const engine::Vec3& p) override { position = p - (pos() - position); }
  BuildBelong OnGetBelong() const { return m_BelongType; }
  BuildBelong GetTargetBuildBelong() const;
  BuildBaseMgr* GetTargetBuild() const override { return m_Target.Get(); }
  // 0 to 1 along the current lane, from the end it entered. Taken from the
  // distance walked: the unit always stands on its lane at that distance, so
  // this is its closest point without a search along the curve. Inline: the
  // walk asks it every frame.
  float GetCurrentPathPercent() const {
    if (curretIndex < 0) return 0;
    if (curretIndex >= static_cast<int>(m_PathList.size())) return 1;
    const float length = m_PathList[static_cast<std::size_t>(curretIndex)]->Length();
    float t = 1;
    if (length > 0) t = currentTime >= length ? 1.f : std::clamp(currentTime / length, 0.f, 1.f);
    return isNeedReverse ? 1 - t : t;
  }
  bool HasArrived() const { return GetCurrentPathPercent() == 1; }
  bool IsImmediatelyArrive(float value) const;
  bool IsAttackEnemy() const override;
  bool IsNeedArriveHero(const BuildBaseMgr* b) const;
  static float OnDistance(engine::Vec3 a, engine::Vec3 b);

  // Virtual steps, as every unit kind fills them in.
  virtual void InitModel() = 0;
  virtual void OnCompletedGame(bool isWin);
  virtual void OnReversePath(BuildBaseMgr* build);
  void OnApplyDamage(float hurtNum, bool removeForce) override = 0;
  virtual void UpdatePatrol() = 0;
  virtual void OnSetBuff() {}
  virtual float GetStartSpeed() const = 0;
  virtual void OnDeadEvent() {}

  // Damage and skill entries.
  void 落雷(float hurt) { OnApplyDamage(hurt, false); }
  void 美丽冻人(float time) override;
  void 魅惑(BuildBelong buildBelong) override;

  void SetState(AIState state);
  bool IsDead() const { return State == AIState::Die; }

 protected:
  // The first frame and the per-frame step; the hero replaces both.
  virtual void OnFirstFrame();
  virtual void OnStep();
  enum class LaneStep { NoLanes, Entered, End };
  // The walk of one frame in state Run; false when the lane ended (the next
  // lane or the arrival has been taken) and the frame stops there.
  bool MoveStepGoesOn();
  // The Updates of a run of units that step as OnStep does: what they read
  // of their context is read once, and again after a unit did more than walk.
  static void MarchTogether(engine::UpdateRun& run);
  // curretIndex + 1 and the entry into that lane from its nearer end.
  LaneStep EnterNextLane();
  void OnSelectBuff(const ExpeditionBuffData& buff);
  void OnSkillTimeState(bool value);
  void LeaveTutorialPause();
  engine::Routine Thaw(float time);

 private:
  // What the walk reads of the context each frame, for the unit's side.
  struct MarchValues {
    float buffMove = 0;
    float skillMove = 0;
    float slow = 1;
    bool speedShown = false;  // the speed effect: a buff or a skill speeds the side up
    bool waterShown = false;  // the water effect: a slow runs
  };
  static MarchValues ReadMarchValues(const IMarchContext& ctx, BuildBelong side);
  enum class Walk { On, NoLane, LaneEnded };
  Walk WalkStep(const MarchValues& values, float deltaTime);
  // OnStep past its pause checks; false when more than a walk happened (the
  // next lane or the arrival, the tutorial's skill moment). skillMomentPending:
  // the context's IsSkillMomentPending, read by the caller.
  bool StepOn(IMarchContext& ctx, const MarchValues& values, float deltaTime, bool skillMomentPending);

  IMarchContext* context_ = nullptr;
  std::vector<engine::Subscription> subs_;
  engine::Routine thaw_;
};

}  // namespace siege::battle
