#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/ISoldierPathFinding.h"
#include "battle/units/SoldierAnimatorController.h"
#include "engine/BezierPath.h"
#include "engine/BlockStore.h"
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
  // The unit's own buffers live in the thread's block store, where a battle
  // reserves room for them (ReserveRoom): units made past the battle's
  // earlier peak then call no heap.
  using PathList = std::vector<const engine::BezierPath*, engine::StoreAllocator<const engine::BezierPath*>>;
  static constexpr std::size_t kPathRoom = 8;
  static constexpr std::size_t kSubscriptions = 5;
  // Room for count units' buffers, listeners and life tokens (not the units themselves).
  static void ReserveRoom(engine::BlockStore::Reservation& room, std::size_t count);

 private:
  // The walk's state comes first and together: every unit's step reads and
  // writes it each frame, so it spans as few cache lines as it can.
  engine::Vec3 position_{};
  engine::Vec3 forward_{0, 0, 1};
  engine::Vec3 modelLocalPosition_{};
  IMarchContext* context_ = nullptr;

 public:
  int curretIndex = -1;
  PathList m_PathList;
  float speed = 8;
  float currentTime = 0;
  AIState State = AIState::Run;
  bool isNeedReverse = false;
  bool isFrozen = false;
  bool isSkillTime = false;
  bool speedEffectShown = false;
  bool waterEffectShown = false;
  SoldierAnimatorController animatorController;
  UnitAnimator animator;

  // Where the unit stands and looks; the model walks x_Offset beside it.
  // Written only through these, so the model's place (pos()) is kept with them:
  // the garrisons' boxes read it for every unit every frame.
  const engine::Vec3& Position() const { return position_; }
  const engine::Vec3& Forward() const { return forward_; }
  void Place(engine::Vec3 position, engine::Vec3 forward);
  void SetPosition(engine::Vec3 position) { Place(position, forward_); }
  void SetForward(engine::Vec3 forward) { Place(position_, forward); }

  // The model and its effect children, as the render pass draws them.
  std::string m_Model;
  float modelScale = 1;
  const engine::Vec3& ModelLocalPosition() const { return modelLocalPosition_; }
  void SetModelLocalPosition(engine::Vec3 local);
  ExpeditionLayer layer = ExpeditionLayer::YellowEnemySoldier;
  bool attackEffectShown = false;
  bool charmShown = false;
  bool frozenTint = false;
  float effectOffset = 0;  // sideways place of the attack, speed and charm effects

  engine::Handle<BuildBaseMgr> m_Target;
  engine::Handle<BuildBaseMgr> m_Start;
  float power = 1;
  float x_Offset = 0;
  bool isEnd = false;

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
  // The model's place: position, with the model's local offset turned by the facing.
  engine::Vec3 pos() const { return GetPosition(); }
  // Where colliders on the unit's object stand: the model's place.
  engine::Vec3 GetWorldPosition() const override { return GetPosition(); }
  void SetWorldPosition(const engine::Vec3& p) override { SetPosition(p - (GetPosition() - position_)); }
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
  // GetCurrentPathPercent() == 1, read without clamping a percent: the walk asks it every step.
  bool HasArrived() const {
    if (curretIndex < 0) return false;
    if (curretIndex >= static_cast<int>(m_PathList.size())) return true;
    return AtEndOf(*m_PathList[static_cast<std::size_t>(curretIndex)]);
  }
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

  // Back to the state of a new unit, for a pooled one about to serve again;
  // the buffers keep their memory.
  virtual void ResetForReuse();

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
  // The last step walked in a run: the soldiers of a wave stand on one point
  // and walk the same distances side by side, so the unit after one asks the
  // same point and facing again. Only for units in one run, as lanes stay put.
  struct LastStep {
    const engine::BezierPath* lane = nullptr;
    float distance = 0;
    engine::Vec3 from{}, to{}, forward{};
  };
  enum class Walk { On, NoLane, LaneEnded };
  Walk WalkStep(const MarchValues& values, float deltaTime, LastStep& last);
  // OnStep past its pause checks; false when more than a walk happened (the
  // next lane or the arrival, the tutorial's skill moment). skillMomentPending:
  // the context's IsSkillMomentPending, read by the caller.
  bool StepOn(IMarchContext& ctx, const MarchValues& values, float deltaTime, bool skillMomentPending,
              LastStep& last);

  // pos() worked out again from what it is made of; every write of them calls it.
  void UpdatePlace();
  // HasArrived() on the lane the unit walks. Walked back to front the percent
  // is 1 - currentTime / length, which rounds to exactly 1 for a share of at
  // most 2^-25 (half an ulp below 1, a tie that goes to 1).
  bool AtEndOf(const engine::BezierPath& lane) const {
    const float length = lane.Length();
    if (!(length > 0) || currentTime >= length) return !isNeedReverse;
    const float share = currentTime / length;
    return isNeedReverse ? share <= 0x1p-25f : share >= 1;
  }

  std::vector<engine::Subscription, engine::StoreAllocator<engine::Subscription>> subs_;
  engine::Routine thaw_;
};

}  // namespace siege::battle
