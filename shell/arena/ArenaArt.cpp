#include "shell/arena/ArenaArt.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "battle/view/ArenaArt.h"
#include "engine/ArtBox.h"
#include "engine/PixelCanvas.h"
#include "engine/SpritePainters.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::art::Box;
using engine::art::kInk;
using engine::art::OutlinedPoly;
using engine::art::OutlinedRoundRect;

// The plate behind the placing number of the rows below the top three (the
// top three wear the result's medals, "rank_medal_1".."rank_medal_3").
void PaintPlacingPlate(PixelCanvas& c, std::string_view) {
  Box b(c);
  OutlinedRoundRect(c, b, 16, 24, 68, 52, 18, Paint::Solid(Color::Rgb(0x5B4A7A)), 2.5f);
}

// The rows of the leaderboard: warm for the top three, cool for the rest, green for the player.
void PaintRow(PixelCanvas& c, std::string_view name) {
  const float w = float(c.Width()), h = float(c.Height()), r = std::min(h * 0.3f, 26.0f);
  Color base = Color::Rgb(0x3B3154);
  if (name.ends_with("top")) base = Color::Rgb(0x7A3A22);
  if (name.ends_with("player")) base = Color::Rgb(0x2E6B3A);
  c.FillRoundRect(1, 1, w - 2, h - 2, r, Paint::Vertical(base.Shade(1.25f), base.Shade(0.8f), 0, h));
  c.StrokeRoundRect(1, 1, w - 2, h - 2, r, 3, Paint::Solid(base.Shade(1.6f)));
}

void PaintPowerPlate(PixelCanvas& c, std::string_view name) {
  const float w = float(c.Width()), h = float(c.Height());
  const Color base = name.ends_with("red") ? Color::Rgb(0xB8322A) : Color::Rgb(0x4B4560);
  c.FillRoundRect(0, 0, w, h, h / 2, Paint::Vertical(base.Shade(1.2f), base.Shade(0.8f), 0, h));
}

// A pencil leaning to the right.
void PaintEdit(PixelCanvas& c, std::string_view) {
  Box b(c);
  OutlinedPoly(c, b.Poly({{70, 10}, {90, 30}, {40, 80}, {20, 60}}),
               Paint::Vertical(Color::Rgb(0xFFD23F), Color::Rgb(0xE08A1E), b.Y(10), b.Y(80)), 3 * b.u);
  OutlinedPoly(c, b.Poly({{20, 60}, {40, 80}, {12, 88}}), Paint::Solid(Color::Rgb(0xF6CFA2)), 3 * b.u);
  OutlinedPoly(c, b.Poly({{70, 10}, {90, 30}, {82, 38}, {62, 18}}), Paint::Solid(Color::Rgb(0xFF7A8A)),
               3 * b.u);
}

}  // namespace

void ArenaArt::Register() {
  battle::ArenaArt::Register();
  static std::once_flag once;
  std::call_once(once, [] {
    engine::SpritePainters& p = engine::SpritePainters::Default();
    // An exact name wins over the medals' "rank_medal_*".
    p.Register("rank_medal_other", PaintPlacingPlate);
    p.Register("rank_row*", PaintRow);
    p.Register("rank_power_*", PaintPowerPlate);
    p.Register("icon_edit", PaintEdit);
  });
}

}  // namespace siege::shell
