#pragma once

namespace siege::engine {
class ScrollView;
}

namespace siege::shell {

// Which items of a vertical list lie in the visible band (to skip drawing the others).
struct ScrollHider {
  static inline float contentTop = 0, contentBottom = 0;

  static void Setup(const engine::ScrollView& scrollView);
  // True when the item's top or bottom edge lies strictly inside the visible band.
  static bool HideObject(float givenPosition, float givenHeight);
};

}  // namespace siege::shell
