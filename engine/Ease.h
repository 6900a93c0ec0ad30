#pragma once

namespace siege::engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InBounce,
  OutBounce,
};

// Eased progress for t in [0, 1] (clamped); every curve gives 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);

}  // namespace siege::engine
