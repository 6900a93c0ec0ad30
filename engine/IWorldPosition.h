#pragma once

#include "engine/Vec3.h"

namespace siege::engine {

// Where an object stands in the world, for physics. Colliders read it from
// their object or its nearest ancestor that has one; rigid bodies move it.
// Any component may provide it (the engine's Transform3D, or a game's own).
class IWorldPosition {
 public:
  virtual ~IWorldPosition() = default;
  virtual Vec3 GetWorldPosition() const = 0;
  virtual void SetWorldPosition(const Vec3& position) = 0;
};

}  // namespace siege::engine
