/*
 * Plays a building for the computer as a coroutine. Install gives the registry two ways in: a
 * component whose CreateLoop starts Loop, and PlainLoop, which needs no component. A cycle
 * compares a random draw with the cumulative weights and hands the picked action to Act, which
 * attacks, upgrades or moves. In Loop, RunCycle may first swap the weights according to soldier
 * numbers and neighbours' power, and a successful attack may be repeated at short intervals. The
 * game-over event ends Loop, while PlainLoop runs until the building's collider goes off.
 */
#include "battle_heroes/EnemyAIMgr.h"

#include <algorithm>
#include <limits>
#include <string>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/input/DispatchCommand.h"
#include "battle/data/ExpeditionBuildData.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/routes/PathSelectionMgr.h"
#include "battle/data/SectionData.h"
#include "core/ConfigError.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace siege::battle_heroes {

using battle::BuildBaseMgr;
using battle::BuildBelong;
using battle::DispatchCommand;
using battle::EnemyAIBehavior;
using battle::ExpeditionBuildMgr;
using battle::OperationType;
using core::EventName;

namespace {

// As a chance, no draw from 0 upwards is this low; as a required ratio, kNoRatio is out of reach
// in the same way. Together they rule out repeats for AI level 1.
constexpr float kNever = std::numeric_limits<float>::lowest();
constexpr float kNoRatio = std::numeric_limits<float>::max();
// In game seconds; CheckContinueAttack puts it in place of the cycle length.
constexpr float kRepeatWait = 0.5f;

// The entry of the level record a building of this side reads: neutral
// buildings (and anything not yellow) read the Enemy entry.
BuildBelong EntrySide(BuildBelong side) {
  return side == BuildBelong::YellowEnemy ? BuildBelong::YellowEnemy : BuildBelong::Enemy;
}

std::string Where(const BuildBaseMgr* build) {
  return build && build->GetGameObject() ? build->GetGameObject()->Path() : std::string("?");
}

}  // namespace

// These four tables are indexed by AI level minus 1, so a new level needs an entry in each and a
// wider range check in CheckContinueAttack.
const std::array<float, 4> EnemyAIMgr::再次进攻中立概率{kNever, 0.2f, 0.4f, 0.7f};
const std::array<float, 4> EnemyAIMgr::再次进攻其他阵营概率{kNever, 0.2f, 0.4f, 0.7f};
const std::array<float, 4> EnemyAIMgr::再次进攻中立需要最低战力比{kNoRatio, 0.25f, 0.2f, 0.15f};
const std::array<float, 4> EnemyAIMgr::再次进攻其他阵营需要最低战力比{kNoRatio, 0.25f, 0.2f, 0.15f};

// The component check keeps a building from getting a second AI when attachAI runs on it again.
void EnemyAIMgr::Install(ExpeditionBuildMgr& registry) {
  registry.attachAI = [](BuildBaseMgr& build) {
    if (!build.GetComponent<EnemyAIMgr>()) build.GetGameObject()->AddComponent<EnemyAIMgr>();
  };
  registry.plainAILoop = [](BuildBaseMgr& build) { return PlainLoop(build); };
}

// Expects running totals, not single weights: the first total that reaches r wins. With {0.3, 0.5,
// 0.8, 1.0} and r = 0.6 the result is the action of index 2. An empty list, or an r above the last
// total, gives None.
AIAction EnemyAIMgr::PickAction(const std::vector<float>& cumulative, float r) {
  const std::size_t bands = std::min<std::size_t>(cumulative.size(), 4);
  for (std::size_t i = 0; i < bands; ++i)
    if (r <= cumulative[i]) return static_cast<AIAction>(i);
  return AIAction::None;
}

void EnemyAIMgr::Awake() {
  m_buildBase = GetComponent<BuildBaseMgr>();
  if (auto* r = ExpeditionBuildMgr::Instance) sectionData = r->Section();
  // Held from Awake to OnDestroy, unlike the attack subscription, so the end of the game is
  // noticed even while the component is disabled.
  completedSub_ = engine::EventBus::Current().AddListener<bool>(EventName::OnCompletedGame,
                                                                [this](bool) { isGameOver = true; });
}

void EnemyAIMgr::Start() {
  // Second try, for a registry or section that was not there yet in Awake.
  if (!sectionData)
    if (auto* r = ExpeditionBuildMgr::Instance) sectionData = r->Section();
  ResetEnemyAIInfo();
}

void EnemyAIMgr::OnEnable() {
  attackSub_ = engine::EventBus::Current().AddListener<int>(EventName::AIGetAttackEvent,
                                                            [this](int no) { OnRescueProbabilityUp(no); });
}

void EnemyAIMgr::OnDisable() { attackSub_.Reset(); }

void EnemyAIMgr::OnDestroy() {
  completedSub_.Reset();
  // The loop runs on the building but reads this component: it must not outlive it.
  if (m_buildBase && !m_buildBase->IsDestroying() && m_buildBase->enemyAI.IsValid()) {
    m_buildBase->StopAI();
    m_buildBase->enemyAI.Reset();
  }
}

float EnemyAIMgr::DrawValue() {
  if (auto* random = engine::Services::Current().random) return random->Value();
  // One generator shared by all buildings, used only while no random service is set.
  static engine::Random fallback;
  return fallback.Value();
}

float EnemyAIMgr::Draw() const { return DrawValue(); }

int EnemyAIMgr::AILevel() const {
  // Level 0 lies outside the range CheckContinueAttack accepts, so without data no attack is
  // repeated.
  if (!sectionData || !m_buildBase) return 0;
  return sectionData->GetEnemyAIData(EntrySide(m_buildBase->m_Type)).AILevelType;
}

void EnemyAIMgr::ResetEnemyAIInfo() {
  if (!sectionData || !m_buildBase) {
    // With no weights PickAction returns None, and the building does nothing.
    aiActionPro.clear();
    return;
  }
  battle::AIData::Cumulate(sectionData->GetEnemyAIData(EntrySide(m_buildBase->m_Type)).AIaction_pro, aiActionPro);
}

void EnemyAIMgr::OnSetaiActionPro(const std::vector<float>& newai) {
  battle::AIData::Cumulate(newai, aiActionPro);
}

// Returns the config's own list, not a copy, or null when the table throws a ConfigError or holds
// too few weights. Callers must leave the current weights alone on null.
const std::vector<float>* EnemyAIMgr::Weights(EnemyAIBehavior behavior) const {
  int level = AILevel();
  try {
    const auto& weights = battle::ExpeditionConfig::OnGetAIArrary(level, behavior);
    if (weights.size() >= battle::AIData::kWeights) return &weights;
    engine::Log::Error("AI表.csv: fewer than 4 weights for level " + std::to_string(level) + " " +
                       battle::ToString(behavior));
  } catch (const core::ConfigError& e) {
    // A broken table must not take the battle down; the building keeps its weights.
    engine::Log::Error(std::string("Building AI of ") + Where(m_buildBase) + ": " + e.what());
  }
  return nullptr;
}

// The weights are looked up with this building's AI level even when they are set on another
// building; OnCheckNearPlayer relies on that.
bool EnemyAIMgr::SetWeights(EnemyAIMgr& on, EnemyAIBehavior behavior) const {
  const auto* weights = Weights(behavior);
  if (!weights) return false;
  on.OnSetaiActionPro(*weights);
  return true;
}

void EnemyAIMgr::OnRescueProbabilityUp(int no) {
  if (!m_buildBase) return;
  BuildBelong side = m_buildBase->m_Type;
  if (side == BuildBelong::Player || side == BuildBelong::Neutrality) return;
  // The next RunCycle clears this flag and skips its soldier and neighbour checks that one time.
  isGetAttackAI = true;
  SetWeights(*this, no == m_buildBase->No() ? EnemyAIBehavior::Idle : EnemyAIBehavior::Rescue);
}

// True means the soldier limit is exceeded, not that new weights were found, so RunCycle skips the
// neighbour check even if the lookup failed.
bool EnemyAIMgr::OnCheckSoldierMax() {
  if (!m_buildBase || !m_buildBase->IsSoldierNumBeyondMax()) return false;
  SetWeights(*this, m_buildBase->isMaxLevel() ? EnemyAIBehavior::Dispatch : EnemyAIBehavior::Upgrade);
  return true;
}

void EnemyAIMgr::OnCheckNearPlayer() {
  if (!m_buildBase) return;
  const BuildBelong own = m_buildBase->m_Type;
  BuildBaseMgr* weakest = nullptr;
  for (const auto& info : m_buildBase->m_NearbyBuild) {
    BuildBaseMgr* near = info.m_Pos;
    if (!near || near->m_Type == own || near->m_Type == BuildBelong::Neutrality) continue;
    // Compares whole numbers: 20.9 and 20.1 count as equal, and the one listed first stays.
    if (!weakest || static_cast<int>(near->GetPower()) < static_cast<int>(weakest->GetPower()))
      weakest = near;
  }
  if (weakest) {
    float p = m_buildBase->GetPower();
    float q = weakest->GetPower();
    // With p = 30, a neighbour of 15 brings Attack1 and one of 20 brings Attack2. One of 25 leaves
    // the weights as they are, because 1.5 * 25 is 37.5.
    if (p >= 2 * q)
      SetWeights(*this, EnemyAIBehavior::Attack1);
    else if (p >= 1.5f * q)
      SetWeights(*this, EnemyAIBehavior::Attack2);
    // A hostile neighbour ends the check here even when it is too strong to attack.
    return;
  }
  auto* registry = ExpeditionBuildMgr::Instance;
  if (!registry) return;
  // A building with no hostile neighbour pushes its own side's rich
  // buildings towards upgrading, with its side's AI level's weights.
  auto push = [&](float ratio, EnemyAIBehavior behavior) {
    bool any = false;
    registry->ForEachBuild(own, false, [&](battle::BuildBaseMgr* b) {
      if (!b->IsSoldierNumGreaterNextLevelConsume(ratio)) return;
      any = true;
      if (auto* ai = b->GetComponent<EnemyAIMgr>()) SetWeights(*ai, behavior);
    });
    return any;
  };
  if (!push(2.f, EnemyAIBehavior::Upgrade)) push(1.5f, EnemyAIBehavior::UpgradeProbabilityUp);
}

battle::BuildBelong EnemyAIMgr::GetAttackTargetBelong() const {
  if (!m_buildBase) return BuildBelong::None;
  try {
    return battle::ExpeditionConfig::GetAIAttackWeightPercent(AILevel(), m_buildBase->m_Type);
  } catch (const core::ConfigError& e) {
    // No side has buildings of None: the cycle finds no target.
    engine::Log::Error(std::string("Building AI of ") + Where(m_buildBase) + ": " + e.what());
    return BuildBelong::None;
  }
}

// Decides whether the last attack is sent again; time is written only when the answer is true.
bool EnemyAIMgr::CheckContinueAttack(float& time, bool isNeutrality) const {
  auto* registry = ExpeditionBuildMgr::Instance;
  if (!registry || !m_buildBase || registry->GetSectionType() != battle::SectionType::PVP) return false;
  const int level = AILevel();
  if (level < 1 || level > 4) {
    // Loop may ask after every attack, so the flag limits this error to one per component.
    if (!repeatLevelLogged_)
      engine::Log::Error("Building AI of " + Where(m_buildBase) + ": no repeat rule for AI level " +
                         std::to_string(level) + "; it never repeats an attack");
    repeatLevelLogged_ = true;
    return false;
  }
  const float a = m_buildBase->GetPower();
  const float b = m_buildBase->GetPowerMax();
  const float r = Draw();
  const auto i = static_cast<std::size_t>(level - 1);
  const float chance = isNeutrality ? 再次进攻中立概率[i] : 再次进攻其他阵营概率[i];
  const float ratio = isNeutrality ? 再次进攻中立需要最低战力比[i] : 再次进攻其他阵营需要最低战力比[i];
  // A building without any capacity has no ratio to speak of.
  if (b <= 0) return false;
  // Both tests must pass. At level 3 against a side, a draw of 0.35 is within 0.4, and a power of
  // 30 out of 100 gives 0.3, above the needed 0.2, so the attack repeats.
  if (r <= chance && a / b >= ratio) {
    time = kRepeatWait;
    return true;
  }
  return false;
}

engine::Routine EnemyAIMgr::CreateLoop(BuildBaseMgr& build) {
  // Fills in whatever Awake has not set. A missing section leaves the cycle at 0, which makes Loop
  // log an error and stop.
  if (!m_buildBase) m_buildBase = &build;
  if (!sectionData)
    if (auto* r = ExpeditionBuildMgr::Instance) sectionData = r->Section();
  float cycle = sectionData ? sectionData->GetEnemyAIData(EntrySide(build.m_Type)).AIaction_rate : 0.f;
  return Loop(cycle);
}

// Returns the target only when the order was accepted; null tells the caller there is no attack to
// repeat.
BuildBaseMgr* EnemyAIMgr::Attack(BuildBaseMgr& build, BuildBelong side) {
  auto* paths = battle::PathSelectionMgr::Instance;
  if (!paths) return nullptr;
  BuildBaseMgr* target = paths->OnEnemyAttackAI(side, &build);
  if (!target) return nullptr;
  if (!DispatchCommand::Send(build, *target, build.m_Type, OperationType::Attack)) return nullptr;
  return target;
}

// sideToAttack is called for AttackSide alone, so the config lookup behind it is not made for
// other actions. Only the two attacks can return a target.
template <class SideFn>
BuildBaseMgr* EnemyAIMgr::Act(BuildBaseMgr& build, AIAction action, SideFn sideToAttack) {
  switch (action) {
    case AIAction::AttackSide:
      return Attack(build, sideToAttack());
    case AIAction::AttackNeutral:
      return Attack(build, BuildBelong::Neutrality);
    case AIAction::Upgrade:
      // A computer building takes its new level's stats at once.
      if (DispatchCommand::Upgrade(build)) {
        build.InitConfig(false);
        build.InitTurret();
      }
      return nullptr;
    case AIAction::Move:
      if (auto* paths = battle::PathSelectionMgr::Instance)
        if (BuildBaseMgr* target = paths->OnEnemyMoveAI(&build))
          DispatchCommand::Send(build, *target, build.m_Type, OperationType::Move);
      return nullptr;
    case AIAction::None:
      break;
  }
  return nullptr;
}

void EnemyAIMgr::RunCycle(float r) {
  ++cycleCount;
  lastAction = AIAction::None;
  attackTarget_ = nullptr;
  BuildBaseMgr& build = *m_buildBase;
  if (isGetAttackAI) {
    isGetAttackAI = false;
  } else if (!OnCheckSoldierMax()) {
    OnCheckNearPlayer();
  }
  // Comes after the weight checks, so a building that cannot dispatch may still push others of its
  // side towards upgrading.
  if (!build.IsCanDispatch()) return;
  lastAction = PickAction(aiActionPro, r);
  // Already right for AttackNeutral, which never calls the lambda; AttackSide overwrites it with
  // the side it looked up.
  BuildBelong side = BuildBelong::Neutrality;
  attackTarget_ = Act(build, lastAction, [&] { return side = GetAttackTargetBelong(); });
  if (attackTarget_) attackSide_ = side;
}

// Simpler than Loop: weights come straight from the level record, side attacks go to the player,
// and nothing is repeated.
engine::Routine EnemyAIMgr::PlainLoop(BuildBaseMgr& build) {
  const battle::SectionData* section = build.m_cfg_section;
  if (!section)
    if (auto* r = ExpeditionBuildMgr::Instance) section = r->Section();
  if (!section) co_return;
  const float cycleSeconds = section->GetEnemyAIData(EntrySide(build.m_Type)).AIaction_rate;
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(cycleSeconds > 0)) {
    engine::Log::Error(
        "Building AI of " + Where(&build) +
        ": the level record has no AIaction_rate above 0 for its side; the building stays idle");
    co_return;
  }
  co_await engine::WaitGameSeconds(1.0 + DrawValue());
  // The collider goes off only when the battle is over.
  while (build.colliderEnabled) {
    const float r = DrawValue();
    if (ExpeditionBuildMgr::IsHaveAIBuildBelong(build.m_Type) && build.IsCanDispatch()) {
      // Read anew each cycle, so the weights follow the building's current side, whereas the cycle
      // length stays as read at the start.
      const auto weights =
          battle::AIData::GetCumulative(section->GetEnemyAIData(EntrySide(build.m_Type)).AIaction_pro);
      Act(build, PickAction(weights, r), [] { return BuildBelong::Player; });
    }
    co_await engine::WaitGameSeconds(cycleSeconds);
  }
}

engine::Routine EnemyAIMgr::Loop(float cycleSeconds) {
  if (!m_buildBase || isGameOver) co_return;
  if (!(cycleSeconds > 0)) {
    // A cycle of no length would act every frame.
    engine::Log::Error(
        "Building AI of " + Where(m_buildBase) +
        ": the level record has no AIaction_rate above 0 for its side; the building stays idle");
    co_return;
  }
  // The random part spreads out the buildings' first actions.
  co_await engine::WaitGameSeconds(1.0 + Draw());
  bool first = true;
  while (!isGameOver) {
    // Puts the level record's weights back, so one cycle's swap does not carry into the next. The
    // first cycle keeps the weights set so far.
    if (!first) ResetEnemyAIInfo();
    first = false;
    // Only a computer side's building acts; stopping on capture normally sees to that.
    if (ExpeditionBuildMgr::IsHaveAIBuildBelong(m_buildBase->m_Type)) {
      RunCycle(Draw());
      if (attackTarget_) {
        const BuildBelong side = attackSide_;
        BuildBaseMgr* target = attackTarget_;
        // Only a starting value: CheckContinueAttack replaces it before it is ever waited on.
        float wait = cycleSeconds;
        while (CheckContinueAttack(wait, false)) {
          co_await engine::WaitGameSeconds(wait);
          // The game may have ended during the wait, so this is checked before another order goes
          // out.
          if (isGameOver) co_return;
          if (m_buildBase->m_Type == side) break;
          // A repeat asks no dispatch check: its last soldier, or its hero alone, goes too.
          if (auto* paths = battle::PathSelectionMgr::Instance)
            paths->SetBuildPos(m_buildBase->m_Type, OperationType::Attack, m_buildBase, target, true);
        }
        attackTarget_ = nullptr;
      }
    }
    // A full cycle also follows the last repeat, so repeats lengthen the time to the next pick.
    co_await engine::WaitGameSeconds(cycleSeconds);
  }
}

}  // namespace siege::battle_heroes
