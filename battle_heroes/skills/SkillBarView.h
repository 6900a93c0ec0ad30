#pragma once

#include "engine/Graphic.h"

namespace siege::battle_heroes {

class ExpeditionHeroSkillPanel;
class HeroSkillCastItem;

// Draws one skill button: icon, cooldown sweep and seconds, the ready glow,
// the wounded lock, the skill's name; for the advertisement skill its
// charges or the advertisement marker.
class SkillButtonView : public engine::Graphic {
 public:
  explicit SkillButtonView(HeroSkillCastItem* button = nullptr) : button(button) {}
  HeroSkillCastItem* button;
  void Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) override;
};

// Draws what is being aimed over the map: the drag arrow from the bar and,
// for an area skill, the ring of the area it will strike.
class SkillAimView : public engine::Graphic {
 public:
  // World units; used when the detector has no collider to measure.
  static constexpr float kAreaRadius = 9;
  explicit SkillAimView(ExpeditionHeroSkillPanel* panel = nullptr) : panel(panel) {}
  ExpeditionHeroSkillPanel* panel;
  void Awake() override;
  void Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) override;
};

}  // namespace siege::battle_heroes
