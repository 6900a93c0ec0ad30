#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/PixelCanvas.h"

namespace siege::engine {

// Paints one sprite into a canvas of the size it will be shown at.
using SpritePainter = std::function<void(PixelCanvas& canvas, std::string_view name)>;

// Named sprite painters: we ship no art, every picture is drawn from code.
// A pattern is an exact name, or a prefix ending in '*'; an exact name wins,
// then the longest prefix. Unknown names get a magenta checker with "?" and
// are logged once per name.
class SpritePainters {
 public:
  SpritePainters() = default;
  // The registry with every built-in sprite; game code adds its own here.
  static SpritePainters& Default();

  void Register(std::string pattern, SpritePainter painter);
  bool Has(std::string_view name) const;
  // Paints the sprite; false (and the fallback drawn) when the name is unknown.
  bool Paint(std::string_view name, PixelCanvas& canvas) const;

  static void PaintFallback(PixelCanvas& canvas);
  // The colour of a side letter: P blue, E red, N grey, Y yellow.
  static Color SideColor(char side);
  // Rarity/quality 1 (common) to 5 (legendary).
  static Color QualityColor(int quality);

 private:
  const SpritePainter* Find(std::string_view name) const;

  std::map<std::string, SpritePainter, std::less<>> exact_;
  std::map<std::string, SpritePainter, std::less<>> prefixes_;
  mutable std::set<std::string, std::less<>> reported_;
  mutable std::mutex mutex_;
};

// Registers the built-in sprites (buildings, arrows, buttons, panels,
// icons, hero portraits, quality frames).
void RegisterBuiltinSprites(SpritePainters& painters);

}  // namespace siege::engine
