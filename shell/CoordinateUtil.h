#pragma once

#include "engine/Camera.h"
#include "engine/Vec3.h"

namespace siege::shell {

// World positions seen by a world camera, as world positions on an interface
// canvas seen by the canvas camera.
struct CoordinateUtil {
  // The screen point of world under worldCamera, turned back into a world
  // position by canvasCamera at the depth of the canvas from that camera.
  static engine::Vec3 WorldToScreenCamera(const engine::Vec3& world, const engine::Camera& worldCamera,
                                          const engine::Camera& canvasCamera,
                                          const engine::Vec3& canvasPosition);
  static engine::Vec3 WorldToScreenCamera(const engine::Vec3& world, const engine::Camera& camera,
                                          const engine::Vec3& canvasPosition) {
    return WorldToScreenCamera(world, camera, camera, canvasPosition);
  }
};

}  // namespace siege::shell
