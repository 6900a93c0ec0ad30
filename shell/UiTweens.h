#pragma once

#include <memory>

#include "engine/Tween.h"

namespace siege::engine {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace siege::engine

namespace siege::shell {

// Tweens of interface values through the default tween manager. Each setter
// checks that its widget still lives (a tween may outlast its object) and the
// widget is the tween's target, so Kill(widget) stops it.
struct UiTweens {
  static std::shared_ptr<engine::FloatTween> Scale(engine::RectTransform* rect, float to, float seconds);
  static std::shared_ptr<engine::FloatTween> AnchoredX(engine::RectTransform* rect, float to, float seconds);
  static std::shared_ptr<engine::FloatTween> AnchoredY(engine::RectTransform* rect, float to, float seconds);
  static std::shared_ptr<engine::FloatTween> RotationZ(engine::RectTransform* rect, float to, float seconds);
  static std::shared_ptr<engine::FloatTween> Alpha(engine::Image* image, float to, float seconds);
  static std::shared_ptr<engine::FloatTween> GroupAlpha(engine::CanvasGroup* group, float to, float seconds);
};

}  // namespace siege::shell
