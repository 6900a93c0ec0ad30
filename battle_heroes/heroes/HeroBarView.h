#pragma once

#include "engine/Graphic.h"

namespace siege::battle_heroes {

class HeroAIManager;
class HeroCastItem;
class HeroStateCard;

// One hero card: portrait, name, state word, the revive countdown over the
// portrait and the card's own cooldown along its foot.
class HeroCardView : public engine::Graphic {
 public:
  HeroCardView(HeroStateCard* state = nullptr, HeroCastItem* card = nullptr) : state(state), card(card) {}
  HeroStateCard* state;
  HeroCastItem* card;
  void Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) override;
};

// The dark band behind the hero bar; shown while it holds anything.
class HeroBarBand : public engine::Graphic {
 public:
  void Awake() override;
  void Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) override;
};

// The revive glows flying from a card to the building the hero comes back on.
class HeroReviveGlowView : public engine::Graphic {
 public:
  void Awake() override;
  void Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) override;
};

}  // namespace siege::battle_heroes
