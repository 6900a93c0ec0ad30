#pragma once

#include <optional>
#include <string>

#include "engine/Color.h"
#include "engine/Vec2.h"

namespace siege::engine {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// How a label looks. Sizes are reference-canvas pixels.
struct TextStyle {
  float fontSize = 40;
  Color color = colors::White;
  bool bold = false;
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;
  float wrapWidth = 0;  // 0: no wrapping; < 0: wrap at the width of the box drawn into
  float lineSpacing = 1.0f;
  std::optional<Color> outline;
  float outlineWidth = 3;
  std::optional<Color> shadow;
  Vec2 shadowOffset{3, 4};
  bool markup = true;  // <color>, <b> and U+0336 understood

  // Identity of everything that changes the rasterised pixels.
  std::string Key() const;
};

}  // namespace siege::engine
