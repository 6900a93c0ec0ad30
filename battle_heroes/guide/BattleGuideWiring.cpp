#include "battle_heroes/guide/BattleGuideWiring.h"

#include "battle/data/IExpeditionGuide.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle_heroes/guide/ExpeditionSceneGuide.h"
#include "battle_heroes/guide/GuideContent.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace siege::battle_heroes {

void BattleGuideWiring::Install() {
  battle::ExpeditionSceneMgr::openGuide = &BattleGuideWiring::Open;
  battle::ExpeditionSceneMgr::completeGuideStep = [](int step) {
    if (auto* guide = battle::IExpeditionGuide::Instance) guide->OnNextGuide(step);
  };
  ExpeditionSceneGuide::placeOnBuildings = &GuideContent::PlaceOnBuildings;
}

void BattleGuideWiring::RegisterTemplate(battle::ExpeditionSceneMgr& scene) {
  GuideContent::Register(scene.GetEngine());
}

bool BattleGuideWiring::Open(battle::ExpeditionSceneMgr& scene, int step) {
  ExpeditionSceneGuide* guide = ExpeditionSceneGuide::Current();
  if (guide == nullptr) {
    RegisterTemplate(scene);
    // A root of its own, so its canvas order puts it over the hero bar and the
    // skill buttons; it goes with the battle scene like every root.
    engine::GameObject* panel = scene.GetEngine().Instantiate(GuideContent::kTemplate, nullptr);
    guide = panel ? panel->GetComponentInChildren<ExpeditionSceneGuide>(true) : nullptr;
  }
  if (guide == nullptr) {
    engine::Log::Error(std::string("BattleGuideWiring: no battle tutorial in ") + GuideContent::kTemplate);
    return false;
  }
  guide->OnShowCurrent(step);
  return true;
}

}  // namespace siege::battle_heroes
