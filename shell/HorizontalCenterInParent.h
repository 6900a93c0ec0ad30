#pragma once

#include "engine/Component.h"
#include "engine/RectTransform.h"

namespace siege::shell {

// Zeroes the horizontal parts of both corner offsets, keeping the vertical ones.
class HorizontalCenterInParent : public engine::Component {
 public:
  void Start() override {
    if (auto* rt = GetComponent<engine::RectTransform>()) {
      rt->SetOffsetMin({0, rt->OffsetMin().y});
      rt->SetOffsetMax({0, rt->OffsetMax().y});
    }
  }
};

}  // namespace siege::shell
