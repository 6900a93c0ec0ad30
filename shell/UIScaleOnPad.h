#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::engine {
class RectTransform;
}

namespace siege::shell {

// On wide screens (4:3 and wider) shrinks and shifts a layout that was drawn for phones.
class UIScaleOnPad : public engine::Component {
 public:
  engine::Handle<engine::RectTransform> TR;
  float ScaleUI = 1;
  float OffsetUI = 0;

  // Screen height / width under 1.34.
  static bool IsWideScreen(int width, int height);
  void Start() override;
};

}  // namespace siege::shell
