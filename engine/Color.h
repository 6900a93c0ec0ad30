#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace siege::engine {

// Straight (not premultiplied) 8-bit RGBA.
struct Color {
  uint8_t r = 255, g = 255, b = 255, a = 255;

  // A channel value in 0..255 to the nearest byte, halves up as std::lround
  // rounds them, without its library call (painters do this per pixel).
  // The sum is exact in double, so the result is the same.
  static uint8_t RoundChannel(float v) { return uint8_t(int(double(v) + 0.5)); }

  constexpr Color() = default;
  constexpr Color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
      : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color Rgb(uint32_t rgb, uint8_t alpha = 255) {
    return Color(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha);
  }
  // "#RRGGBB", "#RRGGBBAA" or without '#'; nullopt for anything else.
  static std::optional<Color> FromHex(std::string_view text);

  constexpr Color WithAlpha(uint8_t alpha) const { return Color(r, g, b, alpha); }
  constexpr Color WithAlpha(float alpha) const {
    return Color(r, g, b, uint8_t(std::clamp(alpha, 0.0f, 1.0f) * a + 0.5f));
  }
  // t = 0 gives this, 1 gives other.
  Color Lerp(Color other, float t) const;
  // > 1 lightens towards white, < 1 darkens towards black.
  Color Shade(float factor) const;

  constexpr bool operator==(const Color&) const = default;
};

namespace colors {
inline constexpr Color White{255, 255, 255};
inline constexpr Color Black{0, 0, 0};
inline constexpr Color Transparent{0, 0, 0, 0};
inline constexpr Color Gold{0xFF, 0xD7, 0x00};
}  // namespace colors

}  // namespace siege::engine
