#pragma once

#include <functional>

#include "engine/Vec2.h"

namespace siege::battle_heroes {

// A place a tutorial hint points at: a building of the map (by its No) or a
// fixed point of the 1080x1920 screen.
struct GuidePoint {
  int build = -1;
  engine::Vec2 screen{};

  static GuidePoint Build(int no) { return {no, {}}; }
  static GuidePoint Screen(float x, float y) { return {-1, {x, y}}; }
};

// Turns a point into screen pixels (the view does it through its camera).
using GuidePointResolver = std::function<engine::Vec2(const GuidePoint&)>;

}  // namespace siege::battle_heroes
