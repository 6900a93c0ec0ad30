#pragma once

#include "engine/Component.h"

namespace siege::shell {

// Slides a tab page in from one side or out to it (local x, out-cubic, game time).
class UIPageChangeTween : public engine::Component {
 public:
  enum class Direction { Left = 0, Right = 1 };

  float startvalue = 0, leftvalue = -1080, rightvalue = 1080;
  float duration = 0.4f;

  void ShowBehavior(Direction dire);
  // Deactivates the page when the move ends.
  void HideBehavior(Direction dire);

 private:
  float SideValue(Direction dire) const { return dire == Direction::Left ? leftvalue : rightvalue; }
};

}  // namespace siege::shell
