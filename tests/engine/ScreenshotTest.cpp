/*
 * Draws with a headless Renderer and reads single pixels back to check the demo screen, the
 * mapping from reference canvas to window, clipping and grey drawing. Drawing calls take reference
 * coordinates while ReadPixel takes window pixels, so a probe has to be converted, by hand or
 * through Mapping().
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "engine/sdl/FrontEndDemo.h"
#include "engine/sdl/Renderer.h"

namespace siege::engine {
namespace {

std::filesystem::path OutDir() { return std::filesystem::path(SIEGE_BINARY_DIR) / "screenshots"; }

// Compares channel by channel, with the tolerance itself still accepted. Alpha is not compared.
bool Near(Color a, Color b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

TEST(Screenshot, DemoFrameIsWrittenAndReadsBackAsAPicture) {
  auto path = OutDir() / "front_end_demo.png";
  // A picture left by an earlier run would otherwise satisfy the checks below even if nothing was
  // written.
  std::filesystem::remove(path);
  ASSERT_TRUE(WriteFrontEndDemoPng(path));
  ASSERT_GT(std::filesystem::file_size(path), 20000u);
  SDL_Surface* png = IMG_Load(path.string().c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 540);
  EXPECT_EQ(png->h, 960);
  SDL_FreeSurface(png);

  // The colour probes use a second, direct drawing of the demo, not the PNG read above.
  auto r = Renderer::CreateHeadless(540, 960);
  r->BeginFrame();
  DrawFrontEndDemo(*r);
  // Navy currency bar at the top, meadow in the middle, parchment panel at the bottom.
  Color bar = r->ReadPixel(270, 22), grass = r->ReadPixel(20, 600), panel = r->ReadPixel(60, 930);
  EXPECT_GT(bar.b, bar.r) << "currency bar";
  EXPECT_GT(grass.g, grass.r);
  EXPECT_GT(grass.g, grass.b);
  EXPECT_GT(panel.r, 200) << "parchment";
  EXPECT_GT(panel.r, panel.b);
}

// Primitives land where the reference canvas says, letterboxed the same way
// whatever the window's shape.
TEST(Screenshot, PrimitivesFollowTheReferenceCanvasAndLetterbox) {
  struct Case {
    int w, h;
    Vec2 probe;  // window pixels inside the red square (reference 100..300)
    Vec2 bar;    // window pixels in a letterbox bar, or (-1,-1)
  } cases[] = {
      {540, 960, {100, 100}, {-1, -1}},
      {1080, 1920, {200, 200}, {-1, -1}},
      {740, 960, {200, 100}, {50, 480}},  // 100 px bars left and right
  };
  // For 740x960 the scale is 960/1920 = 0.5, so the canvas is 540 px wide and leaves 100 px on
  // each side. Reference (200, 200) then lands on window (200, 100).
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto r = Renderer::CreateHeadless(c.w, c.h);
    // This colour fills the whole window and Clear covers only the canvas, so the bars keep (1, 2,
    // 3). Their probe uses tolerance 1 because the default 8 would also accept black.
    r->BeginFrame(Color(1, 2, 3));
    r->Clear(Color(0, 0, 255));
    r->FillRect({100, 100, 200, 200}, Color(255, 0, 0));
    r->FillCircle({540, 960}, 100, Color(0, 255, 0));
    EXPECT_TRUE(Near(r->ReadPixel(int(c.probe.x), int(c.probe.y)), Color(255, 0, 0)));
    Vec2 centre = r->Mapping().ToWindow(Vec2{540, 960});
    EXPECT_TRUE(Near(r->ReadPixel(int(centre.x), int(centre.y)), Color(0, 255, 0)));
    Vec2 blue = r->Mapping().ToWindow(Vec2{900, 1700});
    EXPECT_TRUE(Near(r->ReadPixel(int(blue.x), int(blue.y)), Color(0, 0, 255)));
    if (c.bar.x >= 0) {
      EXPECT_TRUE(Near(r->ReadPixel(int(c.bar.x), int(c.bar.y)), Color(1, 2, 3), 1));
    }
  }
}

TEST(Screenshot, ClipKeepsDrawingInsideAndGreyDropsColour) {
  auto r = Renderer::CreateHeadless(540, 960);
  r->BeginFrame();
  r->Clear(colors::Black);
  // The clip is in reference units: its right edge at 540 is window x 270, so the probe at x 100
  // is inside and the one at 400 outside.
  r->PushClip({0, 0, 540, 1920});
  r->FillRect({0, 0, 1080, 400}, Color(255, 255, 255));
  r->PopClip();
  EXPECT_TRUE(Near(r->ReadPixel(100, 100), Color(255, 255, 255)));
  EXPECT_TRUE(Near(r->ReadPixel(400, 100), colors::Black));

  DrawParams grey;
  grey.grey = true;
  r->DrawSprite("btn_red", {100, 800, 400, 160}, grey);
  // Window (150, 440) is reference (300, 880), the middle of the sprite.
  Color c = r->ReadPixel(150, 440);
  EXPECT_EQ(c.r, c.g);
  EXPECT_EQ(c.g, c.b);
}

}  // namespace
}  // namespace siege::engine
