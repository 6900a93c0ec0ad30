#pragma once

#include <string>

#include "engine/Graphic.h"

namespace siege::engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour when the sprite name is empty).
class Image : public Graphic {
 public:
  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;
  // Horizontal: 0 fills from the left, 1 from the right; vertical: 0 from the bottom.
  int fillOrigin = 0;
  bool grey = false;       // the disabled material
  float cornerRadius = 0;  // plain colour only

  void Draw(Canvas2D& canvas, const WidgetGeometry& geometry) override;
};

}  // namespace siege::engine
