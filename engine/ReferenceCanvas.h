#pragma once

#include "engine/RectF.h"
#include "engine/Vec2.h"

namespace siege::engine {

// Maps the 1080×1920 reference canvas the interface is laid out on to a
// window of any size: uniform scale, centred, bars on the spare sides.
class ReferenceCanvas {
 public:
  static constexpr float kWidth = 1080, kHeight = 1920;

  ReferenceCanvas() { SetWindowSize(540, 960); }
  ReferenceCanvas(int windowWidth, int windowHeight) { SetWindowSize(windowWidth, windowHeight); }

  void SetWindowSize(int width, int height);
  int WindowWidth() const { return windowW_; }
  int WindowHeight() const { return windowH_; }

  // Window pixels per reference pixel.
  float Scale() const { return scale_; }
  // The letterboxed canvas area, in window pixels.
  RectF Viewport() const { return viewport_; }

  Vec2 ToWindow(Vec2 reference) const {
    return {viewport_.x + reference.x * scale_, viewport_.y + reference.y * scale_};
  }
  RectF ToWindow(const RectF& r) const {
    return {viewport_.x + r.x * scale_, viewport_.y + r.y * scale_, r.w * scale_, r.h * scale_};
  }
  Vec2 ToReference(Vec2 window) const {
    return {(window.x - viewport_.x) / scale_, (window.y - viewport_.y) / scale_};
  }
  bool InCanvas(Vec2 window) const { return viewport_.Contains(window); }

 private:
  int windowW_ = 0, windowH_ = 0;
  float scale_ = 0.5f;
  RectF viewport_{};
};

}  // namespace siege::engine
