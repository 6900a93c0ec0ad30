/*
 * Paints one fixed battle screen through the Canvas2D interface, in coordinates that assume a 1080
 * by 1920 portrait canvas. Nothing is cleared or sorted, so the order of calls is the depth order:
 * ground, lanes, buildings, arrows, then the bars, heroes and panel over them. Label and Building
 * keep the text style and the soldier badge alike across the scene. The PNG writer runs the same
 * painting through a headless renderer, so it needs no display.
 */
#include "engine/sdl/FrontEndDemo.h"

#include <string>

#include "engine/sdl/Renderer.h"

namespace siege::engine {

namespace {

TextStyle Label(float size, Color color = colors::White, TextAlign align = TextAlign::Center) {
  TextStyle s;
  s.fontSize = size;
  s.color = color;
  s.align = align;
  s.valign = TextVAlign::Middle;
  s.outline = Color::Rgb(0x2B2238);
  s.outlineWidth = 4;
  return s;
}

// The sprite is centred on at.x but sits high: it spans at.y - 120 to at.y + 70, and the badge
// starts 4 units below it. The badge is two pills, dark under coloured. Radius 22 is half its
// height of 44, which makes the ends full half circles; changing the height means changing the
// radius too.
void Building(Canvas2D& c, const char* sprite, Vec2 at, int soldiers, Color side) {
  c.DrawSprite(sprite, {at.x - 95, at.y - 120, 190, 190});
  RectF badge{at.x - 48, at.y + 74, 96, 44};
  c.FillRoundedRect(badge, 22, Color::Rgb(0x2B2238));
  c.FillRoundedRect(badge.Inset(4), 18, side);
  c.DrawText(std::to_string(soldiers), Label(34), badge);
}

}  // namespace

void DrawFrontEndDemo(Canvas2D& c) {
  c.DrawSprite("bg_battle", {0, 0, 1080, 1920});

  // Lanes first, so buildings sit on them.
  const Color lane = Color::Rgb(0xD9B77A), laneEdge = Color::Rgb(0xA8844E);
  Vec2 p1{230, 1230}, p2{540, 1080}, p3{850, 1230}, e1{230, 470}, e2{540, 620}, e3{850, 470}, n1{540, 850},
      y1{890, 850}, o1{190, 850};
  // Only the first entry spells out std::pair; it fixes the element type that the bare braces
  // after it are converted to.
  for (auto [a, b] : {std::pair{p1, p2},
                      {p2, p3},
                      {p2, n1},
                      {n1, e2},
                      {e1, e2},
                      {e2, e3},
                      {n1, y1},
                      {n1, o1},
                      {p1, o1},
                      {o1, e1},
                      {p3, y1},
                      {y1, e3}}) {
    // The wide dark line goes first, so the 24 wide lane leaves 5 units of edge showing on each
    // side. Where lanes meet, a later edge crosses an earlier lane, and the buildings are drawn
    // over those joints.
    c.DrawLine(a, b, laneEdge, 34);
    c.DrawLine(a, b, lane, 24);
  }
  Building(c, "E_H_2", e2, 32, Color::Rgb(0xE8453C));
  Building(c, "E_L_1", e1, 12, Color::Rgb(0xE8453C));
  Building(c, "E_T_3", e3, 18, Color::Rgb(0xE8453C));
  Building(c, "N_O_1", n1, 10, Color::Rgb(0x9AA3AD));
  Building(c, "Y_T_2", y1, 15, Color::Rgb(0xF4B829));
  Building(c, "N_E_1", o1, 0, Color::Rgb(0x9AA3AD));
  Building(c, "P_L_1", p1, 20, Color::Rgb(0x3A8DFF));
  Building(c, "P_H_2", p2, 46, Color::Rgb(0x3A8DFF));
  Building(c, "P_T_1", p3, 9, Color::Rgb(0x3A8DFF));
  DrawParams up;
  // Degrees, clockwise on screen. -62 points the sprite's right end up and to the right; 118 below
  // is exactly half a turn away, so the two arrows face opposite ways.
  up.rotation = -62;
  c.DrawSprite("P_B", {600, 940, 90, 22}, up);
  DrawParams down;
  down.rotation = 118;
  c.DrawSprite("E_B", {440, 720, 90, 22}, down);
  c.DrawSprite("Y_B", {720, 700, 90, 22});
  c.DrawSprite("N_B", {330, 1000, 90, 22});

  // Currency bar.
  c.DrawSprite("panel_dark", {20, 24, 1040, 120});
  struct Currency {
    const char* icon;
    const char* value;
    float x;
  };
  // The icon is 80 wide and the value starts at x + 94, leaving a gap of 14. The value box is 220
  // wide, so the first entry ends at 364, before the next icon at 390; a wider box would run into
  // it.
  for (const Currency& cur : {Currency{"icon_gold", "12.5K", 50}, Currency{"icon_diamond", "320", 390},
                              Currency{"icon_stamina", "28/30", 720}}) {
    c.DrawSprite(cur.icon, {cur.x, 44, 80, 80});
    c.DrawText(cur.value, Label(40, colors::White, TextAlign::Left), {cur.x + 94, 44, 220, 80});
  }
  c.DrawSprite("ribbon", {240, 160, 600, 110});
  c.DrawText("第三关 · 虎牢关", Label(46, Color::Rgb(0xFFF2C4)), {240, 172, 600, 86});
  c.DrawText("<color=#FFD700>01:58</color>", Label(40), {440, 272, 200, 56});

  // Heroes of the line-up.
  const char* heroes[] = {"hero_关羽", "hero_张飞", "hero_赵云", "hero_诸葛亮"};
  for (int i = 0; i < 4; ++i) {
    // Slots start at 70, 320, 570 and 820. The last one ends at 1010, which leaves the same margin
    // of 70 on both sides.
    RectF slot{70.0f + i * 250, 1370, 190, 190};
    // The suffix runs from 2 to 5 as i goes from 0 to 3. The backing is drawn first and the
    // full-size slot picture last, so that one lies over the hero's edges.
    c.DrawSprite(std::string("soldiers_icon_q") + std::to_string(i + 2), slot.Inset(8));
    c.DrawSprite(heroes[i], slot.Inset(14));
    c.DrawSprite(std::string("public_icon_kpkuang_q") + std::to_string(i + 2), slot);
  }
  DrawParams grey;
  grey.grey = true;
  c.DrawSprite("skill_火攻", {950, 1490, 80, 80}, grey);

  // Information panel with rich text and the main button.
  c.DrawSprite("panel", {40, 1580, 1000, 320});
  c.DrawText("<color=#FFD700>金币</color> <b>攻城</b>", Label(52), {40, 1600, 1000, 80});
  TextStyle body;
  body.fontSize = 34;
  body.color = Color::Rgb(0x5E3A1C);
  body.wrapWidth = 560;
  c.DrawText(
      "拖动我方建筑到目标，派出一半士兵。占领所有敌方建筑即可获胜，原价<color=#C8281F>1̶0̶0̶</color>现价50。",
      body, {80, 1690, 560, 180});
  c.DrawSprite("btn_yellow", {680, 1700, 320, 140});
  TextStyle button = Label(56);
  button.bold = true;
  button.outline = Color::Rgb(0x8A5200);
  // The text box is 14 units shorter than the button, so the caption's middle sits 7 units above
  // the button's.
  c.DrawText("出征", button, {680, 1700, 320, 126});
  c.DrawSprite("red_dot", {968, 1690, 40, 40});
}

// False covers only a failed save; CreateHeadless throws if the renderer cannot be made. No
// Present is needed, because SavePng flushes the drawing into the surface itself.
bool WriteFrontEndDemoPng(const std::filesystem::path& path, int width, int height) {
  auto renderer = Renderer::CreateHeadless(width, height);
  renderer->BeginFrame();
  DrawFrontEndDemo(*renderer);
  return renderer->SavePng(path);
}

}  // namespace siege::engine
