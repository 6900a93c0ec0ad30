/*
 * Parses hex text into colours and blends them channel by channel; Shade is a Lerp towards white
 * or black.
 */
#include "engine/Color.h"

#include <cmath>

namespace siege::engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 255, so six digits give an opaque colour.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = uint8_t(hi * 16 + lo);
  }
  return Color(bytes[0], bytes[1], bytes[2], bytes[3]);
}

Color Color::Lerp(Color o, float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  // The float difference may be negative, so channels can fall too: 200 to 100 at t = 0.25 gives
  // 175.
  auto mix = [t](uint8_t x, uint8_t y) { return RoundChannel(x + (float(y) - float(x)) * t); };
  return Color(mix(r, o.r), mix(g, o.g), mix(b, o.b), mix(a, o.a));
}

Color Color::Shade(float factor) const {
  // The target has this colour's alpha, so only r, g and b move. A factor of 1.25 goes a quarter
  // of the way to white; 2 or more is fully white.
  if (factor >= 1.0f) return Lerp(Color(255, 255, 255, a), factor - 1.0f);
  return Lerp(Color(0, 0, 0, a), 1.0f - std::max(factor, 0.0f));
}

}  // namespace siege::engine
