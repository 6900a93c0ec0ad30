/*
 * Supplies shared colours and a text style builder, so that battle labels look alike. The style
 * comes back by value, and a caller can change it freely.
 */
#pragma once

#include "engine/Canvas2D.h"
#include "engine/Color.h"

namespace siege::battle::view {

// The battle's label look: bold, outlined in ink.
inline const engine::Color kInk = engine::Color::Rgb(0x2B1A0E);
inline const engine::Color kGold = engine::Color::Rgb(0xFFE08A);

// Vertical centring and the outline width of 4 stay the same for any size or align.
inline engine::TextStyle Label(float size, engine::Color color = engine::colors::White,
                               engine::TextAlign align = engine::TextAlign::Center) {
  engine::TextStyle s;
  s.fontSize = size;
  s.color = color;
  s.bold = true;
  s.align = align;
  s.valign = engine::TextVAlign::Middle;
  s.outline = kInk;
  s.outlineWidth = 4;
  return s;
}

}  // namespace siege::battle::view
