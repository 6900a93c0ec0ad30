#pragma once

#include "engine/Component.h"
#include "engine/IWorldPosition.h"
#include "engine/Vec3.h"

namespace siege::engine {

// A plain world position for objects that have no other provider.
class Transform3D : public Component, public IWorldPosition {
 public:
  Transform3D() = default;
  explicit Transform3D(const Vec3& p) : position(p) {}

  Vec3 GetWorldPosition() const override { return position; }
  void SetWorldPosition(const Vec3& p) override { position = p; }

  Vec3 position{};
};

}  // namespace siege::engine
