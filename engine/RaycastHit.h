#pragma once

#include "engine/Vec3.h"

namespace siege::engine {

class Collider;

// One hit of a ray cast: what was hit, where, how far along the ray (world
// units) and the surface normal there.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{};
  float distance = 0;
  Vec3 normal{};
};

}  // namespace siege::engine
