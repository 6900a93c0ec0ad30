/*
 * Advances the scaled and real clocks together, once per frame, so a scale of 0 freezes only the
 * scaled one.
 */
#include "engine/FrameTime.h"

#include <cmath>

namespace siege::engine {

void FrameTime::BeginFrame(double realDelta) {
  if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
  unscaledDelta_ = static_cast<float>(realDelta);
  delta_ = static_cast<float>(realDelta * scale_);
  unscaledTime_ += realDelta;
  time_ += realDelta * scale_;
  ++frames_;
}

}  // namespace siege::engine
