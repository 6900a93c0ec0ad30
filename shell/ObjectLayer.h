#pragma once

#include "engine/Component.h"

namespace siege::shell {

// The render layer of a scene object. A stand-in until scene objects carry a
// layer of their own.
class ObjectLayer : public engine::Component {
 public:
  int layer = 0;

  // The layer of object (0 when it has none set).
  static int Of(const engine::GameObject& object);
};

}  // namespace siege::shell
