#include "battle/units/SoldierPathFinding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/data/ExpeditionBuffData.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/units/IMarchContext.h"
#include "core/EventName.h"
#include "engine/BezierPath.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::battle {

using core::EventName;

IMarchContext& SoldierPathFinding::Context() const { return context_ ? *context_ : IMarchContext::Default(); }

void SoldierPathFinding::ReserveRoom(engine::BlockStore::Reservation& room, std::size_t count) {
  room.Add(kPathRoom * sizeof(PathList::value_type), count);
  room.Add(kSubscriptions * sizeof(engine::Subscription), count);
  room.Add(engine::detail::ListenerTable::HolderBytes(), kSubscriptions * count);
  room.Add(engine::Tracked::TokenBytes(), count);
  room.Add(kTeamIdLength + 1, count);
}

void SoldierPathFinding::Awake() {
  m_PathList.reserve(kPathRoom);
  animatorController.SetAnimator(&animator);
  InitModel();
}

void SoldierPathFinding::OnEnable() {
  auto& bus = engine::EventBus::Current();
  subs_.reserve(kSubscriptions);
  subs_.push_back(
      bus.AddListener<bool>(EventName::OnCompletedGame, [this](bool win) { OnCompletedGame(win); }));
  subs_.push_back(bus.AddListener<ExpeditionBuffData>(
      EventName::OnBuffGet, [this](const ExpeditionBuffData& b) { OnSelectBuff(b); }));
  subs_.push_back(bus.AddListener<bool>(EventName::SkillTimeState, [this](bool v) { OnSkillTimeState(v); }));
  subs_.push_back(bus.AddListener(EventName::OnGameStart, [this] { LeaveTutorialPause(); }));
  subs_.push_back(bus.AddListener<BuildBaseMgr*>(EventName::OnReversePath,
                                                 [this](BuildBaseMgr* b) { OnReversePath(b); }));
}

void SoldierPathFinding::OnDisable() { subs_.clear(); }

void SoldierPathFinding::Start() { OnFirstFrame(); }

void SoldierPathFinding::OnFirstFrame() {
  UpdatePatrol();
  // A unit that arrived at once has nothing left to run.
  if (State == AIState::Idle && curretIndex >= static_cast<int>(m_PathList.size())) return;
  SetState(AIState::Run);
}

void SoldierPathFinding::Update() {
  // The death animation runs on game time, frozen or not.
  animatorController.Tick(GetEngine().Time().DeltaTime());
  if (IsDestroying()) return;
  OnStep();
}

void SoldierPathFinding::OnStep() {
  auto& ctx = Context();
  const float dt = GetEngine().Time().DeltaTime();
  if (ctx.IsPauseGame() || dt == 0 || isFrozen || isSkillTime) return;
  if (State != AIState::Run) return;
  LastStep none;
  StepOn(ctx, ReadMarchValues(ctx, m_BelongType), dt, ctx.IsSkillMomentPending(), none);
}

void SoldierPathFinding::MarchTogether(engine::UpdateRun& run) {
  // The context's answers (the side's per BuildBelong + 1), read when first needed.
  const IMarchContext* read = nullptr;
  bool held = false;  // the game paused or the frame without time: nobody walks
  bool skillMomentPending = false;
  std::array<std::optional<MarchValues>, 5> values;
  // The last walker's side and its answers: a run is mostly one side's send.
  BuildBelong lastSide = BuildBelong::None;
  const MarchValues* sideValues = nullptr;
  LastStep last;
  engine::Component* c = run.Next();
  if (!c) return;
  // The frame's clock is sampled once per frame: the same step for the whole run.
  const float dt = c->GetEngine().Time().DeltaTime();
  for (; c; c = run.Next()) {
    auto& unit = static_cast<SoldierPathFinding&>(*c);
    // As Update: the death animation runs on game time, frozen or not. Its end
    // releases the unit, which may change what the context answers.
    if (unit.animatorController.DeathRunning()) {
      unit.animatorController.Tick(dt);
      read = nullptr;
    }
    if (unit.IsDestroying()) continue;
    IMarchContext& ctx = unit.Context();
    if (&ctx != read) {
      read = &ctx;
      held = ctx.IsPauseGame() || dt == 0;
      skillMomentPending = ctx.IsSkillMomentPending();
      values = {};
      sideValues = nullptr;
    }
    if (held || unit.isFrozen || unit.isSkillTime || unit.State != AIState::Run) continue;
    if (!sideValues || unit.m_BelongType != lastSide) {
      lastSide = unit.m_BelongType;
      auto& side = values[static_cast<std::size_t>(static_cast<int>(lastSide) + 1)];
      if (!side) side = ReadMarchValues(ctx, lastSide);
      sideValues = &*side;
    }
    if (!unit.StepOn(ctx, *sideValues, dt, skillMomentPending, last)) read = nullptr;
  }
}

SoldierPathFinding::MarchValues SoldierPathFinding::ReadMarchValues(const IMarchContext& ctx, BuildBelong side) {
  MarchValues v{ctx.OnGetExtraMoveSpeed(side), ctx.OnSkillAddMoveSpeedValue(side), ctx.OnGetBeautiesSkillValue(side)};
  v.speedShown = v.buffMove > 0 || v.skillMove > 0;
  v.waterShown = v.slow != 1;
  return v;
}

// Inline: every step of every unit ends here.
inline void SoldierPathFinding::UpdatePlace() {
  // The model's local x is the unit's right, the ground's normal crossed with its facing.
  const engine::Vec3 right{forward_.z, 0, -forward_.x};
  SetPlace(position_ + right * modelLocalPosition_.x + engine::Vec3{0, modelLocalPosition_.y, 0} +
           forward_ * modelLocalPosition_.z);
}

// Inline, as WalkStep: a run of soldiers takes them once per unit per frame.
inline bool SoldierPathFinding::StepOn(IMarchContext& ctx, const MarchValues& values, float deltaTime,
                                       bool skillMomentPending, LastStep& last) {
  const Walk walk = WalkStep(values, deltaTime, last);
  if (walk != Walk::On) return walk == Walk::NoLane;
  if (!skillMomentPending) return true;
  const float percent = GetCurrentPathPercent();
  if (percent >= 0.6f && percent < 0.65f) {
    engine::EventBus::Current().Raise<bool>(EventName::SkillTimeState, true);
    ctx.OnSkillMoment();
    return false;
  }
  return true;
}

bool SoldierPathFinding::MoveStepGoesOn() {
  LastStep none;
  return WalkStep(ReadMarchValues(Context(), m_BelongType), GetEngine().Time().DeltaTime(), none) == Walk::On;
}

namespace {
// Equal to the bit, zeros' signs included: the facing made from them keeps their signs.
bool SameBits(const engine::Vec3& a, const engine::Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

inline SoldierPathFinding::Walk SoldierPathFinding::WalkStep(const MarchValues& values, float deltaTime,
                                                             LastStep& last) {
  speedEffectShown = values.speedShown;
  waterEffectShown = values.waterShown;
  if (curretIndex < 0) return Walk::NoLane;
  // Past the last lane or at the end of this one: the next lane or the arrival.
  if (curretIndex >= static_cast<int>(m_PathList.size()) ||
      AtEndOf(*m_PathList[static_cast<std::size_t>(curretIndex)])) {
    UpdatePatrol();
    return Walk::LaneEnded;
  }
  const float step = (speed + values.skillMove) * deltaTime * values.slow;
  // A unit slowed to a standstill stays where it is rather than counting as arrived.
  if (!(step > 0)) return Walk::On;
  const engine::BezierPath* lane = m_PathList[static_cast<std::size_t>(curretIndex)];
  currentTime = std::clamp(currentTime + (isNeedReverse ? -step : step), 0.f, lane->Length());
  // The point and the facing are functions of the lane, the distance and the old point alone.
  if (lane == last.lane && currentTime == last.distance && SameBits(position_, last.from)) {
    Place(last.to, last.forward);
    return Walk::On;
  }
  const engine::Vec3 p = lane->PointAtDistance(currentTime);
  if (p == position_) {
    UpdatePatrol();
    return Walk::LaneEnded;
  }
  last = {lane, currentTime, position_, p, (p - position_).Normalized()};
  Place(p, last.forward);
  return Walk::On;
}

SoldierPathFinding::LaneStep SoldierPathFinding::EnterNextLane() {
  ++curretIndex;
  if (m_PathList.empty()) {
    engine::Log::Error("m_PathList is null");
    return LaneStep::NoLanes;
  }
  if (curretIndex >= static_cast<int>(m_PathList.size())) return LaneStep::End;
  const engine::BezierPath* lane = m_PathList[static_cast<std::size_t>(curretIndex)];
  const float toStart = OnDistance(position_, lane->PointAtDistance(0));
  const float toEnd = OnDistance(position_, lane->PointAtDistance(lane->Length()));
  if (toStart > toEnd) {
    currentTime = lane->Length();
    isNeedReverse = true;
  } else {
    currentTime = 0;
    isNeedReverse = false;
  }
  return LaneStep::Entered;
}

void SoldierPathFinding::Place(engine::Vec3 position, engine::Vec3 forward) {
  position_ = position;
  forward_ = forward;
  UpdatePlace();
}

void SoldierPathFinding::SetModelLocalPosition(engine::Vec3 local) {
  modelLocalPosition_ = local;
  UpdatePlace();
}

BuildBelong SoldierPathFinding::GetTargetBuildBelong() const {
  auto* t = m_Target.Get();
  return t ? t->m_Type : BuildBelong::None;
}

bool SoldierPathFinding::IsImmediatelyArrive(float value) const {
  return curretIndex == static_cast<int>(m_PathList.size()) - 1 && GetCurrentPathPercent() >= value;
}

bool SoldierPathFinding::IsAttackEnemy() const {
  auto* t = m_Target.Get();
  return m_OperationType == OperationType::Attack && t &&
         ExpeditionBuildMgr::IsHurtEnemyBehavior(t->m_Type, m_BelongType);
}

bool SoldierPathFinding::IsNeedArriveHero(const BuildBaseMgr* b) const {
  return IsAttackEnemy() && b && b == m_Target.Get() &&
         curretIndex == static_cast<int>(m_PathList.size()) - 1;
}

float SoldierPathFinding::OnDistance(engine::Vec3 a, engine::Vec3 b) { return engine::Distance(a, b); }

void SoldierPathFinding::OnCompletedGame(bool) { isEnd = true; }

void SoldierPathFinding::OnReversePath(BuildBaseMgr* build) {
  auto* target = m_Target.Get();
  if (!build || build != target || build->m_Type == m_BelongType) return;
  m_Target = m_Start;
  if (curretIndex < 0) {
    // Not on a lane yet: it still stands at its start and arrives there at once.
    m_PathList.resize(std::min<std::size_t>(m_PathList.size(), 1));
    curretIndex = 0;
    return;
  }
  isNeedReverse = !isNeedReverse;
  const auto cur =
      static_cast<std::size_t>(std::min<int>(curretIndex, static_cast<int>(m_PathList.size()) - 1));
  m_PathList.resize(cur + 1);
  for (std::size_t i = cur; i-- > 0;) m_PathList.push_back(m_PathList[i]);
}

void SoldierPathFinding::美丽冻人(float time) {
  isFrozen = true;
  SetState(AIState::Idle);
  frozenTint = true;
  // A new freeze replaces the one running.
  if (thaw_.IsValid()) StopRoutine(thaw_);
  thaw_ = StartRoutine(Thaw(time));
}

engine::Routine SoldierPathFinding::Thaw(float time) {
  co_await engine::WaitGameSeconds(time);
  frozenTint = false;
  isFrozen = false;
  if (!IsDead()) SetState(AIState::Run);
}

void SoldierPathFinding::魅惑(BuildBelong buildBelong) {
  if (buildBelong == m_BelongType) {
    charmShown = true;
    effectOffset = x_Offset;
    return;
  }
  // The unit counts for its new side from now on.
  auto* registry = ExpeditionBuildMgr::Instance;
  bool listed = false;
  if (registry)
    registry->ForEachSoldier(m_BelongType, [&](ISoldierPathFinding* u) { listed = listed || u == this; });
  if (listed) registry->OnReduceSoldiers(this);
  m_BelongType = buildBelong;
  if (listed) registry->OnAddSoldiers(this);
  effectOffset = x_Offset;
  charmShown = true;
}

void SoldierPathFinding::ResetForReuse() {
  m_BelongType = BuildBelong::None;
  m_OperationType = OperationType::Move;
  TeamId.clear();
  m_Model.clear();
  modelScale = 1;
  SetModelLocalPosition({});
  Place({}, {0, 0, 1});
  layer = ExpeditionLayer::YellowEnemySoldier;
  attackEffectShown = speedEffectShown = charmShown = waterEffectShown = frozenTint = false;
  effectOffset = 0;
  m_Target.Reset();
  m_Start.Reset();
  curretIndex = -1;
  m_PathList.clear();
  speed = 8;
  power = 1;
  currentTime = 0;
  State = AIState::Run;
  isNeedReverse = false;
  x_Offset = 0;
  isEnd = isFrozen = isSkillTime = false;
  animator = {};
  animatorController = {};
  context_ = nullptr;
  subs_.clear();
  thaw_ = {};
}

void SoldierPathFinding::SetState(AIState state) {
  State = state;
  animatorController.SetAnimatorState(state);
}

void SoldierPathFinding::OnSelectBuff(const ExpeditionBuffData& buff) {
  if (m_BelongType != BuildBelong::Player) return;
  if (buff.type == BuffType::士气高涨 || buff.type == BuffType::全副武装 || buff.type == BuffType::维京勇士)
    OnSetBuff();
}

void SoldierPathFinding::OnSkillTimeState(bool value) {
  isSkillTime = value;
  if (value) animatorController.SetSpeed(0.01f);
}

void SoldierPathFinding::LeaveTutorialPause() {
  animatorController.SetSpeed(1);
  isSkillTime = false;
}

}  // namespace siege::battle
