#pragma once

#include "engine/Component.h"

namespace siege::shell {

// The weaker pulse, switched off: it does nothing.
class BtnActivationWeak : public engine::Component {
 public:
  float r = 0;
  static inline bool anim = false;
};

}  // namespace siege::shell
