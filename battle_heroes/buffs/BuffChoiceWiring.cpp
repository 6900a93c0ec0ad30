/*
 * Decides, when a battle scene starts, whether the player gets a buff choice, and sets up its
 * manager if so. Otherwise it raises OnShowMission itself and returns null.
 */
#include "battle_heroes/buffs/BuffChoiceWiring.h"

#include "battle/data/ExpeditionManager.h"
#include "battle/data/IBuffChoice.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle_heroes/buffs/BuffChoiceLayout.h"
#include "battle_heroes/buffs/ExpeditionBuffMgr.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/GameObject.h"

namespace siege::battle_heroes {

using battle::ExpeditionManager;
using core::ValueControl;

bool BuffChoiceWiring::IsTutorialFight(int level, battle::SectionType type) {
  // Guide levels are matched by number alone, so other section types must be ruled out first.
  if (type != battle::SectionType::Main) return false;
  // Flag and level must belong together: the first guide level played again, with its flag no
  // longer set, offers buffs as usual.
  return (ExpeditionManager::PlayerFirstExpeditionFight() && level == ValueControl::FirstGuideLevel) ||
         (ExpeditionManager::PlayerSecondExpeditionFight() && level == ValueControl::SecondGuideLevel) ||
         (ExpeditionManager::PlayerThreeExpeditionFight() && level == ValueControl::ThirdGuideLevel) ||
         (ExpeditionManager::PlayerFourExpeditionFight() && level == ValueControl::FourthGuideLevel);
}

ExpeditionBuffMgr* BuffChoiceWiring::Open(battle::ExpeditionSceneMgr& scene) {
  const bool screen = engine::FrontEnd::CurrentOrNull() != nullptr;
  if (IsTutorialFight(battle::ExpeditionSceneMgr::GetLevelID(),
                      battle::ExpeditionSceneMgr::GetSectionType()) ||
      (!screen && !battle::IBuffChoice::openWithoutScreen)) {
    scene.GetEngine().Events().Raise(core::EventName::OnShowMission);
    return nullptr;
  }
  // Made under the scene's object, so it goes when the scene does.
  auto* mgr = scene.GetEngine()
                  .CreateObject("ExpeditionBuffMgr", scene.GetGameObject())
                  ->AddComponent<ExpeditionBuffMgr>();
  // The screen must be attached before the first pick, which is shown through it.
  if (screen) BuffChoiceLayout::AttachScreen(*mgr);
  mgr->ShowFirstBuffShow();
  return mgr;
}

}  // namespace siege::battle_heroes
