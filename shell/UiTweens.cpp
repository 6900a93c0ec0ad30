/*
 * Builds float tweens on single widget properties. Each public method supplies a getter and a
 * setter to the Tween template, which guards them with a handle to the widget, passes them to the
 * default manager and marks the widget as the target. The caller gets the tween back and can add
 * easing, loops or a completion callback to it.
 */
#include "shell/UiTweens.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/TweenManager.h"

namespace siege::shell {

using engine::Handle;

namespace {

// A float of a widget, read and written only while the widget lives.
template <class W, class Get, class Set>
std::shared_ptr<engine::FloatTween> Tween(W* widget, Get get, Set set, float to, float seconds) {
  Handle<W> h(widget);
  // A widget that has gone reads as 0 and its writes are dropped, so the tween can run to its end
  // without touching it.
  auto t = engine::TweenManager::Default().To([h, get] { return h ? get(*h.Get()) : 0.0f; },
                                              [h, set](float v) {
                                                if (h) set(*h.Get(), v);
                                              },
                                              to, seconds);
  // The scale, position and rotation tweens of one rect share this target, so Kill(rect) stops
  // them together.
  t->SetTarget(widget);
  return t;
}

}  // namespace

std::shared_ptr<engine::FloatTween> UiTweens::Scale(engine::RectTransform* rect, float to, float seconds) {
  return Tween(
      rect, [](engine::RectTransform& r) { return r.localScale.x; },
      [](engine::RectTransform& r, float v) {
        // Both axes take the value that was read from x, so a rect with unequal axes becomes
        // uniform at the first write.
        r.localScale = {v, v};
      },
      to, seconds);
}

std::shared_ptr<engine::FloatTween> UiTweens::AnchoredX(engine::RectTransform* rect, float to,
                                                        float seconds) {
  return Tween(
      rect, [](engine::RectTransform& r) { return r.anchoredPosition.x; },
      [](engine::RectTransform& r, float v) { r.anchoredPosition.x = v; }, to, seconds);
}

std::shared_ptr<engine::FloatTween> UiTweens::AnchoredY(engine::RectTransform* rect, float to,
                                                        float seconds) {
  return Tween(
      rect, [](engine::RectTransform& r) { return r.anchoredPosition.y; },
      [](engine::RectTransform& r, float v) { r.anchoredPosition.y = v; }, to, seconds);
}

std::shared_ptr<engine::FloatTween> UiTweens::RotationZ(engine::RectTransform* rect, float to,
                                                        float seconds) {
  return Tween(
      rect, [](engine::RectTransform& r) { return r.rotationZ; },
      [](engine::RectTransform& r, float v) { r.rotationZ = v; }, to, seconds);
}

std::shared_ptr<engine::FloatTween> UiTweens::Alpha(engine::Image* image, float to, float seconds) {
  return Tween(
      image, [](engine::Image& i) { return i.Alpha(); }, [](engine::Image& i, float v) { i.SetAlpha(v); }, to,
      seconds);
}

std::shared_ptr<engine::FloatTween> UiTweens::GroupAlpha(engine::CanvasGroup* group, float to,
                                                         float seconds) {
  // A target such as 1.2 would carry the value out of range; the clamp stores 1 from there on.
  return Tween(
      group, [](engine::CanvasGroup& g) { return g.alpha; },
      [](engine::CanvasGroup& g, float v) { g.alpha = std::clamp(v, 0.0f, 1.0f); }, to, seconds);
}

}  // namespace siege::shell
