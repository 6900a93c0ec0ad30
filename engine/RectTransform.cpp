/*
 * Turns anchors, pivot, size delta, rotation and scale into a rect and a transform to the canvas.
 * Each query recurses up the parents to the root and works back down; nothing is cached, so a
 * changed field shows at once, at the cost of a walk per call. Layout fields count y upwards while
 * rects count it downwards, so the vertical terms are flipped here.
 */
#include "engine/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/GameObject.h"

namespace siege::engine {

namespace {

// The parent's rect in the parent's own space (y down) and its transform.
struct ParentSpace {
  RectF rect;
  Affine2D toCanvas;
};

ParentSpace SpaceOf(const RectTransform& rt);

ParentSpace ParentOf(const RectTransform& rt) {
  if (RectTransform* p = rt.ParentRect()) return SpaceOf(*p);
  // Without a parent rect, the reference canvas stands in as the parent and the recursion ends.
  return {{0, 0, ReferenceCanvas::kWidth, ReferenceCanvas::kHeight}, {}};
}

struct Placement {
  Vec2 pivotPos;  // in parent space
  Vec2 size;
};

// Anchors pick a span of the parent, sizeDelta widens it, and the pivot's share of the span is the
// point anchoredPosition counts from. With both anchors and the pivot at 0.5 in a 1080×1920
// parent, position {0, 100} and sizeDelta {200, 80} give pivotPos {540, 860} and size {200, 80}.
Placement PlaceIn(const RectTransform& rt, const RectF& p) {
  float left = p.x + p.w * rt.anchorMin.x, right = p.x + p.w * rt.anchorMax.x;
  float top = p.y + p.h * (1 - rt.anchorMax.y), bottom = p.y + p.h * (1 - rt.anchorMin.y);
  Vec2 size{right - left + rt.sizeDelta.x, bottom - top + rt.sizeDelta.y};
  Vec2 ref{left + (right - left) * rt.pivot.x, bottom - (bottom - top) * rt.pivot.y};
  return {{ref.x + rt.anchoredPosition.x, ref.y - rt.anchoredPosition.y}, size};
}

// A transform's own rect and its transform to the canvas, from one walk up
// the parents (asking the parent for its rect and its transform separately
// would walk every ancestor twice per level: exponential in the depth).
ParentSpace SpaceOf(const RectTransform& rt) {
  const ParentSpace ps = ParentOf(rt);
  const Placement pl = PlaceIn(rt, ps.rect);
  // Stretched anchors with a large negative sizeDelta can make the size negative; it collapses to
  // zero instead.
  const float w = std::max(0.0f, pl.size.x), h = std::max(0.0f, pl.size.y);
  const float s = rt.feedbackScale;
  // The pivot is the origin, so rotation and scale turn about it. Scale goes into the transform,
  // not the rect: children inherit it, while their anchors still see the unscaled size.
  return {{-rt.pivot.x * w, -(1 - rt.pivot.y) * h, w, h},
          ps.toCanvas * Affine2D::Translate(pl.pivotPos) * Affine2D::Rotate(-rt.rotationZ) *
              Affine2D::Scale({rt.localScale.x * s, rt.localScale.y * s})};
}

}  // namespace

RectTransform* RectTransform::ParentRect() const {
  // A Canvas cuts the walk even when its object has a parent.
  if (GetComponent<Canvas>()) return nullptr;
  GameObject* parent = GetGameObject()->Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::NearestCanvas() const { return GetGameObject()->GetComponentInParent<Canvas>(); }

RectF RectTransform::LocalRect() const { return SpaceOf(*this).rect; }

Affine2D RectTransform::LocalToCanvas() const { return SpaceOf(*this).toCanvas; }

RectF RectTransform::CanvasBounds() const {
  const ParentSpace own = SpaceOf(*this);
  RectF r = own.rect;
  Affine2D m = own.toCanvas;
  // Rotation can make any corner the outermost, so all four are mapped before taking the extremes.
  Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.Right(), r.y}), m.Apply({r.x, r.Bottom()}),
                     m.Apply({r.Right(), r.Bottom()})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (Vec2 c : corners)
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::Contains(Vec2 p) const {
  // The point is brought into the rect's own space, where the test is axis-aligned whatever the
  // rotation. All four edges count as inside here, unlike RectF::Contains.
  Vec2 local = LocalToCanvas().Inverse().Apply(p);
  RectF r = LocalRect();
  return local.x >= r.x && local.x <= r.Right() && local.y >= r.y && local.y <= r.Bottom();
}

Vec2 RectTransform::OffsetMin() const {
  RectF r = LocalRect();
  // Lower-left corner relative to the anchors' lower-left, y up.
  RectF p = ParentOf(*this).rect;
  Placement pl = PlaceIn(*this, p);
  float anchorLeft = p.x + p.w * anchorMin.x, anchorBottom = p.y + p.h * (1 - anchorMin.y);
  return {pl.pivotPos.x + r.x - anchorLeft, anchorBottom - (pl.pivotPos.y + r.Bottom())};
}

Vec2 RectTransform::OffsetMax() const {
  RectF r = LocalRect();
  RectF p = ParentOf(*this).rect;
  Placement pl = PlaceIn(*this, p);
  float anchorRight = p.x + p.w * anchorMax.x, anchorTop = p.y + p.h * (1 - anchorMax.y);
  return {pl.pivotPos.x + r.Right() - anchorRight, anchorTop - (pl.pivotPos.y + r.y)};
}

void RectTransform::SetOffsetMin(Vec2 offset) {
  Vec2 delta = offset - OffsetMin();
  // The opposite corner must stay put: with pivot 0.5, raising the offset by 10 takes 10 off the
  // size and shifts the pivot by 5.
  sizeDelta -= delta;
  anchoredPosition += Vec2{delta.x * (1 - pivot.x), delta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 offset) {
  Vec2 delta = offset - OffsetMax();
  sizeDelta += delta;
  anchoredPosition += Vec2{delta.x * pivot.x, delta.y * pivot.y};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

}  // namespace siege::engine
