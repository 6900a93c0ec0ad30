#pragma once

#include "engine/Component.h"

namespace siege::shell {

// A gentle pulse that draws the eye to a button: scale 1 ± 0.05.
class BtnActivation : public engine::Component {
 public:
  float r = 0;

  void Update() override;
};

}  // namespace siege::shell
