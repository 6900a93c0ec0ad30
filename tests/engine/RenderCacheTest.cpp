// The software renderer's shortcuts (static layers, exact-size stamps, opaque
// fills, axis-aligned lines) must draw what the plain path draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/sdl/Renderer.h"

namespace siege::engine {
namespace {

// Largest channel difference between two frames over a grid of probes in
// the window rect [x0,x1)×[y0,y1).
int MaxDifference(Renderer& a, Renderer& b, int x0, int y0, int x1, int y1, int step = 3) {
  // Compares red, green and blue but not alpha, and gives 0 for an empty rect. The default step of
  // 3 reads about one pixel in nine; pass 1 where thin edges matter.
  int worst = 0;
  for (int y = y0; y < y1; y += step)
    for (int x = x0; x < x1; x += step) {
      Color p = a.ReadPixel(x, y), q = b.ReadPixel(x, y);
      worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  return worst;
}

// Coordinates are reference pixels on a 1080 by 1920 page, so a 540 by 960 window shows them at
// half size.
void PaintGround(Canvas2D& c) {
  c.DrawSprite("bg_battle", {0, 0, 1080, 1920});
  c.DrawLine({100, 300}, {900, 1500}, Color::Rgb(0x6B4A2B), 40);
  c.DrawLine({200, 200}, {200, 1700}, Color::Rgb(0xC9A46A), 30);
  c.FillCircle({540, 960}, 120, Color::Rgb(0x55524C));
}

TEST(RenderCache, StaticLayerIsPaintedOnceAndLooksLikeDrawingDirectly) {
  // In the 740 wide window the scale is still 960 / 1920 = 0.5, so the page takes 540 pixels of
  // the width and 200 are left for the bars.
  struct Case {
    int w, h;
  } cases[] = {{540, 960}, {740, 960}};  // the second one letterboxed
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto direct = Renderer::CreateHeadless(c.w, c.h);
    auto layered = Renderer::CreateHeadless(c.w, c.h);
    int paints = 0;
    auto counted = [&](Canvas2D& canvas) {
      ++paints;
      PaintGround(canvas);
    };
    direct->BeginFrame(Color(1, 2, 3));
    PaintGround(*direct);
    direct->FillRect({500, 500, 80, 80}, Color(255, 0, 0));
    // The first frame paints the layer and the next two reuse it, so the comparison below looks at
    // a frame drawn from the cache.
    for (int frame = 0; frame < 3; ++frame) {
      layered->BeginFrame(Color(1, 2, 3));
      layered->DrawStaticLayer("ground", counted);
      layered->FillRect({500, 500, 80, 80}, Color(255, 0, 0));  // drawn over the layer
    }
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(layered->LayerPaints(), 1);
    EXPECT_LE(MaxDifference(*direct, *layered, 0, 0, c.w, c.h), 2);

    layered->BeginFrame(Color(1, 2, 3));
    layered->DrawStaticLayer("other ground", counted);
    EXPECT_EQ(paints, 2) << "a new key paints again";
  }
}

TEST(RenderCache, ALayerWithHolesLetsWhatIsUnderShowThrough) {
  auto r = Renderer::CreateHeadless(540, 960);
  // Frame 0 paints the layer and frame 1 reuses it; both must leave the unpainted pixels
  // transparent. In the window the circle is centred on (270, 480) with radius 100, so (20, 20)
  // lies in the hole.
  for (int frame = 0; frame < 2; ++frame) {
    r->BeginFrame();
    r->Clear(Color(255, 0, 0));
    r->DrawStaticLayer("spot", [](Canvas2D& c) { c.FillCircle({540, 960}, 200, Color(0, 0, 255)); });
    EXPECT_EQ(r->ReadPixel(20, 20), Color(255, 0, 0)) << "frame " << frame;
    EXPECT_EQ(r->ReadPixel(270, 480), Color(0, 0, 255)) << "frame " << frame;
  }
}

TEST(RenderCache, StaticLayerKeepsTheClipAndIsPaintedAgainWhenTargetsAreLost) {
  auto r = Renderer::CreateHeadless(540, 960);
  r->BeginFrame();
  r->Clear(colors::Black);
  // The clip ends at window x 270, so the probe at 100 is inside it and the one at 400 outside.
  r->PushClip({0, 0, 540, 1920});  // left half
  r->DrawStaticLayer("ground", [](Canvas2D& c) { c.Clear(Color(0, 0, 255)); });
  r->FillRect({0, 0, 1080, 1920}, Color(255, 0, 0));
  r->PopClip();
  EXPECT_EQ(r->ReadPixel(100, 100), Color(255, 0, 0));
  EXPECT_EQ(r->ReadPixel(400, 100), colors::Black) << "the clip held while the layer was painted";

  r->BeginFrame();
  // There is no clip this time, yet the layer first painted under one is reused, so the count
  // stays at 1.
  r->DrawStaticLayer("ground", [](Canvas2D& c) { c.Clear(Color(0, 0, 255)); });
  EXPECT_EQ(r->LayerPaints(), 1);
  r->DropRenderTargets();
  r->BeginFrame();
  r->DrawStaticLayer("ground", [](Canvas2D& c) { c.Clear(Color(0, 0, 255)); });
  EXPECT_EQ(r->LayerPaints(), 2) << "lost targets are painted again";
  EXPECT_EQ(r->ReadPixel(400, 100), Color(0, 0, 255));
}

// A tinted, scaled sprite drawn a second time comes from a stamp made at its
// exact size; it must look the same as the first, directly drawn one.
TEST(RenderCache, StampsLookLikeTheScaledTintedDraw) {
  struct Case {
    const char* name;
    std::function<void(Canvas2D&)> draw;
    RectF area;  // reference pixels
  } cases[] = {
      {"translucent circle",
       [](Canvas2D& c) {
         c.FillCircle({300, 300}, 37, Color::Rgb(0x000000, 70));
       },
       {250, 250, 100, 100}},
      {"rounded body",
       [](Canvas2D& c) {
         c.FillRoundedRect({290, 280, 17, 23}, 6, Color::Rgb(0x2F7BE0));
       },
       {280, 270, 40, 40}},
      {"wide ring",
       [](Canvas2D& c) {
         c.DrawRing({500, 700}, 301, 3, Color::Rgb(0xD8402F, 70));
       },
       {190, 390, 620, 620}},
      {"faded sprite",
       [](Canvas2D& c) {
         DrawParams p;
         p.alpha = 0.6f;
         p.tint = Color::Rgb(0xFF9A9A);
         c.DrawSprite("icon_star", {400, 1200, 151, 151}, p);
       },
       {400, 1200, 151, 151}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Renderer::CreateHeadless(540, 960);
    auto frame = [&] {
      r->BeginFrame();
      r->Clear(Color::Rgb(0x7FB24A));
      c.draw(*r);
    };
    frame();
    // A renderer that draws the shape only once gives the reference, since a stamp is made no
    // earlier than the second draw.
    auto first = Renderer::CreateHeadless(540, 960);
    first->BeginFrame();
    first->Clear(Color::Rgb(0x7FB24A));
    c.draw(*first);
    // Read after the first frame, so that only stamps made by the repeated draws are counted.
    const long before = r->StampsMade();
    frame();
    EXPECT_EQ(r->StampsMade(), before + 1) << "the second draw of the same size makes a stamp";
    frame();
    EXPECT_EQ(r->StampsMade(), before + 1) << "and later ones reuse it";
    // Probes are in window pixels: the 100 by 100 area at (250, 250) becomes 50 by 50 at (125,
    // 125), and each pixel of it is compared.
    RectF w = r->Mapping().ToWindow(c.area);
    EXPECT_LE(MaxDifference(*first, *r, int(w.x), int(w.y), int(w.x + w.w), int(w.y + w.h), 1), 12);
  }
}

TEST(RenderCache, ASizeThatChangesEveryFrameMakesNoStamps) {
  auto r = Renderer::CreateHeadless(540, 960);
  for (int frame = 0; frame < 60; ++frame) {
    r->BeginFrame();
    // The width grows by 2 reference pixels a frame, which is one window pixel, from 100 to 159 in
    // the window. No size comes twice, so a stamp would never be reused.
    r->FillRoundedRect({100, 100, 200.0f + 2.0f * static_cast<float>(frame), 30}, 15, Color::Rgb(0x5FE36B));
  }
  EXPECT_EQ(r->StampsMade(), 0);
}

TEST(RenderCache, AxisAlignedLinesCoverTheirWidthAndNoMore) {
  struct Case {
    const char* name;
    Vec2 a, b;
    Vec2 inside, outside;  // window pixels
  } cases[] = {
      {"vertical", {200, 200}, {200, 800}, {100, 250}, {108, 250}},
      {"vertical upwards", {200, 800}, {200, 200}, {96, 250}, {92, 250}},
      {"horizontal", {200, 200}, {800, 200}, {250, 103}, {250, 108}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Renderer::CreateHeadless(540, 960);
    r->BeginFrame();
    r->Clear(colors::Black);
    r->DrawLine(c.a, c.b, Color(255, 255, 255), 20);  // 10 window pixels wide
    EXPECT_EQ(r->ReadPixel(int(c.inside.x), int(c.inside.y)), Color(255, 255, 255));
    EXPECT_EQ(r->ReadPixel(int(c.outside.x), int(c.outside.y)), colors::Black);
  }
}

}  // namespace
}  // namespace siege::engine
