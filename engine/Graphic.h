#pragma once

#include "engine/Affine2D.h"
#include "engine/Canvas2D.h"
#include "engine/Color.h"
#include "engine/Component.h"

namespace siege::engine {

class RectTransform;

// Where and how a widget is drawn this frame.
struct WidgetGeometry {
  RectF rect;         // unrotated, unscaled, placed at the pivot on the canvas
  DrawParams params;  // rotation, scale and pivot to apply
  float alpha = 1;    // from canvas groups
};

// Base of drawn widgets; a raycast target can be hit by the pointer.
class Graphic : public Component {
 public:
  Color color = colors::White;
  bool raycastTarget = true;

  virtual void Draw(Canvas2D& canvas, const WidgetGeometry& geometry) = 0;
  // This graphic's rect transform (added with the widget when missing).
  RectTransform* Rect() const;
  void Awake() override;

  void SetAlpha(float a) { color = color.WithAlpha(uint8_t(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f)); }
  float Alpha() const { return color.a / 255.0f; }
};

}  // namespace siege::engine
