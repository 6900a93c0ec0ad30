#pragma once

#include <string>

#include "engine/Canvas2D.h"

namespace siege::battle_heroes {

// Drawing helpers of the hero bar, in the battle view's procedural style.
struct HeroBarDraw {
  // The part fraction (0 to 1) of a disc, clockwise from twelve o'clock:
  // what is left of a cooldown or a revive time.
  static void FillPie(engine::Canvas2D& canvas, engine::Vec2 centre, float radius, float fraction,
                      engine::Color color);
  // A small round badge with a label.
  static void Badge(engine::Canvas2D& canvas, engine::Vec2 centre, float radius, engine::Color fill,
                    const std::string& text);
};

}  // namespace siege::battle_heroes
