#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/RectF.h"
#include "engine/ReferenceCanvas.h"
#include "engine/TextStyle.h"
#include "engine/Vec2.h"

namespace siege::engine {

// How a textured quad (sprite or label) is drawn.
struct DrawParams {
  Color tint = colors::White;
  float alpha = 1;
  float rotation = 0;      // degrees, clockwise on screen
  Vec2 pivot{0.5f, 0.5f};  // of the destination rect, for rotation and scale
  Vec2 scale{1, 1};
  bool grey = false;         // the disabled look
  RectF source{0, 0, 1, 1};  // part of the picture, in fractions (fill amounts)
};

// Everything the game draws goes through this interface, in reference-canvas
// pixels (1080×1920). The window and the headless screenshots share one
// implementation (Renderer).
class Canvas2D {
 public:
  virtual ~Canvas2D() = default;

  virtual const ReferenceCanvas& Mapping() const = 0;
  virtual void Clear(Color color) = 0;
  virtual void FillRect(const RectF& rect, Color color) = 0;
  virtual void FillRoundedRect(const RectF& rect, float radius, Color color) = 0;
  virtual void FillCircle(Vec2 centre, float radius, Color color) = 0;
  virtual void DrawRing(Vec2 centre, float radius, float thickness, Color color) = 0;
  virtual void DrawLine(Vec2 a, Vec2 b, Color color, float width = 2) = 0;
  // Convex polygons (fan triangulated).
  virtual void FillPolygon(const std::vector<Vec2>& points, Color color) = 0;
  virtual void DrawSprite(std::string_view name, const RectF& rect, const DrawParams& params = {}) = 0;
  // The label placed in box by the style's alignment (box may be empty: at its corner).
  virtual void DrawText(std::string_view text, const TextStyle& style, const RectF& box,
                        const DrawParams& params = {}) = 0;
  virtual Vec2 MeasureText(std::string_view text, const TextStyle& style) = 0;
  // Draws what paint draws, keeping the picture under key: a back-end may
  // paint it once off-screen and then only copy it until key or the window
  // size changes. For an opaque picture that does not change (the ground).
  virtual void DrawStaticLayer(std::string_view key, const std::function<void(Canvas2D&)>& paint) {
    (void)key;
    paint(*this);
  }
  virtual void PushClip(const RectF& rect) = 0;
  virtual void PopClip() = 0;
};

}  // namespace siege::engine
