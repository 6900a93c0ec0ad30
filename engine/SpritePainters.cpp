/*
 * Finds a painter function for a sprite name and runs it on a canvas, drawing a checkerboard with
 * a question mark when there is none. Exact names and prefixes live in separate maps, which
 * registration and lookup use under one mutex.
 */
#include "engine/SpritePainters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace siege::engine {

SpritePainters& SpritePainters::Default() {
  // Built on first use and never deleted, so it can still be used while other statics are being
  // destroyed.
  static SpritePainters* painters = [] {
    auto* p = new SpritePainters();
    RegisterBuiltinSprites(*p);
    return p;
  }();
  return *painters;
}

void SpritePainters::Register(std::string pattern, SpritePainter painter) {
  std::lock_guard lock(mutex_);
  // A trailing * files the rest as a prefix; "*" alone leaves an empty prefix, which matches every
  // name. Registering a pattern again replaces its painter.
  if (!pattern.empty() && pattern.back() == '*') {
    pattern.pop_back();
    prefixes_[pattern] = std::move(painter);
  } else {
    exact_[pattern] = std::move(painter);
  }
}

// The caller must hold mutex_. An exact name wins, then the longest prefix: with "ab*" and "abc*"
// registered, "abcd" gets the second.
const SpritePainter* SpritePainters::Find(std::string_view name) const {
  if (auto it = exact_.find(name); it != exact_.end()) return &it->second;
  const SpritePainter* best = nullptr;
  size_t bestLen = 0;
  for (const auto& [prefix, painter] : prefixes_) {
    // The null test lets an empty prefix be chosen, since its size is not above 0.
    if (name.starts_with(prefix) && (best == nullptr || prefix.size() > bestLen)) {
      best = &painter;
      bestLen = prefix.size();
    }
  }
  return best;
}

bool SpritePainters::Has(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return Find(name) != nullptr;
}

bool SpritePainters::Paint(std::string_view name, PixelCanvas& canvas) const {
  const SpritePainter* painter;
  {
    std::lock_guard lock(mutex_);
    painter = Find(name);
    // The insert succeeds only the first time, so each unknown name is logged once.
    if (!painter && reported_.insert(std::string(name)).second)
      Log::Warning("unknown sprite: " + std::string(name));
  }
  // The lock is released by now, so a painter may itself call Paint.
  if (!painter) {
    PaintFallback(canvas);
    return false;
  }
  (*painter)(canvas, name);
  return true;
}

void SpritePainters::PaintFallback(PixelCanvas& c) {
  float w = float(c.Width()), h = float(c.Height());
  // A 64 by 64 canvas gets cells of 16; at 8 by 8 the minimum of 4 applies.
  float cell = std::max(4.0f, std::min(w, h) / 4);
  for (int y = 0; y * cell < h; ++y)
    for (int x = 0; x * cell < w; ++x)
      c.FillRoundRect(x * cell, y * cell, cell, cell, 0,
                      engine::Paint::Solid((x + y) % 2 ? Color(255, 0, 255) : Color(70, 0, 70)));
  // A "?" drawn from strokes, so the fallback needs no font.
  float s = std::min(w, h), t = s * 0.1f;
  Vec2 m{w / 2, h / 2 - s * 0.12f};
  engine::Paint white = engine::Paint::Solid(colors::White);
  Vec2 prev{};
  for (int i = 0; i <= 12; ++i) {
    float a = 3.6f + i * (4.3f / 12);
    Vec2 p{m.x + std::cos(a) * s * 0.16f, m.y + std::sin(a) * s * 0.16f};
    // The first point only sets prev. The arc ends at the bottom of its circle, where the stem
    // begins.
    if (i) c.Line(prev, p, t, white);
    prev = p;
  }
  c.Line(prev, {w / 2, h / 2 + s * 0.1f}, t, white);
  c.FillCircle({w / 2, h / 2 + s * 0.27f}, t * 0.65f, white);
}

Color SpritePainters::SideColor(char side) {
  switch (side) {
    case 'P':
      return Color::Rgb(0x3A8DFF);
    case 'E':
      return Color::Rgb(0xE8453C);
    case 'Y':
      return Color::Rgb(0xF4B829);
    default:
      return Color::Rgb(0x9AA3AD);
  }
}

Color SpritePainters::QualityColor(int q) {
  switch (q) {
    case 1:
      return Color::Rgb(0xB8C2CC);
    case 2:
      return Color::Rgb(0x4CC35A);
    case 3:
      return Color::Rgb(0x3D8BFF);
    case 4:
      return Color::Rgb(0xA65BF0);
    case 5:
      return Color::Rgb(0xFF9A1F);
    // Anything outside 1 to 5 lands here, 0 and negatives included.
    default:
      return Color::Rgb(0xFF4D6A);
  }
}

}  // namespace siege::engine
