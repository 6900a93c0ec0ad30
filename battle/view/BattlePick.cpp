/*
 * Turns a screen point into a ground point and the nearest building with an enabled collider,
 * measuring across x and z so that height plays no part.
 */
#include "battle/view/BattlePick.h"

#include <cmath>

namespace siege::battle {

PointerHit BattlePick::Pick(const engine::Camera& camera, engine::Vec2 screen,
                            const std::vector<BuildBaseMgr*>& builds) {
  PointerHit hit;
  auto ground = camera.ScreenToGround(screen);
  if (!ground) return hit;
  hit.point = *ground;
  float best = kPickRadius;
  for (BuildBaseMgr* b : builds) {
    // Empty waypoints have their collider off: the pointer goes through them.
    if (b == nullptr || !b->colliderEnabled) continue;
    engine::Vec3 p = b->Position();
    float d = std::hypot(p.x - ground->x, p.z - ground->z);
    // best shrinks with each match; at equal distance the later building in the list wins.
    if (d <= best) {
      best = d;
      hit.build = b;
    }
  }
  hit.hitAnything = true;
  hit.ground = hit.build == nullptr;
  return hit;
}

}  // namespace siege::battle
