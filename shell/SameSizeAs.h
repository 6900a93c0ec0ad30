#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"

namespace siege::shell {

// Follows another rect's size every frame, plus padding, keeping its own anchors.
class SameSizeAs : public engine::Component {
 public:
  engine::Handle<engine::RectTransform> target;
  std::array<int, 2> padding{0, 0};

  void Update() override {
    auto* self = GetComponent<engine::RectTransform>();
    engine::RectTransform* t = target.Get();
    if (!self || !t) return;
    self->sizeDelta.x += t->Width() + static_cast<float>(padding[0]) - self->Width();
    self->sizeDelta.y += t->Height() + static_cast<float>(padding[1]) - self->Height();
  }
};

}  // namespace siege::shell
