/*
 * Connects hero, skill, buff and guide code to the battle by filling static hooks on the battle's
 * classes. Apart from the two Install calls made at once, the function only stores callbacks;
 * their bodies run when the battle invokes them, on the scene passed in. It therefore has to run
 * before the scene reaches those hooks.
 */
#include "battle_heroes/BattleHeroesWiring.h"

#include "battle/result/BattleReports.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle_heroes/BattleMarchContext.h"
#include "battle_heroes/EnemyAIMgr.h"
#include "battle_heroes/ai/SkillAIManager.h"
#include "battle_heroes/buffs/BuffChoiceWiring.h"
#include "battle_heroes/buffs/ExpeditionBuffMgr.h"
#include "battle_heroes/skills/SkillEffectsView.h"
#include "engine/Engine.h"
#include "battle_heroes/heroes/HeroBarInstall.h"
#include "battle_heroes/sim/SimHeroes.h"
#include "battle_heroes/guide/BattleGuideWiring.h"

namespace siege::battle_heroes {

void InstallIntoBattleScene() {
  SimHeroes::Install();
  battle::ExpeditionSceneMgr::onRegistryBuilt = [](battle::ExpeditionSceneMgr& scene) {
    // A scene without a building registry gets no building AI, but the steps below still run.
    if (scene.buildMgr) EnemyAIMgr::Install(*scene.buildMgr);
    BattleMarchContext::Attach(scene);
    engine::GameObject* skills = scene.GetEngine().CreateObject("Skills", scene.GetGameObject());
    AddSkillPresentation(*skills);
    // The computer heroes' casters, one per enemy hero of the level.
    SkillAIManager::Install(scene);
    BattleGuideWiring::RegisterTemplate(scene);
  };
  battle::ExpeditionSceneMgr::openBuffChoice = [](battle::ExpeditionSceneMgr& scene) {
    BuffChoiceWiring::Open(scene);
  };
  battle::ExpeditionSceneMgr::onBattleBuilt = [](battle::ExpeditionSceneMgr& scene) { InstallHeroBar(scene); };
  BattleGuideWiring::Install();
  // Stores the function itself, so the texts are worked out when it is called, not here.
  battle::BattleReporter::luckyTexts = ExpeditionBuffMgr::LuckyTexts;
}

}  // namespace siege::battle_heroes
