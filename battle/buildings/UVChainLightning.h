#pragma once

#include <cstdint>
#include <vector>

#include "engine/Random.h"
#include "engine/Vec3.h"

namespace siege::battle {

// The drag arrow: a jagged line between two end points, `start` (the
// finger) and `target` (its owner), redrawn every frame the game runs.
// The jitter has its own random numbers so drawing never moves the battle's
// seeded sequence.
class UVChainLightning {
 public:
  explicit UVChainLightning(uint64_t seed = 0xA770Bu) : random_(seed) {}

  float detail = 0.6f;
  float displacement = 3.f;
  engine::Vec3 target{};  // world positions; both at `origin` when cleared
  engine::Vec3 start{};
  float yOffset = 0.5f;
  // The owner's world position as of the arrow's last move, where a cleared
  // arrow's points rest.
  engine::Vec3 origin{};
  std::vector<engine::Vec3> linePoints;

  void OnUpdateLinePos(engine::Vec3 pos, bool isSelf);
  void OnResetStartPos(engine::Vec3 pos) { target = pos; }
  void OnClearLinePos();
  // Both points together: nothing worth drawing.
  bool IsCollapsed() const { return start.x == target.x && start.y == target.y && start.z == target.z; }

  // One redraw; skipped while the game is paused (time scale 0).
  void Redraw(float timeScale);

 private:
  void Subdivide(engine::Vec3 from, engine::Vec3 to, float amplitude);
  engine::Random random_;
};

}  // namespace siege::battle
