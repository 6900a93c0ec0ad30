#pragma once

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace siege::shell {

// Pops its object in once: from scale 0 to its own scale, out-back, on its
// first activation only (game time).
class AnimateOnEnable : public engine::Component {
 public:
  float duration = 0.3f;

  void Awake() override;
  void Start() override;

 private:
  engine::Vec2 _originalScale{1, 1};
};

}  // namespace siege::shell
