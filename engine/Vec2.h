/*
 * A plain pair of floats with constant-time arithmetic, passed and returned by value.
 */
#pragma once

#include <cmath>

namespace siege::engine {

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Compares components exactly, without tolerance, so results that differ by rounding are
  // unequal.
  constexpr bool operator==(const Vec2&) const = default;

  constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
  // Takes a square root, unlike Dot, which gives the squared length when passed the same vector.
  float Length() const { return std::sqrt(x * x + y * y); }
};

}  // namespace siege::engine
