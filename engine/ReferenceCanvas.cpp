/*
 * Fits the reference canvas into the window, centred, at the largest uniform scale that shows it
 * whole.
 */
#include "engine/ReferenceCanvas.h"

#include <algorithm>

namespace siege::engine {

void ReferenceCanvas::SetWindowSize(int width, int height) {
  // Keeps scale_ above zero, as ToReference divides by it.
  windowW_ = std::max(1, width);
  windowH_ = std::max(1, height);
  scale_ = std::min(windowW_ / kWidth, windowH_ / kHeight);
  float w = kWidth * scale_, h = kHeight * scale_;
  viewport_ = {(windowW_ - w) / 2, (windowH_ - h) / 2, w, h};
}

}  // namespace siege::engine
