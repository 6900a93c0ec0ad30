#pragma once

#include "engine/Component.h"
#include "engine/RectTransform.h"

namespace siege::shell {

// Fills its anchors: both corner offsets become 0.
class FillParent : public engine::Component {
 public:
  void Start() override {
    if (auto* rt = GetComponent<engine::RectTransform>()) {
      rt->SetOffsetMin({0, 0});
      rt->SetOffsetMax({0, 0});
    }
  }
};

}  // namespace siege::shell
