#pragma once

#include "engine/Component.h"

namespace siege::shell {

// Undoes the scale of the nearest canvas above, so the object keeps its pixel size.
class InitScale : public engine::Component {
 public:
  void Start() override;
};

}  // namespace siege::shell
