#pragma once

#include <string>

#include "engine/RectF.h"
#include "shell/ShellView.h"

namespace siege::shell {

// A sprite in a rectangle, optionally filled from the left (progress bars).
class ShellImage : public ShellView {
 public:
  std::string sprite;
  engine::RectF rect;
  float fillAmount = 1;  // 0..1 of the width, from the left

  void Draw(engine::Canvas2D& canvas) override;
};

}  // namespace siege::shell
