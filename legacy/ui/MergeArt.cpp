/*
 * Paints the merge board's pictures in code instead of loading them. Register ties three name
 * patterns to painter functions, which the sprite registry calls with a canvas and the sprite's
 * name. PaintSoldier reads the type from the end of that name, and this one number picks armour,
 * mount, headgear and weapon. Shapes are laid down from back to front, so the order of calls
 * decides what covers what.
 */
#include "legacy/ui/MergeArt.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/ArtBox.h"
#include "engine/PixelCanvas.h"
#include "engine/SpritePainters.h"

namespace siege::legacy::ui {

namespace {

using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::art::Box;
using engine::art::kInk;

// Light at y0, dark at y1, both in box units. Callers pass the shape's own top and bottom so that
// the whole gradient falls inside it.
Paint Shaded(const Box& b, Color base, float y0, float y1) {
  return Paint::Vertical(base.Shade(1.3f), base.Shade(0.75f), b.Y(y0), b.Y(y1));
}

// Armour colour by type: the four recruitable kinds in their own colours,
// the undead in bone and violet, the rest in iron.
Color ArmourOf(int type) {
  // Numbers without a case, such as 8, 10, 11 and 13, take the iron default, so an unknown type
  // still gets a picture.
  switch (type) {
    case 0: return Color::Rgb(0xA8895C);  // farmer's smock
    case 1: return Color::Rgb(0xC8413A);
    case 2: return Color::Rgb(0x3E9A4A);
    case 3: return Color::Rgb(0x3A6FD0);
    case 4: return Color::Rgb(0x8A4FD0);
    case 5: case 6: case 7: case 9: case 12: return Color::Rgb(0xD8D2C0);
    case 14: return Color::Rgb(0x6A2E7A);
    default: return Color::Rgb(0x7C8794);
  }
}

// The weapon each kind holds, drawn at the soldier's right.
void PaintWeapon(PixelCanvas& c, const Box& b, int type) {
  // Positions are fixed in box units and ignore the type's mount, so a rider's weapon stays at the
  // same height as a foot soldier's.
  const Paint wood = Paint::Solid(Color::Rgb(0x7A4A22)), steel = Paint::Solid(Color::Rgb(0xE4E8EE));
  switch (type) {
    case 2: case 6: case 9: {  // bow: an arc of short strokes and its string
      const engine::Vec2 centre = b.P(66, 50);
      engine::Vec2 prev{};
      // Thirteen points make twelve strokes from -1.1 to 1.1 radians. At i = 6 the angle is 0 and
      // the point lies 22 units to the right, so the bow bulges away from the body. The first
      // point has no predecessor and just seeds prev.
      for (int i = 0; i <= 12; ++i) {
        const float a = -1.1f + 2.2f * static_cast<float>(i) / 12;
        const engine::Vec2 p{centre.x + std::cos(a) * 22 * b.u, centre.y + std::sin(a) * 22 * b.u};
        if (i > 0) c.Line(prev, p, 3.5f * b.u, wood);
        prev = p;
      }
      // Uses the arc's two end angles, so the string meets the bow's tips; change them together
      // with the loop's range.
      c.Line({centre.x + std::cos(-1.1f) * 22 * b.u, centre.y + std::sin(-1.1f) * 22 * b.u},
             {centre.x + std::cos(1.1f) * 22 * b.u, centre.y + std::sin(1.1f) * 22 * b.u}, 1.2f * b.u,
             Paint::Solid(Color::Rgb(0xF5EBD0)));
      break;
    }
    case 4: case 7: case 12: case 14:  // staff with an orb
      c.Line(b.P(78, 90), b.P(78, 26), 4 * b.u, wood);
      c.FillCircle(b.P(78, 22), 8 * b.u, Paint::Radial(Color::Rgb(0xFFFFFF), Color::Rgb(0x56C8FF), b.P(76, 20), 9 * b.u));
      break;
    // Type 10 gets the lance on foot, since PaintSoldier draws a horse for 3 and 11 alone.
    case 3: case 10: case 11:  // lance
      c.Line(b.P(82, 92), b.P(82, 12), 4 * b.u, wood);
      engine::art::OutlinedPoly(c, b.Poly({{82, 2}, {88, 16}, {76, 16}}), steel, 1.5f * b.u);
      break;
    case 0:  // pitchfork
      c.Line(b.P(80, 92), b.P(80, 24), 3.5f * b.u, wood);
      for (float x : {74.0f, 80.0f, 86.0f}) c.Line(b.P(x, 26), b.P(x, 12), 2.5f * b.u, steel);
      c.Line(b.P(74, 26), b.P(86, 26), 2.5f * b.u, steel);
      break;
    // Types 1, 5, 8 and 13 end up here, along with unknown numbers.
    default:  // sword
      engine::art::OutlinedPoly(c, b.Poly({{77, 70}, {83, 70}, {83, 24}, {80, 16}, {77, 24}}), steel, 1.5f * b.u);
      c.Line(b.P(72, 70), b.P(88, 70), 4 * b.u, Paint::Solid(Color::Rgb(0xD9A441)));
      break;
  }
}

// A small soldier standing on a shadow: helmet, face, armour and weapon;
// the cavalry rides a horse.
void PaintSoldier(PixelCanvas& c, std::string_view name) {
  Box b(c);
  // "merge_soldier_3" yields 3, the mounted lancer.
  const int type = engine::art::TrailingNumber(name, 1);
  const Color armour = ArmourOf(type);
  // The same five types share the bone colour in ArmourOf; keep the two lists in step or a skull
  // ends up in living armour.
  const bool undead = type == 5 || type == 6 || type == 7 || type == 9 || type == 12;
  c.FillEllipse(b.P(50, 93), 30 * b.u, 5 * b.u, Paint::Solid(Color(0, 0, 0, 80)));
  // Painted before the body so the rider covers the horse's back.
  if (type == 3 || type == 11) {  // horse
    engine::art::OutlinedRoundRect(c, b, 16, 60, 62, 22, 10, Shaded(b, Color::Rgb(0x8A5A32), 60, 82), 2.5f);
    engine::art::OutlinedRoundRect(c, b, 8, 48, 16, 22, 6, Shaded(b, Color::Rgb(0x8A5A32), 48, 70), 2.5f);
    for (float x : {22.0f, 34.0f, 58.0f, 70.0f})
      engine::art::OutlinedRoundRect(c, b, x, 78, 6, 14, 2, Paint::Solid(Color::Rgb(0x5E3A1C)), 1.5f);
  }
  // Lifts a rider by 14 units: the body then spans 30 to 64 instead of 44 to 78 and overlaps the
  // horse, whose back starts at 60. The legs are left out for riders.
  const float top = type == 3 || type == 11 ? -14 : 0;
  // Body and legs.
  if (!(type == 3 || type == 11)) {
    engine::art::OutlinedRoundRect(c, b, 36, 74, 10, 18, 3, Paint::Solid(Color::Rgb(0x3B2A1E)), 2);
    engine::art::OutlinedRoundRect(c, b, 54, 74, 10, 18, 3, Paint::Solid(Color::Rgb(0x3B2A1E)), 2);
  }
  engine::art::OutlinedRoundRect(c, b, 30, 44 + top, 40, 34, 10, Shaded(b, armour, 44 + top, 78 + top), 2.5f);
  engine::art::OutlinedRoundRect(c, b, 44, 48 + top, 12, 26, 3, Paint::Solid(armour.Shade(1.35f)), 0);
  // Head.
  const Color skin = undead ? Color::Rgb(0xEFEBDD) : Color::Rgb(0xF6C89A);
  // The ink disc is 2 units wider than the skin disc on top of it, which makes the outline.
  c.FillCircle(b.P(50, 32 + top), 14 * b.u, Paint::Solid(kInk));
  c.FillCircle(b.P(50, 32 + top), 12 * b.u, Paint::Solid(skin));
  c.FillCircle(b.P(45, 33 + top), 2 * b.u, Paint::Solid(undead ? Color::Rgb(0x7A2EA0) : kInk));
  c.FillCircle(b.P(55, 33 + top), 2 * b.u, Paint::Solid(undead ? Color::Rgb(0x7A2EA0) : kInk));
  // Helmet or hat.
  if (type == 4 || type == 14) {
    engine::art::OutlinedPoly(c, b.Poly({{32, 26 + top}, {50, -2 + top}, {68, 26 + top}}), Shaded(b, armour, top, 26 + top),
                              2.5f * b.u);
  } else if (type == 0) {
    c.FillEllipse(b.P(50, 22 + top), 20 * b.u, 5 * b.u, Paint::Solid(Color::Rgb(0xE0C070)));
  } else {
    engine::art::OutlinedRoundRect(c, b, 36, 16 + top, 28, 12, 6, Shaded(b, Color::Rgb(0xB9C2CC), 16 + top, 28 + top), 2);
    c.FillCircle(b.P(50, 14 + top), 3 * b.u, Paint::Solid(armour));
  }
  // Comes last so that the weapon lies in front of body and helmet.
  PaintWeapon(c, b, type);
}

// A sunken wooden tile of the board.
void PaintCell(PixelCanvas& c, std::string_view) {
  // Measures are shares of the canvas, so the tile fits any size or shape; the corner follows the
  // shorter side to stay round on oblong cells.
  const float w = float(c.Width()), h = float(c.Height()), r = std::min(w, h) * 0.12f;
  c.FillRoundRect(0, 0, w, h, r, Paint::Solid(Color(43, 34, 56, 200)));
  c.FillRoundRect(w * 0.03f, h * 0.04f, w * 0.94f, h * 0.92f, r * 0.8f,
                  Paint::Vertical(Color::Rgb(0x6B8A3A), Color::Rgb(0x4E6B2A), 0, h));
  // The line never gets thinner than one pixel: an 80 pixel tile would give 0.8 and is raised to
  // 1.
  c.StrokeRoundRect(w * 0.06f, h * 0.08f, w * 0.88f, h * 0.84f, r * 0.6f, std::max(1.0f, w * 0.01f),
                    Paint::Solid(Color(255, 255, 255, 50)));
}

// A soft green ring: this unit would merge with the one being dragged.
void PaintGlow(PixelCanvas& c, std::string_view) {
  const float w = float(c.Width()), h = float(c.Height()), r = std::min(w, h) * 0.14f;
  // Alpha 90 lets what lies beneath show through, while the border is opaque. That border is at
  // least 3 pixels, the floor applying to widths under 120.
  c.FillRoundRect(0, 0, w, h, r, Paint::Solid(Color(90, 255, 120, 90)));
  c.StrokeRoundRect(w * 0.02f, h * 0.02f, w * 0.96f, h * 0.96f, r, std::max(3.0f, w * 0.025f),
                    Paint::Solid(Color::Rgb(0x6CFF8A)));
}

}  // namespace

void MergeArt::Register() {
  // The flag makes repeated calls harmless, which matters because the scene builder calls this on
  // every build.
  static bool done = false;
  if (done) return;
  done = true;
  engine::SpritePainters& p = engine::SpritePainters::Default();
  p.Register("merge_soldier_*", PaintSoldier);
  p.Register("merge_cell", PaintCell);
  p.Register("merge_glow", PaintGlow);
}

}  // namespace siege::legacy::ui
