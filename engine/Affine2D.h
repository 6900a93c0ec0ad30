#pragma once

#include <cmath>

#include "engine/Vec2.h"

namespace siege::engine {

// 2D affine transform in screen space (y down): p' = M p + t.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // [a c tx; b d ty]

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine2D Inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  float ScaleX() const { return std::sqrt(a * a + b * b); }
  float ScaleY() const { return std::sqrt(c * c + d * d); }
  // Clockwise on screen, degrees.
  float RotationDegrees() const { return std::atan2(b, a) * 57.2957795f; }

  static Affine2D Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2D Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2D Rotate(float clockwiseDegrees) {
    float r = clockwiseDegrees / 57.2957795f;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
  }
};

}  // namespace siege::engine
