#pragma once

#include <memory>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/EnemyHeroData.h"
#include "engine/Component.h"
#include "engine/ListenerTable.h"
#include "engine/Routine.h"
#include "engine/Vec3.h"
#include "progression/SkillPropertyData.h"

namespace siege::engine {
class GameObject;
}
namespace siege::battle {
class ExpeditionBuildMgr;
class ExpeditionSceneMgr;
class SectionData;
}  // namespace siege::battle

namespace siege::battle_heroes {

class BaseSkillAI;
class RangeSkillDetector;
class SkillAIMethod;

// Holds one caster per computer hero of the level and starts them all when
// the battle starts ("OnGameStart"); they stop when the battle ends. Keeps
// each caster's hero locked while it is dead: from its death (or the start
// of its revival) until it is back on a building.
class SkillAIManager : public engine::Component {
 public:
  using BuildBelong = battle::BuildBelong;
  static constexpr const char* kObjectName = "SkillAIManager";
  // Game seconds between moving a detector and the cast, so its volume has
  // taken in what stands there.
  static constexpr double kAimSeconds = 0.2;
  // Where a detector waits between casts: far above the battlefield.
  static constexpr engine::Vec3 kParkedDetector{0, 1000, 0};

  // The side's area detector of the skill in the battle's registry, or null.
  static RangeSkillDetector* FindDetector(BuildBelong side, int skillId);

  // Builds the manager on a new child object of parent, with one caster per
  // enemy hero of the level record, in order; null (nothing made) when the
  // record has no enemy hero.
  static SkillAIManager* InitEnemySkill(engine::GameObject& parent, const battle::SectionData& section,
                                        battle::SectionType battleType);
  // The same for the battle scene being built, watching its hero deaths.
  static SkillAIManager* Install(battle::ExpeditionSceneMgr& scene);
  // Hears of every hero death the registry tells, besides whoever listened
  // before.
  void WatchHeroDeaths(battle::ExpeditionBuildMgr& registry);

  SkillAIManager();
  ~SkillAIManager() override;

  // The caster kind goes by hero id; a hero without one is logged and gets none.
  void AddSkillAI(const battle::EnemyHeroData& enemyHeroData, const battle::SectionData& sectionData,
                  SkillAIMethod& skillAIMethod);
  // The area cast: the detector goes to pos, the skill is cast there a
  // moment later, then the detector is parked.
  void ExecuteRangeSkill(const progression::SkillPropertyData& data, BuildBelong side, engine::Vec3 pos);

  void OnGameStart();
  // A hero of side died / came back: its caster stops / goes on casting.
  void OnHeroDead(BuildBelong side, int heroId);
  void OnHeroBack(BuildBelong side, int heroId);

  void Awake() override;
  void OnDestroy() override;

  std::vector<std::unique_ptr<BaseSkillAI>> skillAIs;
  // The targeting table shared by the casters.
  std::unique_ptr<SkillAIMethod> method;
  battle::SectionType battleType = battle::SectionType::Main;

 private:
  engine::Routine RangeSkillRoutine(progression::SkillPropertyData data, BuildBelong side, engine::Vec3 pos);
  void SetDead(BuildBelong side, int heroId, bool dead);

  std::vector<engine::Subscription> subs_;
  bool started_ = false;
  bool over_ = false;
};

}  // namespace siege::battle_heroes
