#pragma once

#include <vector>

#include "battle/view/IBattleOverlay.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::engine {
class GameObject;
}

namespace siege::battle_heroes {

class SkillTipsMgr;
class UISkillExecuteTipsMgr;

// Draws the skills with the battle, in its procedural style: the player's
// aim while a detector is on, every side's effect objects (lightning, ice,
// charm, dragon, bolt), the bodies thrown by a skill, and on the HUD the
// cast banners and the tooltip.
class SkillEffectsView : public engine::Component, public battle::IBattleOverlay {
 public:
  void OnEnable() override;
  void OnDisable() override;

  void DrawWorldOverlay(engine::Canvas2D& canvas, const engine::Camera& camera) override;
  void DrawHudOverlay(engine::Canvas2D& canvas) override;

  // What the HUD pass draws.
  std::vector<engine::Handle<UISkillExecuteTipsMgr>> banners;
  engine::Handle<SkillTipsMgr> tips;
};

// The skill parts of a battle scene the skill bar does not make: this view,
// the tooltip and a cast banner for each side, under parent.
void AddSkillPresentation(engine::GameObject& parent);

}  // namespace siege::battle_heroes
