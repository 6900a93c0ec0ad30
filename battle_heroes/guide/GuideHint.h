#pragma once

#include <string>

#include "battle_heroes/guide/GuidePoint.h"
#include "engine/Graphic.h"

namespace siege::battle_heroes {

class DoubleClickTween;
class HandMove;

// One hint of the battle tutorial: a child of the tutorial, its position
// among the children being its step. It is shown while its object is active.
// What it says, who says it and where; its button, hand and double-tap
// marker are children of its own.
class GuideHint : public engine::Component {
 public:
  std::string text;
  std::string speaker;     // name on the speech panel
  float panelTop = 1240;   // reference pixels
  bool dimBattle = false;  // the hint waits for its button: the battle behind is dimmed
  bool hasButton = false;  // its button sits at the right of the speech panel

  int Step() const;
  HandMove* Hand() const;
  DoubleClickTween* DoubleTap() const;
};

// Draws a hint in the battle's procedural style: the dimming, the speech
// panel with its text, the pulsing double-tap rings and the pointing hand.
// Buildings are placed through the battle's world camera.
class GuideHintView : public engine::Graphic {
 public:
  void Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) override;
  void Awake() override;

  static void DrawHand(engine::Canvas2D& canvas, engine::Vec2 tip, float alpha = 1);
  static void DrawDoubleTap(engine::Canvas2D& canvas, engine::Vec2 centre, float scale);
  // A point on the screen: a building through the world camera (its centre
  // when there is no camera), else the point itself.
  static engine::Vec2 Resolve(const GuidePoint& point);
};

}  // namespace siege::battle_heroes
