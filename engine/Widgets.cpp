// Drawing of the basic widgets (Graphic, Image, Text).
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace siege::engine {

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }

// Adds a RectTransform when the object lacks one; an existing one is kept.
void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
}

void Image::Draw(Canvas2D& canvas, const WidgetGeometry& g) {
  DrawParams p = g.params;
  p.tint = color;
  p.alpha *= g.alpha;
  p.grey = grey;
  float f = std::clamp(fillAmount, 0.0f, 1.0f);
  // The source is in fractions of the whole image. With f = 0.25, origin 0 keeps the left quarter
  // and any other origin keeps {0.75, 0, 0.25, 1}, the right one.
  if (fillMethod == FillMethod::Horizontal)
    p.source = fillOrigin == 0 ? RectF{0, 0, f, 1} : RectF{1 - f, 0, f, 1};
  // Here origin 0 keeps the bottom part, since y grows downwards: f = 0.25 gives {0, 0.75, 1,
  // 0.25}.
  if (fillMethod == FillMethod::Vertical)
    p.source = fillOrigin == 0 ? RectF{0, 1 - f, 1, f} : RectF{0, 0, 1, f};
  // FillMethod::None ignores the amount, so such an image is drawn even at 0.
  if (f <= 0 && fillMethod != FillMethod::None) return;
  bool plain = sprite.empty();
  // The direct fills take no rotation, scale or source, so a plain colour uses them only when all
  // three are neutral. Otherwise it is drawn as a tinted "white" sprite.
  if (plain && p.rotation == 0 && p.scale == Vec2{1, 1} && p.source == RectF{0, 0, 1, 1}) {
    Color c = color.WithAlpha(g.alpha);
    if (cornerRadius > 0) {
      canvas.FillRoundedRect(g.rect, cornerRadius, c);
    } else {
      canvas.FillRect(g.rect, c);
    }
    return;
  }
  canvas.DrawSprite(plain ? "white" : sprite, g.rect, p);
  if (fillMethod == FillMethod::Radial360 && f < 1) {
    // The unfilled part as a dark sweep, clockwise from 12 o'clock (cooldowns).
    Vec2 c = g.rect.Center();
    // Long enough to pass the corners: in a square they lie about 0.707 sides from the centre. The
    // clip below cuts off the excess.
    float r = std::max(g.rect.w, g.rect.h) * 0.75f;
    std::vector<Vec2> pie{c};
    // At f = 0.75 the sweep runs from pi, 9 o'clock, up to 12 o'clock. Its 1.57 radians give
    // int(7.85) = 7 slices, and even a thin sweep gets 2.
    float start = -1.5707963f + f * 6.2831853f, end = -1.5707963f + 6.2831853f;
    int steps = std::max(2, int((end - start) / 0.2f));
    for (int i = 0; i <= steps; ++i) {
      float a = start + (end - start) * i / steps;
      pie.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    canvas.PushClip(g.rect);
    // Fans of a concave sweep are drawn as slices so each stays convex.
    for (size_t i = 1; i + 1 < pie.size(); ++i)
      canvas.FillPolygon({c, pie[i], pie[i + 1]}, Color(0, 0, 0, uint8_t(150 * g.alpha)));
    canvas.PopClip();
  }
}

TextStyle Text::Style(float wrapWidth) const {
  TextStyle s;
  s.fontSize = fontSize;
  s.color = color;
  s.bold = bold;
  // The alignment values run row by row, three to a row: 5 gives column 2 and row 1, so right and
  // middle.
  int col = int(alignment) % 3, row = int(alignment) / 3;
  s.align = col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right;
  s.valign = row == 0 ? TextVAlign::Top : row == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
  // A width of 0 stands for no wrapping.
  s.wrapWidth = wrap ? wrapWidth : 0;
  s.lineSpacing = lineSpacing;
  s.outline = outline;
  s.outlineWidth = outlineWidth;
  s.shadow = shadow;
  s.shadowOffset = shadowOffset;
  s.markup = richText;
  return s;
}

void Text::Draw(Canvas2D& canvas, const WidgetGeometry& g) {
  if (text.empty()) return;
  TextStyle s = Style(g.rect.w);
  // Replaces the colour set by Style, so that the text fades with its canvas groups.
  s.color = color.WithAlpha(g.alpha);
  canvas.DrawText(text, s, g.rect, g.params);
}

}  // namespace siege::engine
