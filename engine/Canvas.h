#pragma once

#include "engine/Component.h"
#include "engine/ReferenceCanvas.h"

namespace siege::engine {

// Root of an interface tree laid out against the reference canvas; roots
// are drawn by sortingOrder (then scene order).
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  Vec2 referenceResolution{ReferenceCanvas::kWidth, ReferenceCanvas::kHeight};

  // Window pixels per reference pixel, as last drawn.
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) { scaleFactor_ = s; }

 private:
  float scaleFactor_ = 0.5f;
};

// Fades and blocks a subtree as one.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Clips the drawing of its children to its rect (scroll views' viewports).
class RectMask : public Component {};

}  // namespace siege::engine
