// The home scene's art, in the style of the built-in sprites: flat shapes,
// dark ink outlines, soft vertical gradients.
#include "shell/home/HomeArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PixelCanvas.h"
#include "engine/ArtBox.h"
#include "engine/SpritePainters.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::Vec2;

using engine::art::kInk;
using engine::art::kPi;
const Color kGold = Color::Rgb(0xFFD23F), kGoldDark = Color::Rgb(0xC98A00);
const Color kRed = Color::Rgb(0xD9382C);

// The design box with the canvas it paints on, for the small icons.
struct Icon : engine::art::Box {
  // The icon keeps a reference, so the canvas must outlive it; the painters below make the icon as
  // a local for one call.
  PixelCanvas& c;
  explicit Icon(PixelCanvas& canvas) : engine::art::Box(canvas), c(canvas) {}
  // Points arrive already mapped to the canvas, while the outline is in design units and is scaled
  // by u here. The stroke follows the fill so that the ink covers the polygon's edge.
  void Inked(const std::vector<Vec2>& pts, const Paint& fill, float outline = 3) {
    c.FillPolygon(pts, fill);
    c.StrokePolygon(pts, outline * u, Paint::Solid(kInk));
  }
  void Disc(float x, float y, float r, const Paint& fill, float outline = 3) {
    // The ink is a full disc with a smaller one laid over it, so the outline stays inside r: a
    // radius of 30 with an outline of 3 leaves a fill of radius 27.
    c.FillCircle(P(x, y), r * u, Paint::Solid(kInk));
    c.FillCircle(P(x, y), (r - outline) * u, fill);
  }
  // This method hides the base type's name inside Icon, which is why the constructor spells the
  // base out in full.
  void Box(float x, float y, float w, float h, float r, const Paint& fill, float outline = 3) {
    const Vec2 p = P(x, y);
    c.FillRoundRect(p.x, p.y, w * u, h * u, r * u, fill);
    c.StrokeRoundRect(p.x, p.y, w * u, h * u, r * u, outline * u, Paint::Solid(kInk));
  }
  Paint Shaded(Color base, float y0, float y1) const {
    // y0 and y1 are the top and bottom of the shape in design units, so the gradient spans that
    // shape and not the whole canvas.
    return Paint::Vertical(base.Shade(1.3f), base.Shade(0.78f), Y(y0), Y(y1));
  }
};

// Deterministic numbers from a seed, so a picture is the same every run.
struct Dice {
  // The state moves on with each draw, so adding or removing one shifts the draws that follow it
  // in the same picture.
  uint32_t s;
  float Next() {
    // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. From a state of 91 this
    // gives 1165375998.
    s = s * 1664525u + 1013904223u;
    // The low 8 bits are dropped and the next 16 are scaled to 0..1, both ends included. The state
    // 1165375998 gives 30265 / 65535, about 0.46.
    return float((s >> 8) & 0xFFFF) / 65535.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// ---- chapter maps -----------------------------------------------------------

struct MapTheme {
  Color groundTop, groundBottom, water, mountain, trees;
  float mountains, forests;  // how much of each, 0..1
  // The snow flag adds both flecks on the ground and white mountain caps, fire puts flames along
  // the river, and fields adds the furrowed plots.
  bool snow, fire, fields;
};

// One look per chapter, following the story: yellow plains of the Yellow
// Turbans, Luoyang's red earth, the great river of Chibi, the southern
// jungle, the snowy north, the last dusk of the three kingdoms.
const MapTheme& Theme(int chapter) {
  // Rows are in chapter order, and the values in a row follow the fields of MapTheme: five
  // colours, two amounts, three flags. A new chapter has to go in at its own place.
  static const MapTheme kThemes[HomeArt::kChapterMaps] = {
      {Color::Rgb(0xE8CF7A), Color::Rgb(0xC9A552), Color::Rgb(0x6BB3D6), Color::Rgb(0x9C8A5A),
       Color::Rgb(0x6F8F3A), 0.3f, 0.3f, false, false, true},
      {Color::Rgb(0xD9A27A), Color::Rgb(0xB9744E), Color::Rgb(0x5E9FC4), Color::Rgb(0x8A5A44),
       Color::Rgb(0x5F7E3A), 0.5f, 0.3f, false, true, false},
      {Color::Rgb(0xA9D17E), Color::Rgb(0x7DAE55), Color::Rgb(0x5AA8D8), Color::Rgb(0x6F8C5A),
       Color::Rgb(0x3E7A36), 0.6f, 0.6f, false, false, false},
      {Color::Rgb(0xD8C58A), Color::Rgb(0xB09A5E), Color::Rgb(0x4C93C7), Color::Rgb(0x8F7E58),
       Color::Rgb(0xB8742E), 0.2f, 0.4f, false, false, true},
      {Color::Rgb(0x9ED6A0), Color::Rgb(0x6CB27A), Color::Rgb(0x64B5D9), Color::Rgb(0x5E8C6E),
       Color::Rgb(0x2F7A4A), 0.5f, 0.9f, false, false, false},
      {Color::Rgb(0xB9CFA0), Color::Rgb(0x8FAF76), Color::Rgb(0x3F86C9), Color::Rgb(0xA5523A),
       Color::Rgb(0x4A7A3E), 0.4f, 0.3f, false, true, false},
      {Color::Rgb(0x8FC47E), Color::Rgb(0x5E9656), Color::Rgb(0x4FA0CC), Color::Rgb(0x5A6E58),
       Color::Rgb(0x2E6A38), 0.95f, 0.6f, true, false, false},
      {Color::Rgb(0xA7BE92), Color::Rgb(0x7E9670), Color::Rgb(0x5A9CC2), Color::Rgb(0x737A6A),
       Color::Rgb(0x46703E), 0.9f, 0.4f, true, false, false},
      {Color::Rgb(0xA5CDB0), Color::Rgb(0x78A886), Color::Rgb(0x3A7EC6), Color::Rgb(0x6A7E6E),
       Color::Rgb(0x3C7448), 0.3f, 0.4f, false, false, true},
      {Color::Rgb(0xC9B27A), Color::Rgb(0x9E7E4C), Color::Rgb(0x4F8EBE), Color::Rgb(0x7A5E44),
       Color::Rgb(0x8A5A24), 0.5f, 0.8f, false, true, false},
      {Color::Rgb(0x7FC9A2), Color::Rgb(0x4E9E78), Color::Rgb(0x43A3B8), Color::Rgb(0x4F7A62),
       Color::Rgb(0x1F6A4A), 0.4f, 1.0f, false, false, false},
      {Color::Rgb(0xE6EEF2), Color::Rgb(0xB9C9D4), Color::Rgb(0x6E9EC2), Color::Rgb(0x7C8A98),
       Color::Rgb(0x5E7A6A), 0.8f, 0.3f, true, false, false},
      {Color::Rgb(0xC9B2C9), Color::Rgb(0x9A7EA8), Color::Rgb(0x5E86C4), Color::Rgb(0x76648A),
       Color::Rgb(0x4E6A52), 0.5f, 0.4f, false, false, true},
  };
  // Chapter 1 is row 0. A chapter below 1 takes the first row and one past the end takes the last,
  // so the index stays in range.
  return kThemes[std::clamp(chapter, 1, HomeArt::kChapterMaps) - 1];
}

void Mountain(PixelCanvas& c, Vec2 base, float w, float h, const MapTheme& t) {
  // The base is the middle of the foot, and y grows downwards. With w = 100 the peak sits 4 to the
  // right of the middle and the ridge meets the ground at 10, so the left face is 60 wide and the
  // right one 40.
  const Vec2 peak{base.x + w * 0.04f, base.y - h};
  const std::vector<Vec2> left{{base.x - w / 2, base.y}, peak, {base.x + w * 0.1f, base.y}};
  const std::vector<Vec2> right{peak, {base.x + w / 2, base.y}, {base.x + w * 0.1f, base.y}};
  c.FillPolygon(left, Paint::Solid(t.mountain.Shade(1.18f)));
  c.FillPolygon(right, Paint::Solid(t.mountain.Shade(0.82f)));
  if (t.snow) {
    // The cap runs 32% of the way down both slopes and its middle notch only 0.32 * 0.7 = 22.4%,
    // which gives the lower edge its jag.
    const float k = 0.32f;
    c.FillPolygon({peak,
                   {peak.x + (base.x + w / 2 - peak.x) * k, peak.y + h * k},
                   {peak.x, peak.y + h * k * 0.7f},
                   {peak.x + (base.x - w / 2 - peak.x) * k, peak.y + h * k}},
                  Paint::Solid(Color::Rgb(0xF6F8FA)));
  }
  // Drawn last so that the ink lies over both faces and the snow; the minimum of 1 keeps it from
  // thinning away on small canvases.
  c.StrokePolygon({{base.x - w / 2, base.y}, peak, {base.x + w / 2, base.y}}, std::max(1.0f, w * 0.025f),
                  Paint::Solid(kInk.WithAlpha(uint8_t(150))));
}

void Tree(PixelCanvas& c, Vec2 at, float r, const MapTheme& t) {
  // The trunk goes first because the crown hides most of it: it ends 1.1 r below the crown's
  // centre, about 0.1 r past the crown.
  c.Line({at.x, at.y}, {at.x, at.y + r * 1.1f}, r * 0.35f, Paint::Solid(Color::Rgb(0x5E3A1C)));
  c.FillCircle({at.x, at.y}, r, Paint::Solid(kInk.WithAlpha(uint8_t(120))));
  // The leaves are smaller than the ink disc and moved up, so the rim is uneven: 0.02 r at the top
  // and 0.18 r at the bottom, like a shadow.
  c.FillCircle({at.x, at.y - r * 0.08f}, r * 0.9f,
               Paint::Vertical(t.trees.Shade(1.3f), t.trees.Shade(0.85f), at.y - r, at.y + r));
}

void Flame(PixelCanvas& c, Vec2 at, float s) {
  // The glow lies under the tongue of flame and fades to fully transparent, so it has no hard rim
  // where it meets the ground.
  c.FillEllipse(at, s, s * 1.5f,
                Paint::Radial(Color::Rgb(0xFFE27A, 230), Color::Rgb(0xFF5A1F, 0), at, s * 1.6f));
  c.FillPolygon(
      {{at.x - s * 0.5f, at.y + s * 0.5f}, {at.x, at.y - s * 1.2f}, {at.x + s * 0.5f, at.y + s * 0.5f}},
      Paint::Vertical(Color::Rgb(0xFFF0A0), Color::Rgb(0xFF6A1F), at.y - s, at.y + s * 0.5f));
}

// A river from the top to the bottom of the map, winding by the chapter.
std::vector<Vec2> RiverPath(float w, float h, int chapter) {
  std::vector<Vec2> pts;
  // Odd chapters run their river around 28% of the width and even ones around 72%; the phase
  // starts the bends at a different point for different chapters.
  const float phase = chapter * 1.9f, side = chapter % 2 ? 0.28f : 0.72f;
  // Both ends are included, so there are 41 points, from y = 0 to y = h, and the river reaches
  // both borders.
  for (int i = 0; i <= 40; ++i) {
    const float t = i / 40.0f;
    // The swing is at most 0.2 of the width, so an odd chapter's centre line stays between 0.08 w
    // and 0.48 w and an even one's between 0.52 w and 0.92 w. Chapters divisible by three bend the
    // other way.
    pts.push_back(
        {w * (side + 0.2f * std::sin(t * kPi * 2.2f + phase) * (chapter % 3 ? 1.0f : -1.0f)), h * t});
  }
  return pts;
}

void PaintChapterMap(PixelCanvas& c, std::string_view name) {
  // The number at the end of the sprite name selects the chapter. Theme clamps it for its own
  // lookup, while the seed and the river below use it as it is.
  const int chapter = engine::art::TrailingNumber(name, 1);
  const MapTheme& t = Theme(chapter);
  // Sizes on the map are mostly shares of the shorter side, so the picture keeps its proportions
  // at another resolution.
  const float w = float(c.Width()), h = float(c.Height()), s = std::min(w, h);
  // The multiplier is odd, so different chapters start from different states even though the
  // product wraps.
  Dice dice{uint32_t(chapter) * 2654435761u + 17u};
  // This coat covers the whole canvas, and the later steps paint over it in order. The optional
  // field and snow steps also use up dice, so switching one of them for a chapter moves its
  // mountains and forests as well.
  c.FillRoundRect(0, 0, w, h, 0, Paint::Vertical(t.groundTop, t.groundBottom, 0, h));

  // Soft patches of lighter and darker ground.
  for (int i = 0; i < 40; ++i) {
    // These are ellipses 1.6 times as wide as they are tall, light for odd i and dark for even i,
    // with a low alpha so that the ground gradient still shows.
    const Vec2 p{dice.Range(0, w), dice.Range(0, h)};
    const float r = s * dice.Range(0.05f, 0.14f);
    c.FillEllipse(p, r * 1.6f, r, Paint::Solid(i % 2 ? Color(255, 255, 230, 34) : Color(40, 30, 10, 26)));
  }
  if (t.fields)
    for (int i = 0; i < 14; ++i) {
      const Vec2 p{dice.Range(0.05f, 0.85f) * w, dice.Range(0.15f, 0.9f) * h};
      const float fw = s * dice.Range(0.1f, 0.2f), fh = s * dice.Range(0.06f, 0.12f);
      // Every third plot takes the tree colour instead of the ground colour: i = 0, 3, 6, 9 and
      // 12, so five of the fourteen.
      c.FillRoundRect(p.x, p.y, fw, fh, s * 0.01f,
                      Paint::Solid((i % 3 ? t.groundTop : t.trees).Shade(1.08f).WithAlpha(uint8_t(120))));
      // Three furrows at a quarter, a half and three quarters of the height; the plot's own top
      // and bottom edges get none.
      for (int k = 1; k < 4; ++k)
        c.Line({p.x, p.y + fh * k / 4}, {p.x + fw, p.y + fh * k / 4}, std::max(1.0f, s * 0.004f),
               Paint::Solid(Color(90, 70, 20, 60)));
    }
  if (t.snow)
    for (int i = 0; i < 60; ++i)
      c.FillCircle({dice.Range(0, w), dice.Range(0, h)}, s * dice.Range(0.004f, 0.01f),
                   Paint::Solid(Color(255, 255, 255, 150)));

  // The river with its banks.
  const std::vector<Vec2> river = RiverPath(w, h, chapter);
  // Chapters 6 and 9 get a river almost twice as wide: with s = 1000 it is 160 instead of 85.
  const float riverWidth = s * (chapter == 6 || chapter == 9 ? 0.16f : 0.085f);
  // Banks, water and highlight are separate passes over the whole path. In a single loop the bank
  // of one segment would be painted over the water of the segment before it.
  for (size_t i = 1; i < river.size(); ++i)
    c.Line(river[i - 1], river[i], riverWidth * 1.35f, Paint::Solid(t.groundBottom.Shade(0.82f)));
  for (size_t i = 1; i < river.size(); ++i) c.Line(river[i - 1], river[i], riverWidth, Paint::Solid(t.water));
  // The highlight is a narrow translucent strip moved to the left of the centre line by 18% of the
  // river's width, so it stays on the water.
  for (size_t i = 1; i < river.size(); ++i)
    c.Line({river[i - 1].x - riverWidth * 0.18f, river[i - 1].y},
           {river[i].x - riverWidth * 0.18f, river[i].y}, riverWidth * 0.2f,
           Paint::Solid(t.water.Shade(1.3f).WithAlpha(uint8_t(160))));

  // Mountains along the edges, forests inland (towns would be taken for level nodes).
  const int mountains = int(4 + t.mountains * 14);
  // The count is cut to a whole number: an amount of 0.3 gives int(8.2) = 8 mountains and 0.95
  // gives int(17.3) = 17.
  for (int i = 0; i < mountains; ++i) {
    // The sides alternate, with bases in the outer 24% of the width, so the middle of the map
    // keeps free of them.
    const bool left = i % 2 == 0;
    const Vec2 base{left ? dice.Range(0.0f, 0.24f) * w : dice.Range(0.76f, 1.0f) * w,
                    dice.Range(0.12f, 1.0f) * h};
    Mountain(c, base, s * dice.Range(0.16f, 0.3f), s * dice.Range(0.14f, 0.26f), t);
  }
  // An amount of 1.0 gives 13 groves, which at six trees each makes 78 trees.
  const int groves = int(3 + t.forests * 10);
  for (int g = 0; g < groves; ++g) {
    // The centre keeps some distance from the borders; the trees then scatter around it by up to
    // 7% of the shorter side across and 5% down.
    const Vec2 centre{dice.Range(0.08f, 0.92f) * w, dice.Range(0.1f, 0.95f) * h};
    for (int k = 0; k < 6; ++k)
      Tree(c, {centre.x + dice.Range(-1, 1) * s * 0.07f, centre.y + dice.Range(-1, 1) * s * 0.05f},
           s * dice.Range(0.018f, 0.03f), t);
  }
  if (t.fire)
    for (int i = 0; i < 9; ++i) {
      // The indexes run from 4 to 36 in steps of 4, inside the 41 points of the path. The modulo
      // keeps them in range should the path get shorter.
      const Vec2 on = river[size_t(4 + i * 4) % river.size()];
      // The sideways shift is at most 0.4 of the river's width, less than half of it, so the
      // flame's centre stays over the water.
      Flame(c, {on.x + dice.Range(-1, 1) * riverWidth * 0.4f, on.y}, s * dice.Range(0.018f, 0.032f));
    }

  // Parchment edge: darker towards the border, and a gold rule.
  const float edge = s * 0.06f;
  // Four strips fade inwards from the borders, 60 wide when s = 1000. They overlap at the corners,
  // which come out darker than the sides. They are painted last so that they shade the landscape
  // too.
  c.FillRoundRect(0, 0, w, edge, 0, Paint::Vertical(Color(40, 24, 8, 120), Color(40, 24, 8, 0), 0, edge));
  c.FillRoundRect(0, h - edge, w, edge, 0,
                  Paint::Vertical(Color(40, 24, 8, 0), Color(40, 24, 8, 120), h - edge, h));
  c.FillRoundRect(0, 0, edge, h, 0,
                  Paint::Linear(Color(40, 24, 8, 110), Color(40, 24, 8, 0), {0, 0}, {edge, 0}));
  c.FillRoundRect(w - edge, 0, edge, h, 0,
                  Paint::Linear(Color(40, 24, 8, 0), Color(40, 24, 8, 110), {w - edge, 0}, {w, 0}));
}

// Clouds drawn over the map while it changes chapter.
void PaintCloudBank(PixelCanvas& c, std::string_view) {
  const float w = float(c.Width()), h = float(c.Height()), s = std::min(w, h);
  // The fixed seed gives the same bank of clouds each time it is painted.
  Dice dice{91};
  // This nearly opaque slab, from 10% to 90% of the height, fills the gaps that the random puffs
  // may leave between them.
  c.FillRoundRect(0, h * 0.1f, w, h * 0.8f, s * 0.2f, Paint::Solid(Color(246, 244, 240, 235)));
  for (int i = 0; i < 46; ++i) {
    // Centres may lie 5% outside the left and right borders, so the bank does not visibly end
    // before the edge.
    const Vec2 p{dice.Range(-0.05f, 1.05f) * w, dice.Range(0.02f, 0.98f) * h};
    const float r = s * dice.Range(0.1f, 0.22f);
    // The bluish disc sits 12% of the radius lower than the white one laid over it, so a thin
    // shadow shows below the puff. Later puffs cover parts of earlier ones.
    c.FillCircle({p.x, p.y + r * 0.12f}, r, Paint::Solid(Color(196, 204, 220, 200)));
    c.FillCircle(p, r, Paint::Vertical(Color::Rgb(0xFFFFFF), Color::Rgb(0xE4E8F0), p.y - r, p.y + r));
  }
}

// ---- tab icons --------------------------------------------------------------

void PaintTabShop(PixelCanvas& c, std::string_view) {
  Icon i(c);
  // The shop front goes first; the awning and the beam painted later hide its upper edge.
  i.Box(18, 40, 64, 48, 6, i.Shaded(Color::Rgb(0xB8742E), 40, 88));
  i.Box(40, 58, 20, 30, 3, Paint::Solid(Color::Rgb(0x5E3A1C)), 2.5f);
  // Striped awning.
  for (int k = 0; k < 5; ++k) {
    // Five stripes of 15.2 cover 12 to 88, and the middle point of each hangs down to 46 for a
    // scalloped edge. Even stripes are red, so both ends are red.
    const float x = 12 + k * 15.2f;
    i.Inked(i.Poly({{x, 26}, {x + 15.2f, 26}, {x + 15.2f, 40}, {x + 7.6f, 46}, {x, 40}}),
            Paint::Solid(k % 2 ? Color::Rgb(0xF6F1E4) : kRed), 2.2f);
  }
  // The beam reaches down to 28 and so covers the straight top of the stripes at 26.
  i.Box(10, 16, 80, 12, 5, i.Shaded(kGold, 16, 28));
  i.Disc(74, 74, 13, i.Shaded(kGold, 61, 87), 2.5f);
}

void PaintTabHero(PixelCanvas& c, std::string_view) {
  Icon i(c);
  // A general's helmet with its red plume.
  i.Inked(i.Poly({{50, 6}, {58, 20}, {50, 26}, {42, 20}}), Paint::Solid(kRed), 2.5f);
  // The dome starts at y = 22 and is painted after the plume, so it hides the plume's lower tip at
  // 26.
  i.Inked(i.Poly({{18, 58}, {22, 34}, {36, 22}, {64, 22}, {78, 34}, {82, 58}, {70, 64}, {30, 64}}),
          i.Shaded(kGold, 22, 64));
  // The brim overlaps the foot of the dome, which reaches 64, and so closes the helmet without a
  // gap.
  i.Inked(i.Poly({{12, 60}, {30, 56}, {50, 62}, {70, 56}, {88, 60}, {80, 74}, {20, 74}}),
          i.Shaded(Color::Rgb(0x9AA6B5), 56, 74));
  i.Inked(i.Poly({{34, 74}, {66, 74}, {60, 92}, {40, 92}}), i.Shaded(Color::Rgb(0xF2C9A0), 74, 92), 2.5f);
  c.Line(i.P(50, 30), i.P(50, 56), 3 * i.u, Paint::Solid(kGoldDark));
}

void PaintTabCamp(PixelCanvas& c, std::string_view) {
  Icon i(c);
  i.Box(14, 46, 72, 44, 4, i.Shaded(Color::Rgb(0xD8CDB8), 46, 90));
  // The battlements start at 14, 34, 54 and 74, and the last ends at 86, flush with the wall. They
  // reach 4 below the wall's top edge so that no gap shows.
  for (int k = 0; k < 4; ++k) i.Box(14 + k * 20, 38, 12, 12, 2, Paint::Solid(Color::Rgb(0xC8BBA2)), 2.5f);
  // A corner radius of half the width turns the top of the gate into a full arch.
  i.Box(38, 62, 24, 28, 12, Paint::Solid(Color::Rgb(0x5E3A1C)), 2.5f);
  // Painted after the battlements, so the roof stands in front of them.
  i.Inked(i.Poly({{22, 40}, {30, 20}, {70, 20}, {78, 40}}), i.Shaded(kRed, 20, 40));
  i.Inked(i.Poly({{30, 20}, {36, 10}, {64, 10}, {70, 20}}), i.Shaded(kRed.Shade(1.1f), 10, 20), 2.5f);
  c.Line(i.P(50, 10), i.P(50, 2), 2.5f * i.u, Paint::Solid(kInk));
  i.Inked(i.Poly({{50, 2}, {62, 5}, {50, 8}}), Paint::Solid(kGold), 1.8f);
}

void PaintTabMilitary(PixelCanvas& c, std::string_view) {
  Icon i(c);
  // Two crossed swords over a round shield.
  i.Disc(50, 56, 30, i.Shaded(Color::Rgb(0x3A7BD5), 26, 86));
  i.Disc(50, 56, 12, i.Shaded(kGold, 44, 68), 2.5f);
  for (int side = -1; side <= 1; side += 2) {
    // The sign mirrors x about 50. For side 1 the blade runs from the upper right at (88, 6) to
    // the lower left at (22, 72), and side -1 gives its mirror image, laid on top.
    const float s = float(side);
    i.Inked(i.Poly({{50 + s * 38, 6}, {50 + s * 44, 10}, {50 - s * 22, 76}, {50 - s * 28, 72}}),
            i.Shaded(Color::Rgb(0xE8ECF2), 6, 76), 2.5f);
    // The guard crosses the lower part of the blade, so it has to follow it.
    i.Inked(i.Poly({{50 - s * 14, 64}, {50 - s * 36, 80}, {50 - s * 32, 86}, {50 - s * 10, 70}}),
            Paint::Solid(kGoldDark), 2.5f);
  }
}

void PaintTabArena(PixelCanvas& c, std::string_view) {
  Icon i(c);
  // A trophy cup.
  i.Inked(i.Poly({{24, 14}, {76, 14}, {72, 44}, {60, 58}, {40, 58}, {28, 44}}), i.Shaded(kGold, 14, 58));
  // Both handles are stroked in ink first and then in gold at the same radius but half the
  // thickness, which leaves an ink rim along the gold.
  c.StrokeCircle(i.P(22, 30), 11 * i.u, 5 * i.u, Paint::Solid(kInk));
  c.StrokeCircle(i.P(78, 30), 11 * i.u, 5 * i.u, Paint::Solid(kInk));
  c.StrokeCircle(i.P(22, 30), 11 * i.u, 2.5f * i.u, Paint::Solid(kGoldDark));
  c.StrokeCircle(i.P(78, 30), 11 * i.u, 2.5f * i.u, Paint::Solid(kGoldDark));
  i.Box(43, 58, 14, 16, 2, i.Shaded(kGoldDark, 58, 74), 2.5f);
  i.Box(28, 74, 44, 16, 4, i.Shaded(Color::Rgb(0x8F5A2A), 74, 90));
  // Ten points, alternating between the star's tips and its inner corners; the order around the
  // outline matters, as the polygon joins them in turn.
  i.Inked(i.Poly({{50, 22},
                   {54, 31},
                   {63, 31},
                   {56, 37},
                   {59, 46},
                   {50, 40},
                   {41, 46},
                   {44, 37},
                   {37, 31},
                   {46, 31}}),
          Paint::Solid(Color(255, 255, 255, 200)), 1.5f);
}

void PaintTabGlow(PixelCanvas& c, std::string_view) {
  // The glow works in shares of the canvas instead of the icon's design box, so it stretches with
  // the shape of the tab.
  const float w = float(c.Width()), h = float(c.Height());
  c.FillRoundRect(w * 0.06f, h * 0.04f, w * 0.88f, h * 0.92f, h * 0.16f,
                  Paint::Vertical(Color::Rgb(0xFFD86A, 120), Color::Rgb(0xC98A00, 60), 0, h));
  c.StrokeRoundRect(w * 0.06f, h * 0.04f, w * 0.88f, h * 0.92f, h * 0.16f, std::max(2.0f, h * 0.025f),
                    Paint::Solid(Color::Rgb(0xFFE9A8, 200)));
}

void PaintTabBar(PixelCanvas& c, std::string_view) {
  const float w = float(c.Width()), h = float(c.Height());
  c.FillRoundRect(0, 0, w, h, 0, Paint::Vertical(Color::Rgb(0x4A3022), Color::Rgb(0x24160E), 0, h));
  // The gold trim is 5% of the height but at least 2 pixels, so it survives on a low bar.
  c.FillRoundRect(0, 0, w, std::max(2.0f, h * 0.05f), 0, Paint::Solid(Color::Rgb(0xD9A441)));
}

// ---- home page pieces -------------------------------------------------------

void PaintArrow(PixelCanvas& c, std::string_view name) {
  Icon i(c);
  const bool right = name.find("right") != std::string_view::npos;
  // The points describe a left arrow, and a name containing "right" mirrors them: the tip at 18
  // moves to 82. Any other name gives the left arrow.
  auto x = [right](float v) { return right ? 100 - v : v; };
  i.Inked(
      i.Poly({{x(18), 50}, {x(60), 10}, {x(60), 32}, {x(84), 32}, {x(84), 68}, {x(60), 68}, {x(60), 90}}),
      i.Shaded(Color::Rgb(0xFFE9A8), 10, 90), 5);
}

void PaintEntry(PixelCanvas& c, std::string_view name) {
  Icon i(c);
  i.Disc(50, 50, 48, i.Shaded(Color::Rgb(0x3A4A78), 2, 98), 4);
  c.StrokeCircle(i.P(50, 50), 40 * i.u, 2.5f * i.u, Paint::Solid(Color::Rgb(0xD9A441)));
  // The disc and ring above are common to the entries, and the end of the name picks the symbol on
  // top. A name that matches none of the endings gets the scroll.
  if (name.ends_with("signin")) {
    i.Box(26, 30, 48, 44, 6, Paint::Solid(Color::Rgb(0xF6F1E4)));
    // The red header covers the top 14 of the page, so it must come after it; the two binding
    // rings then cross its upper edge at x = 38 and 62.
    i.Box(26, 30, 48, 14, 6, Paint::Solid(kRed), 3);
    for (int k = 0; k < 2; ++k)
      c.Line(i.P(38 + k * 24, 24), i.P(38 + k * 24, 36), 4 * i.u, Paint::Solid(kInk));
    // The tick is two lines that share the point (47, 66).
    c.Line(i.P(38, 58), i.P(47, 66), 4 * i.u, Paint::Solid(Color::Rgb(0x2FA35A)));
    c.Line(i.P(47, 66), i.P(63, 50), 4 * i.u, Paint::Solid(Color::Rgb(0x2FA35A)));
  } else if (name.ends_with("offline")) {
    // An hourglass of gold.
    i.Inked(i.Poly({{32, 26}, {68, 26}, {54, 50}, {68, 74}, {32, 74}, {46, 50}}),
            Paint::Solid(Color(220, 236, 255, 230)));
    // The sand lies in the lower bulb, and the two wooden bars painted next hide the flat ends of
    // the glass.
    i.Inked(i.Poly({{40, 64}, {60, 64}, {64, 72}, {36, 72}}), i.Shaded(kGold, 60, 72), 1.5f);
    i.Box(28, 22, 44, 6, 3, Paint::Solid(Color::Rgb(0x8F5A2A)), 2);
    i.Box(28, 72, 44, 6, 3, Paint::Solid(Color::Rgb(0x8F5A2A)), 2);
  } else if (name.ends_with("branch")) {
    // A signpost at a fork.
    c.Line(i.P(50, 80), i.P(50, 24), 6 * i.u, Paint::Solid(Color::Rgb(0x5E3A1C)));
    // The boards point in opposite directions at different heights, 28 to 44 and 50 to 66, and
    // cover the post painted before them.
    i.Inked(i.Poly({{50, 28}, {74, 28}, {82, 36}, {74, 44}, {50, 44}}),
            i.Shaded(Color::Rgb(0xE0B43C), 28, 44), 2.5f);
    i.Inked(i.Poly({{50, 50}, {26, 50}, {18, 58}, {26, 66}, {50, 66}}),
            i.Shaded(Color::Rgb(0xE0B43C), 50, 66), 2.5f);
  } else {
    // A story scroll.
    i.Box(24, 28, 52, 44, 4, Paint::Solid(Color::Rgb(0xF6E9C8)));
    // The rollers are taller than the sheet, 52 against 44, and hide its left and right edges.
    i.Box(18, 24, 12, 52, 6, i.Shaded(Color::Rgb(0x9A6232), 24, 76), 2.5f);
    i.Box(70, 24, 12, 52, 6, i.Shaded(Color::Rgb(0x9A6232), 24, 76), 2.5f);
    for (int k = 0; k < 3; ++k)
      c.Line(i.P(36, 40 + k * 10), i.P(64, 40 + k * 10), 3 * i.u, Paint::Solid(Color::Rgb(0x7A5A3A)));
  }
}

void PaintLevelDot(PixelCanvas& c, std::string_view name) {
  Icon i(c);
  // The ending "_hi" selects the gold dot with a pale inner ring; other names give the plain blue
  // one.
  const bool high = name.ends_with("_hi");
  i.Disc(50, 50, 46, high ? i.Shaded(kGold, 4, 96) : i.Shaded(Color::Rgb(0x5A6B9D), 4, 96), 5);
  if (high) c.StrokeCircle(i.P(50, 50), 37 * i.u, 3 * i.u, Paint::Solid(Color(255, 255, 255, 160)));
}

void PaintNodeCity(PixelCanvas& c, std::string_view) {
  Icon i(c);
  // The translucent shadow has to come before the wall so that it shows only around the foot.
  c.FillEllipse(i.P(50, 86), 44 * i.u, 10 * i.u, Paint::Solid(Color(20, 16, 30, 80)));
  i.Box(16, 48, 68, 38, 4, i.Shaded(Color::Rgb(0xD8CDB8), 48, 86));
  // A step of 19.3 puts the last battlement at 73.9 to 83.9, just inside the wall's right edge at
  // 84.
  for (int k = 0; k < 4; ++k) i.Box(16 + k * 19.3f, 40, 10, 10, 2, Paint::Solid(Color::Rgb(0xC8BBA2)), 2);
  i.Box(40, 62, 20, 24, 10, Paint::Solid(Color::Rgb(0x5E3A1C)), 2.5f);
  i.Inked(i.Poly({{26, 42}, {34, 22}, {66, 22}, {74, 42}}), i.Shaded(kRed, 22, 42));
  c.Line(i.P(50, 22), i.P(50, 6), 2.5f * i.u, Paint::Solid(kInk));
  i.Inked(i.Poly({{50, 6}, {64, 10}, {50, 14}}), Paint::Solid(kGold), 1.8f);
}

void PaintNodePlate(PixelCanvas& c, std::string_view) {
  const float w = float(c.Width()), h = float(c.Height());
  c.FillRoundRect(0, 0, w, h, h / 2, Paint::Solid(kInk));
  // The inset is 8% of the height on each side. The inner height is 0.84 h and its radius 0.42 h,
  // again half of it, so both shapes are pills with an even rim.
  c.FillRoundRect(h * 0.08f, h * 0.08f, w - h * 0.16f, h * 0.84f, h * 0.42f,
                  Paint::Vertical(Color::Rgb(0x8F5A2A), Color::Rgb(0x5E3A1C), 0, h));
}

void PaintNodeCurrent(PixelCanvas& c, std::string_view) {
  const float w = float(c.Width()), h = float(c.Height());
  // The centre lies below the middle of the canvas, and the glow's lower edge is at 0.62 h + 0.36
  // h = 0.98 h, just inside it.
  const Vec2 m{w / 2, h * 0.62f};
  c.FillEllipse(m, w * 0.5f, h * 0.36f,
                Paint::Radial(Color::Rgb(0xFFE27A, 200), Color::Rgb(0xFFB020, 0), m, w * 0.5f));
  c.Fill(
      [&](Vec2 p) {
        // The point is scaled so that the ellipse becomes the unit circle, where a length of 1
        // lies on the ring. The result below is negative within the band: with h = 100 it is 3 to
        // either side at the top and bottom, and wider at the sides when the canvas is square.
        const Vec2 q{(p.x - m.x) / (w * 0.42f), (p.y - m.y) / (h * 0.26f)};
        return std::fabs(q.Length() - 1.0f) * h * 0.26f - h * 0.03f;
      },
      Paint::Solid(Color::Rgb(0xFFF2B0, 230)), 0, 0, w, h);
}

void PaintNodeFight(PixelCanvas& c, std::string_view) {
  Icon i(c);
  i.Disc(50, 50, 46, i.Shaded(kRed, 4, 96), 4);
  // As in the military tab, the sign mirrors the blade about x = 50; here the swords have no
  // guards.
  for (int side = -1; side <= 1; side += 2) {
    const float s = float(side);
    i.Inked(i.Poly({{50 + s * 26, 20}, {50 + s * 32, 24}, {50 - s * 16, 72}, {50 - s * 22, 68}}),
            Paint::Solid(Color::Rgb(0xF2F4F8)), 2.5f);
  }
}

void PaintNodeBoss(PixelCanvas& c, std::string_view) {
  const float w = float(c.Width()), h = float(c.Height());
  // The middle of the lower edge is pulled up to 0.82 h, which cuts the swallowtail into the
  // banner.
  const std::vector<Vec2> banner{{0, 0}, {w, 0}, {w, h}, {w / 2, h * 0.82f}, {0, h}};
  c.FillPolygon(banner, Paint::Vertical(Color::Rgb(0xE0483C), Color::Rgb(0x8A1A12), 0, h));
  c.StrokePolygon(banner, std::max(2.0f, w * 0.05f), Paint::Solid(kInk));
  c.Line({w * 0.14f, h * 0.12f}, {w * 0.86f, h * 0.12f}, std::max(2.0f, w * 0.05f), Paint::Solid(kGold));
}

void PaintPortraitRing(PixelCanvas& c, std::string_view name) {
  const float s = float(std::min(c.Width(), c.Height()));
  const Vec2 m{c.Width() / 2.0f, c.Height() / 2.0f};
  // The "blank" name draws a head and shoulders on a disc and returns before the ring. Other names
  // get only the ring, with the middle left unpainted.
  if (name.ends_with("blank")) {
    c.FillCircle(m, s * 0.46f, Paint::Vertical(Color::Rgb(0x5A6B7D), Color::Rgb(0x2E3846), 0, s));
    c.FillCircle({m.x, m.y - s * 0.08f}, s * 0.16f, Paint::Solid(Color::Rgb(0xA8B4C2)));
    c.FillEllipse({m.x, m.y + s * 0.26f}, s * 0.26f, s * 0.16f, Paint::Solid(Color::Rgb(0xA8B4C2)));
    return;
  }
  c.StrokeCircle(m, s * 0.46f, s * 0.09f, Paint::Solid(kInk));
  // The gold stroke is narrower than the ink one at the same radius, so ink remains visible along
  // it.
  c.StrokeCircle(m, s * 0.46f, s * 0.05f, Paint::Solid(kGold));
}

void PaintChest(PixelCanvas& c, std::string_view name) {
  Icon i(c);
  const bool open = name.ends_with("open");
  const Color wood = Color::Rgb(0xB8742E);
  i.Box(14, 46, 72, 42, 6, i.Shaded(wood, 46, 88));
  // The body is common to both forms. The open one has a raised lid and a patch of gold at the
  // rim, the closed one a low lid with a lock across the seam at y = 46.
  if (open) {
    i.Inked(i.Poly({{14, 46}, {20, 14}, {80, 14}, {86, 46}}), i.Shaded(wood.Shade(0.8f), 14, 46));
    c.FillEllipse(i.P(50, 46), 30 * i.u, 8 * i.u, Paint::Solid(kGold.Shade(1.2f)));
  } else {
    i.Inked(i.Poly({{14, 46}, {18, 26}, {32, 18}, {68, 18}, {82, 26}, {86, 46}}),
            i.Shaded(wood.Shade(1.1f), 18, 46));
    i.Box(42, 40, 16, 18, 3, i.Shaded(kGold, 40, 58), 2.5f);
  }
  // The metal bands start at 48, below the seam, so they fit both the open and the closed chest.
  for (float x : {26.0f, 74.0f}) c.Line(i.P(x, 48), i.P(x, 86), 4 * i.u, Paint::Solid(kGoldDark));
}

void PaintNodeCleared(PixelCanvas& c, std::string_view) {
  Icon i(c);
  i.Disc(50, 50, 46, i.Shaded(Color::Rgb(0x39C066), 4, 96), 4);
  // The two strokes share the point (44, 68), which makes the corner of the tick.
  c.Line(i.P(28, 52), i.P(44, 68), 9 * i.u, Paint::Solid(engine::colors::White));
  c.Line(i.P(44, 68), i.P(74, 34), 9 * i.u, Paint::Solid(engine::colors::White));
}

void PaintRoadDot(PixelCanvas& c, std::string_view) {
  const float s = float(std::min(c.Width(), c.Height()));
  const Vec2 m{c.Width() / 2.0f, c.Height() / 2.0f};
  // The dark translucent disc is half as wide again as the light one, so the dot keeps a rim that
  // stands out from the map.
  c.FillCircle(m, s * 0.48f, Paint::Solid(Color(60, 36, 16, 170)));
  c.FillCircle(m, s * 0.32f, Paint::Solid(Color::Rgb(0xF6E2B0)));
}

}  // namespace

void HomeArt::Register() {
  // The flag makes later calls return at once, so the painters are registered once per run.
  static bool done = false;
  if (done) return;
  done = true;
  engine::SpritePainters& p = engine::SpritePainters::Default();
  // A pattern with a star sends a family of names to one painter, which receives the full name and
  // picks the variant from it. Painters for a single name ignore that argument.
  p.Register("chapter_bg_*", PaintChapterMap);
  p.Register("cloud_bank", PaintCloudBank);
  p.Register("tab_shop", PaintTabShop);
  p.Register("tab_hero", PaintTabHero);
  p.Register("tab_camp", PaintTabCamp);
  p.Register("tab_military", PaintTabMilitary);
  p.Register("tab_arena", PaintTabArena);
  p.Register("tab_glow", PaintTabGlow);
  p.Register("tab_bar", PaintTabBar);
  p.Register("arrow_*", PaintArrow);
  p.Register("entry_*", PaintEntry);
  // There is no underscore before the star, so that the plain "level_dot" can match as well as
  // "level_dot_hi".
  p.Register("level_dot*", PaintLevelDot);
  p.Register("node_city", PaintNodeCity);
  p.Register("node_plate", PaintNodePlate);
  p.Register("node_current", PaintNodeCurrent);
  p.Register("node_fight", PaintNodeFight);
  p.Register("node_boss", PaintNodeBoss);
  p.Register("node_portrait_*", PaintPortraitRing);
  p.Register("node_cleared", PaintNodeCleared);
  p.Register("chest_*", PaintChest);
  p.Register("road_dot", PaintRoadDot);
}

}  // namespace siege::shell
