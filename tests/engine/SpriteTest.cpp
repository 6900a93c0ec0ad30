/*
 * Paints sprites by name onto small canvases and reads pixels back. The tests cover how a name
 * finds its painter (exact name first, then the longest matching prefix, then a checker for
 * unknown names), which built-in names exist, and the soft edge of a filled circle.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/PixelCanvas.h"
#include "engine/SpritePainters.h"

namespace siege::engine {
namespace {

Color Centre(const PixelCanvas& c) { return c.Pixel(c.Width() / 2, c.Height() / 2); }

TEST(SpritePainters, UnknownSpriteDrawsTheCheckerAndIsLoggedOnce) {
  SpritePainters painters;
  LogCapture log;
  PixelCanvas a(32, 32), b(32, 32);
  EXPECT_FALSE(painters.Paint("no_such_sprite", a));
  EXPECT_FALSE(painters.Paint("no_such_sprite", b));
  EXPECT_FALSE(painters.Paint("another_missing", b));
  // The name was painted twice but logged once; the other missing name still gets its own message.
  EXPECT_EQ(log.Count("unknown sprite: no_such_sprite"), 1);
  EXPECT_EQ(log.Count("unknown sprite: another_missing"), 1);
  EXPECT_EQ(a.Pixel(1, 1), Color(70, 0, 70)) << "checker corner";
  EXPECT_EQ(a.Pixel(9, 1), Color(255, 0, 255));
}

TEST(SpritePainters, ExactNameBeatsTheLongestPrefix) {
  SpritePainters p;
  // Makes a painter that ignores the sprite name and fills the canvas, so the red value at the
  // centre tells which registration was chosen.
  auto fill = [](Color c) { return [c](PixelCanvas& canvas, std::string_view) { canvas.Clear(c); }; };
  p.Register("P_*", fill(Color(1, 0, 0)));
  p.Register("P_T_*", fill(Color(2, 0, 0)));
  p.Register("P_T_3", fill(Color(3, 0, 0)));
  struct Case {
    const char* name;
    uint8_t red;
  } cases[] = {{"P_L_1", 1}, {"P_T_1", 2}, {"P_T_3", 3}};
  // P_T_1 fits both P_* and P_T_*, and the longer prefix gives 2. P_T_3 fits all three entries,
  // and the exact one gives 3.
  for (const Case& c : cases) {
    PixelCanvas canvas(4, 4);
    EXPECT_TRUE(p.Paint(c.name, canvas));
    EXPECT_EQ(Centre(canvas).r, c.red) << c.name;
  }
  EXPECT_FALSE(p.Has("E_L_1"));
}

// Every name the game asks for is drawn, and the sides keep their colours.
TEST(SpritePainters, BuiltInNamesAreKnownAndSidesAreColouredApart) {
  const auto& p = SpritePainters::Default();
  // Has() only asks whether a name resolves; these sprites are not painted here.
  for (const char* name : {"P_N_1",
                           "E_H_2",
                           "N_T_1",
                           "Y_O_1",
                           "P_E_1",
                           "P_L_3",
                           "P_B",
                           "E_B",
                           "N_B",
                           "Y_B",
                           "btn_yellow",
                           "panel",
                           "panel_dark",
                           "icon_gold",
                           "icon_diamond",
                           "icon_stamina",
                           "hero_关羽",
                           "public_icon_kpkuang_q3",
                           "soldiers_icon_q2",
                           "buff_r1",
                           "buff3",
                           "public_icon_jianta",
                           "红点",
                           "bg_battle"}) {
    EXPECT_TRUE(p.Has(name)) << name;
  }
  // Blue is 0xFF against red 0x3A here, which is why the player tent's pixel below must have more
  // blue than red.
  EXPECT_EQ(SpritePainters::SideColor('P'), Color::Rgb(0x3A8DFF));
  PixelCanvas blue(128, 128), red(128, 128);
  p.Paint("P_L_1", blue);
  p.Paint("E_L_1", red);
  // The big tent sits right of centre.
  Color b = blue.Pixel(80, 60), r = red.Pixel(80, 60);
  EXPECT_GT(b.b, b.r);
  EXPECT_GT(r.r, r.b);
}

TEST(PixelCanvas, ShapesAreAntiAliasedAtTheirEdge) {
  // A new canvas is transparent, so the corner, about 13 px from the circle's centre, keeps alpha
  // 0.
  PixelCanvas c(20, 20);
  c.FillCircle({10, 10}, 6, Paint::Solid(colors::White));
  EXPECT_EQ(c.Pixel(10, 10).a, 255);
  EXPECT_EQ(c.Pixel(0, 0).a, 0);
  uint8_t edge = c.Pixel(15, 10).a;  // centre 15.5 is 0.5 px inside the rim
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
}

}  // namespace
}  // namespace siege::engine
