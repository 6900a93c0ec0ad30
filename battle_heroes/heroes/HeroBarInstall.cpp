/*
 * Assembles the hero bar under the scene's object from the line-up chosen for the current section
 * and level. The same line-up goes to the hero panel and the skill panel, so their cards and
 * skills belong to the same heroes. The views find those panels through their static instances,
 * except the aim view, which is given the skill panel directly.
 */
#include "battle_heroes/heroes/HeroBarInstall.h"

#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/BattleEntry.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle_heroes/HeroBarLayout.h"
#include "battle_heroes/PlayerLineUp.h"
#include "battle_heroes/heroes/ExpeditionHeroPanel.h"
#include "battle_heroes/heroes/HeroBarView.h"
#include "battle_heroes/skills/ExpeditionHeroSkillPanel.h"
#include "battle_heroes/skills/SkillBarView.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/WidgetBuilder.h"

namespace siege::battle_heroes {

using battle::BuildBelong;

void InstallHeroBar(battle::ExpeditionSceneMgr& scene) {
  const int level = battle::BattleEntry::GetLevelID();
  const battle::SectionType type = battle::BattleEntry::GetSectionType();
  // All three conditions must hold: the guide is showing, the section is the main one and the
  // level is the fourth guide's.
  const bool fourthGuide = scene.isShowGuide && type == battle::SectionType::Main &&
                           level == core::ValueControl::FourthGuideLevel;
  const std::vector<LineUpHero> lineUp = PlayerLineUp::For(type, level, fourthGuide);

  engine::Engine& world = scene.GetEngine();
  engine::GameObject* bar = world.CreateObject("HeroBar", scene.GetGameObject());
  constexpr engine::RectF kScreen{0, 0, 1080, 1920};
  engine::WidgetBuilder::MakePanel(bar, "Band", HeroBarLayout::kBand)->AddComponent<HeroBarBand>();
  world.CreateObject("ExpeditionHeroPanel", bar)->AddComponent<ExpeditionHeroPanel>(lineUp);
  auto* skills = world.CreateObject("ExpeditionHeroSkillPanel", bar)->AddComponent<ExpeditionHeroSkillPanel>(lineUp);
  // Aim and glow cover the whole screen, since both draw out over the battlefield and not just
  // inside the band.
  engine::WidgetBuilder::MakePanel(bar, "SkillAim", kScreen)->AddComponent<SkillAimView>(skills);
  engine::WidgetBuilder::MakePanel(bar, "ReviveGlow", kScreen)->AddComponent<HeroReviveGlowView>();

  if (auto* registry = scene.buildMgr)
    registry->skillDropRule = [](int id, BuildBelong buildSide, BuildBelong casterSide) {
      return ExpeditionHeroSkillPanel::IsCanExecute(id, buildSide, casterSide) ||
             ExpeditionHeroPanel::IsCanExecute(id, buildSide, casterSide);
    };
}

}  // namespace siege::battle_heroes
