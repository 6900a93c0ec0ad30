#pragma once

#include <optional>
#include <string>

#include "engine/Graphic.h"
#include "engine/TextStyle.h"

namespace siege::engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A label: rich text, wrapped to its rect's width unless wrap is off.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 40;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  std::optional<Color> outline;
  float outlineWidth = 3;
  std::optional<Color> shadow;
  Vec2 shadowOffset{3, 4};
  float lineSpacing = 1;

  TextStyle Style(float wrapWidth) const;
  void Draw(Canvas2D& canvas, const WidgetGeometry& geometry) override;
};

}  // namespace siege::engine
