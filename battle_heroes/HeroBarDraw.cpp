/*
 * Paints a pie as a fan of thin triangles and a ringed badge with a text box centred on it,
 * straight onto the canvas passed in and with no state kept between calls.
 */
#include "battle_heroes/HeroBarDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/view/ViewStyle.h"

namespace siege::battle_heroes {

void HeroBarDraw::FillPie(engine::Canvas2D& canvas, engine::Vec2 centre, float radius, float fraction,
                          engine::Color color) {
  fraction = std::clamp(fraction, 0.f, 1.f);
  if (fraction <= 0) return;
  if (fraction >= 1) {
    canvas.FillCircle(centre, radius, color);
    return;
  }
  // Thin slices keep every polygon convex.
  const int slices = std::max(1, static_cast<int>(std::ceil(fraction * 48)));
  // A fraction of 0.25 gives 12 slices and a sweep of pi/2, so each triangle spans 7.5 degrees,
  // the widest a slice gets.
  const float sweep = fraction * 2 * std::numbers::pi_v<float>;
  // Angle 0 points up because y grows downward, and larger angles turn clockwise.
  auto at = [&](float a) {
    return engine::Vec2{centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
  };
  for (int i = 0; i < slices; ++i) {
    const float a0 = sweep * static_cast<float>(i) / static_cast<float>(slices);
    const float a1 = sweep * static_cast<float>(i + 1) / static_cast<float>(slices);
    canvas.FillPolygon({centre, at(a0), at(a1)}, color);
  }
}

void HeroBarDraw::Badge(engine::Canvas2D& canvas, engine::Vec2 centre, float radius, engine::Color fill,
                        const std::string& text) {
  // Drawn first, so 3 units of it stay visible as a ring.
  canvas.FillCircle(centre, radius + 3, battle::view::kInk);
  canvas.FillCircle(centre, radius, fill);
  canvas.DrawText(text, battle::view::Label(radius * 1.1f),
                  {centre.x - radius * 2, centre.y - radius, radius * 4, radius * 2});
}

}  // namespace siege::battle_heroes
