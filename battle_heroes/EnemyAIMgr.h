#pragma once

#include <array>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/buildings/IBuildingAI.h"
#include "battle/data/records/AIData.h"
#include "engine/ListenerTable.h"
#include "engine/Routine.h"

namespace siege::battle {
class BuildBaseMgr;
class ExpeditionBuildMgr;
class SectionData;
}  // namespace siege::battle

namespace siege::battle_heroes {

// What one cycle of a computer building chose by its draw.
enum class AIAction { AttackSide = 0, AttackNeutral = 1, Upgrade = 2, Move = 3, None = 4 };

// The building AI of a computer side: the building's action loop and the
// decisions that change its weights for one cycle, choose the side to attack
// and repeat attacks in the arena.
class EnemyAIMgr : public battle::IBuildingAI {
 public:
  using BuildBelong = battle::BuildBelong;

  // Chances and lowest power ratios of a repeated attack, by AI level 1 to 4.
  static const std::array<float, 4> 再次进攻中立概率;
  static const std::array<float, 4> 再次进攻其他阵营概率;
  static const std::array<float, 4> 再次进攻中立需要最低战力比;
  static const std::array<float, 4> 再次进攻其他阵营需要最低战力比;

  // Puts the component on every building the registry creates from now on
  // (the registry itself leaves out main levels 1 and 2, whose computer
  // buildings get the plain loop instead).
  static void Install(battle::ExpeditionBuildMgr& registry);

  // The band of the cumulative weights r falls in; above the last one (or
  // with fewer weights) nothing.
  static AIAction PickAction(const std::vector<float>& cumulative, float r);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  engine::Routine CreateLoop(battle::BuildBaseMgr& build) override;
  // The loop of a computer building that has no AI component (main levels 1
  // and 2): the level's weights every cycle, no checks, and no repeated
  // attacks; its side-attack band goes for the player.
  static engine::Routine PlainLoop(battle::BuildBaseMgr& build);

  // The building's weights.
  void ResetEnemyAIInfo();
  void OnSetaiActionPro(const std::vector<float>& newai);

  // Decisions the loop asks for.
  void OnRescueProbabilityUp(int no);
  bool OnCheckSoldierMax();
  void OnCheckNearPlayer();
  BuildBelong GetAttackTargetBelong() const;
  bool CheckContinueAttack(float& time, bool isNeutrality) const;

  // The AI level of the side the building belongs to now; 0 when the level
  // record has no entry for it.
  int AILevel() const;

  battle::BuildBaseMgr* m_buildBase = nullptr;
  bool isGetAttackAI = false;
  const battle::SectionData* sectionData = nullptr;
  // Cumulative weights: attack a side, attack neutral, upgrade, move.
  std::vector<float> aiActionPro;

  // Seen by tests and the debug view.
  int cycleCount = 0;
  AIAction lastAction = AIAction::None;
  bool isGameOver = false;

 private:
  engine::Routine Loop(float cycleSeconds);
  void RunCycle(float r);
  // Carries out the action the draw picked; the attacked building, if any.
  // sideToAttack is asked only when the action attacks a side.
  template <class SideFn>
  static battle::BuildBaseMgr* Act(battle::BuildBaseMgr& build, AIAction action, SideFn sideToAttack);
  static battle::BuildBaseMgr* Attack(battle::BuildBaseMgr& build, BuildBelong side);
  static float DrawValue();
  // The table's weights of the building's AI level, nullptr (logged) when the
  // tables lack them.
  const std::vector<float>* Weights(battle::EnemyAIBehavior behavior) const;
  bool SetWeights(EnemyAIMgr& on, battle::EnemyAIBehavior behavior) const;
  float Draw() const;

  engine::Subscription attackSub_;
  engine::Subscription completedSub_;
  // The target of the attack being repeated, if any.
  BuildBelong attackSide_ = BuildBelong::None;
  battle::BuildBaseMgr* attackTarget_ = nullptr;
  // An AI level without repeat rules is told once per building.
  mutable bool repeatLevelLogged_ = false;
};

}  // namespace siege::battle_heroes
