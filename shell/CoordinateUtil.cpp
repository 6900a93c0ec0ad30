/*
 * Projects a world point to the screen with one camera, then follows the other camera's ray
 * through that screen point.
 */
#include "shell/CoordinateUtil.h"

namespace siege::shell {

engine::Vec3 CoordinateUtil::WorldToScreenCamera(const engine::Vec3& world, const engine::Camera& worldCamera,
                                                 const engine::Camera& canvasCamera,
                                                 const engine::Vec3& canvasPosition) {
  engine::Vec2 screen = worldCamera.WorldToScreen(world);
  engine::Ray ray = canvasCamera.ScreenPointToRay(screen);
  // The camera's own position: back from its focus by its distance, against the view direction.
  engine::Vec3 cameraPosition = canvasCamera.focus - canvasCamera.Forward() * canvasCamera.distance;
  float depth = engine::Distance(canvasPosition, cameraPosition);
  return ray.origin + ray.direction * depth;
}

}  // namespace siege::shell
