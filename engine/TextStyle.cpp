/*
 * Writes the style's fields into one string, so that equal strings mean equal looks.
 */
#include "engine/TextStyle.h"

#include <cstdio>

namespace siege::engine {

namespace {
uint32_t Pack(Color c) { return (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a; }
}  // namespace

std::string TextStyle::Key() const {
  char buf[160];
  // Outline width and shadow offset count only when that effect is set, so unused values do not
  // make keys differ.
  std::snprintf(buf, sizeof buf, "%.2f|%08x|%d|%d|%.1f|%.2f|%x|%.1f|%x|%.1f,%.1f|%d", fontSize, Pack(color),
                bold, int(align), wrapWidth, lineSpacing, outline ? Pack(*outline) : 0u,
                outline ? outlineWidth : 0.0f, shadow ? Pack(*shadow) : 0u, shadow ? shadowOffset.x : 0.0f,
                shadow ? shadowOffset.y : 0.0f, markup);
  return buf;
}

}  // namespace siege::engine
