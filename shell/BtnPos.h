#pragma once

#include "engine/Component.h"

namespace siege::shell {

// Bobs a button up and down.
class BtnPos : public engine::Component {
 public:
  float r = 0;

  void Update() override;
};

}  // namespace siege::shell
