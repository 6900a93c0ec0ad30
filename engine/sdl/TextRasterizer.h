#pragma once

#include <string_view>
#include <vector>

#include "engine/sdl/FontLibrary.h"
#include "engine/TextLayout.h"
#include "engine/TextStyle.h"
#include "engine/Vec2.h"

struct SDL_Surface;

namespace siege::engine {

// Turns a label into pixels: markup, wrapping, alignment, outline, shadow
// and strike-through. `scale` is window pixels per reference pixel.
class TextRasterizer {
 public:
  explicit TextRasterizer(FontLibrary& fonts) : fonts_(fonts) {}

  // Lines as they will be drawn, in window pixels.
  std::vector<LaidLine> Layout(std::string_view text, const TextStyle& style, float scale,
                               std::vector<TextRun>* runsOut = nullptr);
  // Size of the rasterised label in reference pixels.
  Vec2 Measure(std::string_view text, const TextStyle& style, float scale = 1.0f);
  // A new ARGB8888 surface (caller frees it); never null for valid fonts.
  SDL_Surface* Rasterize(std::string_view text, const TextStyle& style, float scale);

  FontLibrary& Fonts() { return fonts_; }

 private:
  struct Metrics {
    int pixelSize, outline, shadowX, shadowY, lineHeight;
  };
  Metrics MetricsFor(const TextStyle& style, float scale);

  FontLibrary& fonts_;
};

}  // namespace siege::engine
