#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace siege::engine {

// A picture of a battle object standing on the ground plane, drawn through
// the world camera under the interface. Larger sortingOrder draws later;
// equal orders draw far (up the screen) first.
class SpriteRenderer : public Component {
 public:
  std::string sprite;
  Vec3 position{};
  Vec2 size{1, 1};         // world units
  Vec2 pivot{0.5f, 0.5f};  // of the picture, y down
  Color color = colors::White;
  float rotation = 0;  // clockwise on screen, degrees
  bool flipX = false;
  bool grey = false;
  int sortingOrder = 0;
};

}  // namespace siege::engine
