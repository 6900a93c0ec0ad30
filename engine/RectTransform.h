#pragma once

#include "engine/Affine2D.h"
#include "engine/Component.h"
#include "engine/RectF.h"
#include "engine/Vec2.h"

namespace siege::engine {

class Canvas;

// Interface layout of an object, in reference-canvas pixels, with the
// conventions of the game's layouts: anchors and pivot in [0, 1] from the
// parent's bottom-left, y up; anchored position of the pivot from the
// anchors' reference point; size delta added to the anchors' span; z
// rotation counter-clockwise in degrees. A root (no RectTransform above, or
// a Canvas on it) fills the 1080×1920 reference canvas.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
  Vec2 localScale{1, 1};
  float rotationZ = 0;

  // Offsets of the lower-left and upper-right corners from their anchors.
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  void SetOffsetMin(Vec2 offset);
  void SetOffsetMax(Vec2 offset);
  // Both anchors at one point, with this size (the common centred layout).
  void Place(Vec2 anchor, Vec2 position, Vec2 size);
  // Anchors at the parent's corners, offsets zero.
  void Stretch();

  // The rect in its own space: origin at the pivot, y down.
  RectF LocalRect() const;
  float Width() const { return LocalRect().w; }
  float Height() const { return LocalRect().h; }
  // Own space → reference-canvas pixels (y down).
  Affine2D LocalToCanvas() const;
  // Axis-aligned bounds on the reference canvas.
  RectF CanvasBounds() const;
  // Whether a reference-canvas point lies inside the (possibly rotated) rect.
  bool Contains(Vec2 canvasPoint) const;

  RectTransform* ParentRect() const;
  Canvas* NearestCanvas() const;

  // Rendering-only scale (a button's press feedback); keeps localScale for tweens.
  float feedbackScale = 1;
};

}  // namespace siege::engine
