/*
 * Draws the left share of a sprite, cut rather than squeezed: fill 0.25 in an 800-wide box shows
 * its left quarter, 200 wide.
 */
#include "shell/ShellImage.h"

#include <algorithm>

namespace siege::shell {

void ShellImage::Draw(engine::Canvas2D& canvas) {
  float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fill <= 0 || sprite.empty()) return;
  engine::RectF shown{rect.x, rect.y, rect.w * fill, rect.h};
  engine::DrawParams p;
  p.source = {0, 0, fill, 1};
  canvas.DrawSprite(sprite, shown, p);
}

}  // namespace siege::shell
