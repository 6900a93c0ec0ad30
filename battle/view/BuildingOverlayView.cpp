/*
 * Paints a building's effects, picture, drag arrow, status panel and floating tips from state that
 * other objects hold; it keeps none of its own. BattleView passes the building's screen centre,
 * its picture size in pixels and the pixels per world unit, and the shapes are scaled from these.
 * Animated parts are computed from the game time passed as now, so drawing the same moment twice
 * gives the same image. Within each method, later calls paint over earlier ones.
 */
#include "battle/view/BuildingOverlayView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/BuildModeMgr.h"
#include "battle/view/BuildTips.h"
#include "battle/view/UIBuildTipsMgr.h"
#include "battle/buildings/UIExpeditionInfoTips.h"
#include "battle/view/BattleView.h"
#include "battle/view/ViewStyle.h"
#include "core/QualityColors.h"
#include "engine/Camera.h"

namespace siege::battle {

using engine::Canvas2D;
using engine::Color;
using engine::RectF;
using engine::TextAlign;
using engine::TextStyle;
using engine::TextVAlign;
using engine::Vec2;

namespace {

using view::kGold;
using view::kInk;
using view::Label;

// Clamped first so the product fits a byte; the cast then cuts off the fraction, turning 0.5 into
// 127.
uint8_t Alpha(double fraction) { return static_cast<uint8_t>(std::clamp(fraction, 0.0, 1.0) * 255); }

// A one-shot burst: a ring that widens and fades over its life.
void Burst(Canvas2D& canvas, Vec2 c, float radius, Color color, double age, double life) {
  // A negative age or one past the life draws nothing, so callers need not check whether the
  // effect is running.
  if (age < 0 || age >= life) return;
  // The ring grows from 0.6 to 1.4 times radius; halfway through it is exactly radius wide from
  // the centre, at alpha 127.
  const double t = age / life;
  canvas.DrawRing(c, radius * static_cast<float>(0.6 + 0.8 * t), radius * 0.12f,
                  color.WithAlpha(Alpha(1 - t)));
}

}  // namespace

// Layers go glows, range rings, picture, scaffolding, state rings, bursts. Moving a block changes
// what it covers: the glows, for one, must stay ahead of the picture to shine from behind it.
void BuildingOverlayView::DrawPicture(Canvas2D& canvas, Vec2 c, float size, float ppu, const BuildBaseMgr& b,
                                      const BuildModeMgr& mode, double now) {
  const float r = size * 0.5f;
  // Lasting effect objects behind the picture.
  struct Glow {
    bool on;
    Color color;
  };
  // The glows share one radius and are translucent, so several at once blend, with the last entry
  // on top.
  const Glow glows[] = {
      {mode.m_BlessingEffect, Color::Rgb(0xFFE566, 120)},
      {mode.小乔, Color::Rgb(0xFF8FC8, 110)},
      {mode.m_AddSoldierEffect, Color::Rgb(0x6BFF8A, 110)},
      {mode.m_FirePsObj || mode.周瑜, Color::Rgb(0xFF7A1A, 120)},
      {mode.曹操, Color::Rgb(0x8A3CC8, 120)},
  };
  for (const Glow& g : glows)
    if (g.on) canvas.FillCircle(c, r * 0.85f, g.color);

  // Range rings asked for by targeting: blue for the player, red for others.
  const auto ringColor = [](const std::string& sprite) {
    return sprite == BuildModeMgr::m_AttackSprite_P ? Color::Rgb(0x2F7BE0, 150) : Color::Rgb(0xD8402F, 150);
  };
  // The big ring's scale is the reach times attackScale; drawn as large as the tower's reach ring.
  if (mode.bigRangeActive && mode.attackScale > 0)
    canvas.DrawRing(c, mode.bigRangeScale / mode.attackScale * 17 * ppu, 0.5f * ppu,
                    ringColor(mode.bigRangeSprite));
  // This ring has a fixed size; just its colour follows the sprite.
  if (mode.smallRangeActive) canvas.DrawRing(c, r * 1.2f, 0.4f * ppu, ringColor(mode.smallRangeSprite));

  if (mode.iconActive) {
    // The icon's resting scale, which differs for occupy points. Dividing by it leaves the
    // animation's part alone: a scale of 2.4 over a rest of 2 draws a 200 pixel picture 240 wide.
    const engine::Vec3 rest = mode.m_kind == BuildKind::OccupyPoint
                                  ? mode.m_IconScale * BuildModeMgr::kOccupyPointScale
                                  : mode.m_IconScale;
    // An axis whose rest scale is zero counts as unscaled, which avoids the division.
    const float sx = rest.x != 0 ? mode.iconScale.x / rest.x : 1.f;
    const float sy = rest.y != 0 ? mode.iconScale.y / rest.y : 1.f;
    const float w = size * sx, h = size * sy;
    // Local height to pixels: a drop from -10 starts one picture below.
    const float drop = (mode.icon_PosY - mode.iconLocalY) * 0.1f * size;
    // The clip window ignores both scale and drop, so a masked picture slides into view inside a
    // fixed square.
    const RectF rest_rect{c.x - size / 2, c.y - size / 2, size, size};
    engine::DrawParams params;
    if (b.attackLook) params.tint = Color::Rgb(0xFF9A9A);
    // Set after the attack tint, so ice wins when both apply.
    if (mode.frozenTint) params.tint = Color::Rgb(0x9FD8FF);
    if (mode.maskActive) canvas.PushClip(rest_rect);
    canvas.DrawSprite(mode.spriteName, {c.x - w / 2, c.y - h / 2 + drop, w, h}, params);
    // Needs the same condition as the push, or the clip would stay on for later drawing.
    if (mode.maskActive) canvas.PopClip();
  }

  // Scaffolding while upgrading.
  if (mode.m_BuildingObj) {
    // Three uprights, two diagonals and a crossbar, drawn over the picture.
    const Color wood = Color::Rgb(0x8A5A2B, 230);
    const float x0 = c.x - r * 0.7f, x1 = c.x + r * 0.7f, y0 = c.y - r * 0.6f, y1 = c.y + r * 0.5f;
    for (float x : {x0, c.x, x1}) canvas.DrawLine({x, y0}, {x, y1}, wood, 0.35f * ppu);
    canvas.DrawLine({x0, y0}, {x1, y1}, wood, 0.3f * ppu);
    canvas.DrawLine({x1, y0}, {x0, y1}, wood, 0.3f * ppu);
    canvas.DrawLine({x0, (y0 + y1) / 2}, {x1, (y0 + y1) / 2}, wood, 0.3f * ppu);
  }
  if (mode.m_AttackObj) canvas.DrawRing(c, r * 0.75f, 0.3f * ppu, Color::Rgb(0xFF3B2F, 160));
  if (mode.诸葛亮) canvas.DrawRing(c, r * 0.95f, 0.5f * ppu, Color::Rgb(0x7FE8FF, 200));
  if (mode.m_RaidEffect) canvas.DrawRing(c, r * 0.9f, 0.4f * ppu, Color::Rgb(0xC0C0C0, 200));
  if (mode.m_BigSwordEffect)
    canvas.DrawLine({c.x, c.y - r}, {c.x, c.y + r * 0.3f}, Color::Rgb(0xE0E6F0), 0.6f * ppu);

  // Hero rarity effects shown for a moment.
  const std::pair<bool, int> rarities[] = {
      {mode.武将特效稀有, 1}, {mode.武将特效传说, 2}, {mode.武将特效史诗, 3}};
  // The palette index is one above the number listed here, so 1 takes colour 2. The rings share a
  // radius, and with several on the later one covers the earlier.
  for (auto [on, rare] : rarities)
    if (on)
      canvas.DrawRing(c, r * 1.05f, 0.6f * ppu,
                      core::QualityColors::GetColor(rare + 1).WithAlpha(Alpha(0.8)));

  // Bursts of the particle systems.
  Burst(canvas, c, r, BattleView::SideColor(b.m_Type), mode.buildIconChangePs.Age(now), 0.6);
  Burst(canvas, c, r, kGold, mode.m_UpGradePs.Age(now), 0.8);
  // The last argument is the life in seconds. At an age of 0.65 this burst is halfway, and past
  // 1.3 it is no longer drawn.
  Burst(canvas, c, r, Color::Rgb(0x9A8A7A), mode.m_FallStonePs.Age(now), 1.3);
  Burst(canvas, c, r, Color::Rgb(0xC0C0C0), mode.m_RaidPs.Age(now), 0.8);
  Burst(canvas, c, r, Color::Rgb(0xE0E6F0), mode.m_BigSwordPs.Age(now), 0.8);
  Burst(canvas, c, r, Color::Rgb(0x3CC86A), mode.关羽.Age(now), 0.8);
  Burst(canvas, c, r, Color::Rgb(0xFF3B2F), mode.吕布.Age(now), 0.8);
  Burst(canvas, c, r, Color::Rgb(0xB03030), mode.残暴充能.Age(now), 0.8);
}

void BuildingOverlayView::DrawArrow(Canvas2D& canvas, const engine::Camera& camera,
                                    const BuildModeMgr& mode) {
  const auto& points = mode.m_ArrowMgr.linePoints;
  // A line needs two points; a collapsed arrow is left out whatever points it still has.
  if (mode.m_ArrowMgr.IsCollapsed() || points.size() < 2) return;
  const float ppu = camera.PixelsPerUnit();
  std::vector<Vec2> screen;
  screen.reserve(points.size());
  // Projected once up front, because an inner point is used by two segments.
  for (const auto& p : points) screen.push_back(camera.WorldToScreen(p));
  for (size_t i = 1; i < screen.size(); ++i) {
    // A wide translucent blue stroke under a narrow white one gives the line a soft edge.
    canvas.DrawLine(screen[i - 1], screen[i], Color::Rgb(0x6FD3FF, 110), 1.1f * ppu);
    canvas.DrawLine(screen[i - 1], screen[i], Color::Rgb(0xFFFFFF, 235), 0.4f * ppu);
  }
  // The head sits on the finger's end.
  const Vec2 tip = camera.WorldToScreen(mode.m_ArrowMgr.start);
  const Vec2 from = camera.WorldToScreen(mode.m_ArrowMgr.target);
  // The direction runs from the arrow's target towards its start, where the head goes.
  const float dx = tip.x - from.x, dy = tip.y - from.y, len = std::hypot(dx, dy);
  // The line is already drawn; a very short arrow just goes without a head, which also prevents
  // dividing by zero.
  if (len < 8) return;
  const float ux = dx / len, uy = dy / len;
  // Pointing straight up at (100, 100) with 10 pixels per unit, the back corners are (113, 122)
  // and (87, 122).
  const Vec2 l{tip.x - ux * 2.2f * ppu - uy * 1.3f * ppu, tip.y - uy * 2.2f * ppu + ux * 1.3f * ppu};
  const Vec2 rgt{tip.x - ux * 2.2f * ppu + uy * 1.3f * ppu, tip.y - uy * 2.2f * ppu - ux * 1.3f * ppu};
  canvas.FillPolygon({tip, l, rgt}, Color::Rgb(0xFFFFFF, 235));
}

// Draws what the panel's flags switch on around the building. The strength plate is the anchor:
// bar, badge, upgrade mark and buff marks are placed from its rect, so changing it moves them too.
void BuildingOverlayView::DrawPanel(Canvas2D& canvas, Vec2 c, float size, float ppu, const BuildBaseMgr& b,
                                    UIExpeditionInfoTips& panel, double now) {
  const Color side = BattleView::SideColor(b.m_Type);
  // Skill-drop mark: a ring that pulses from the moment it was shown.
  if (panel.image_CanUseSkill) {
    // The remainder repeats the pulse each second, and a start time still ahead of now counts as
    // zero. The radius swings between 0.47 and 0.63 of size.
    const double t = std::fmod(std::max(0.0, now - panel.canUseSkillAnimationStart), 1.0);
    canvas.DrawRing(c, size * static_cast<float>(0.55 + 0.08 * std::sin(2 * std::numbers::pi * t)),
                    0.6f * ppu, Color::Rgb(0x4CFF6A, 220));
  }
  // Occupation clock around a marked building.
  if (panel.m_FinalityObj) {
    const float radius = size * 0.66f;
    canvas.DrawRing(c, radius, 0.7f * ppu, Color::Rgb(0x1A1A1A, 160));
    if (panel.m_FillObj && panel.m_FinalityFill > 0) {
      // The arc is made of short chords, more of them as it grows: 24 at half full, 48 when full,
      // and never fewer than 2.
      const int steps = std::max(2, static_cast<int>(48 * std::clamp(panel.m_FinalityFill, 0.f, 1.f)));
      Vec2 prev{c.x, c.y - radius};
      for (int i = 1; i <= steps; ++i) {
        // Angles start at the top and run clockwise, since canvas y points down: at a fill of 0.25
        // the last point is directly right of the centre.
        const double a = 2 * std::numbers::pi * panel.m_FinalityFill * i / steps;
        Vec2 next{c.x + radius * static_cast<float>(std::sin(a)),
                  c.y - radius * static_cast<float>(std::cos(a))};
        canvas.DrawLine(prev, next, panel.outline, 0.7f * ppu);
        prev = next;
      }
    }
    if (panel.finalityIconObj)
      canvas.DrawSprite("icon_flag", {c.x - 1.4f * ppu, c.y - size * 0.78f, 2.8f * ppu, 2.8f * ppu});
    if (!panel.m_MissionClock.empty())
      canvas.DrawText(panel.m_MissionClock, Label(2.0f * ppu, kGold),
                      {c.x - size / 2, c.y - size * 0.95f, size, 2.4f * ppu});
  }

  // Strength plate with its bar under the building.
  const float plateW = 5.2f * ppu, plateH = 2.2f * ppu;
  const RectF plate{c.x - plateW / 2, c.y + size * 0.38f, plateW, plateH};
  canvas.FillRoundedRect(plate, plateH / 2, side.WithAlpha(static_cast<uint8_t>(230)));
  canvas.DrawText(panel.m_SoldierNumText, Label(plateH * 0.8f), plate);
  // Starts a little under the plate and is inset at both ends to suit the plate's rounded corners.
  const RectF bar{plate.x + plateH * 0.3f, plate.y + plateH + 0.15f * ppu, plateW - plateH * 0.6f,
                  0.45f * ppu};
  canvas.FillRoundedRect(bar, bar.h / 2, Color::Rgb(0x1A1A1A, 190));
  // Clamped so the coloured part cannot run past its track.
  canvas.FillRoundedRect({bar.x, bar.y, bar.w * std::clamp(panel.进度前景Fill, 0.f, 1.f), bar.h}, bar.h / 2,
                         side.WithAlpha(static_cast<uint8_t>(255)));

  // Level badge on the plate's left, the upgrade-ready mark on its right.
  const float badge = 2.4f * ppu;
  // A fifth of the badge overlaps the plate's left end, and half the height difference centres it
  // vertically.
  const RectF level{plate.x - badge * 0.8f, plate.y - (badge - plateH) / 2, badge, badge};
  canvas.FillCircle(level.Center(), badge / 2, kInk.WithAlpha(static_cast<uint8_t>(220)));
  // At the highest level a star takes the number's place.
  if (panel.最大等级Active)
    canvas.DrawSprite("icon_star", level);
  else if (panel.m_LevelActive)
    canvas.DrawText(panel.m_Level, Label(badge * 0.7f, kGold), level);
  if (panel.m_CanUpGrade) {
    const float ax = plate.x + plateW + 0.9f * ppu, ay = plate.y + plateH / 2;
    // The mark bobs 0.3 units up and down, roughly once a second.
    const float bob = 0.3f * ppu * static_cast<float>(std::sin(now * 6));
    canvas.FillPolygon(
        {{ax, ay - 1.1f * ppu + bob}, {ax - 0.9f * ppu, ay + bob}, {ax + 0.9f * ppu, ay + bob}},
        Color::Rgb(0x5FE36B));
    canvas.FillRect({ax - 0.35f * ppu, ay + bob, 0.7f * ppu, 0.8f * ppu}, Color::Rgb(0x5FE36B));
  }

  // Buff marks under the plate: the shield left, then the extra capacity.
  if (panel.m_ShieldObj || panel.m_ScalingObj) {
    const float w = 4.4f * ppu, h = 2.0f * ppu, gap = 0.4f * ppu;
    const int marks = (panel.m_ShieldObj ? 1 : 0) + (panel.m_ScalingObj ? 1 : 0);
    // Centres the row on the marks present: at 10 pixels per unit, two marks with their gap are 92
    // wide and start 46 left of centre, while one starts 22 left.
    float x = c.x - (w * static_cast<float>(marks) + gap * static_cast<float>(marks - 1)) / 2;
    const float y = bar.y + bar.h + 0.3f * ppu;
    auto mark = [&](const std::string& text, Color fill) {
      const RectF r{x, y, w, h};
      canvas.FillRoundedRect({r.x - 2, r.y - 2, r.w + 4, r.h + 4}, h / 2 + 2, kInk);
      canvas.FillRoundedRect(r, h / 2, fill);
      canvas.DrawText(text, Label(h * 0.8f), r);
      // x is captured by reference, so this step places the next mark beside the last; the order
      // of the calls below is the order on screen.
      x += w + gap;
    };
    if (panel.m_ShieldObj) mark(panel.m_ShieldText, Color::Rgb(0x49A6FF));
    if (panel.m_ScalingObj) mark(panel.m_ScalingText, Color::Rgb(0x3CC35A));
  }

  // Garrisoned heroes above the building: round icons, health bars, total.
  if (panel.m_HeroIconObj) {
    const float icon = 2.6f * ppu;
    int shown = 0;
    // Counted beforehand so the row is centred on the occupied slots alone.
    for (const auto& slot : panel.heroSlots) shown += slot.parentActive ? 1 : 0;
    float x = c.x - icon * static_cast<float>(shown) / 2;
    const float y = c.y - size * 0.5f - icon * 1.5f;
    for (int i = 0; i < UIExpeditionInfoTips::kHeroSlots; ++i) {
      const auto& slot = panel.heroSlots[static_cast<size_t>(i)];
      // Skipped without advancing x, so an empty slot leaves no gap. The sprite is still looked up
      // by slot index, not by place in the row.
      if (!slot.parentActive) continue;
      canvas.FillCircle({x + icon / 2, y + icon / 2}, icon / 2, kInk);
      canvas.DrawSprite(panel.SlotSprite(i),
                        {x + icon * 0.08f, y + icon * 0.08f, icon * 0.84f, icon * 0.84f});
      const RectF hp{x + icon * 0.1f, y + icon + 0.1f * ppu, icon * 0.8f, 0.35f * ppu};
      canvas.FillRect(hp, Color::Rgb(0x1A1A1A, 200));
      canvas.FillRect({hp.x, hp.y, hp.w * std::clamp(slot.bloodFill, 0.f, 1.f), hp.h}, Color::Rgb(0xE04040));
      x += icon;
    }
    // Points down from the icon row towards the building.
    if (panel.m_HeroIconObjArrow)
      canvas.FillPolygon({{c.x - 0.6f * ppu, y + icon + 0.5f * ppu},
                          {c.x + 0.6f * ppu, y + icon + 0.5f * ppu},
                          {c.x, y + icon + 1.2f * ppu}},
                         kGold);
    if (panel.text_HeroAllFightCapabilityActive)
      canvas.DrawText(panel.text_HeroAllFightCapability, Label(1.8f * ppu, Color::Rgb(0xFF8A8A)),
                      {c.x - size / 2, y - 2.0f * ppu, size, 2.0f * ppu});
  }
}

void BuildingOverlayView::DrawTips(Canvas2D& canvas, const UIBuildTipsMgr& tips, double now) {
  for (const auto& live : tips.Live()) {
    const BuildTips& tip = *live.tip;
    // A tip placed out of view is still in the live list but has no valid screen position.
    if (!tip.shown || tip.text.empty()) continue;
    const double age = (now - tip.startedAt) / BuildTips::kSeconds;
    engine::DrawParams fade;
    // Fully opaque for the first 0.3 of its life, 0.8 at half, and still 0.3 at the end.
    fade.alpha = static_cast<float>(std::clamp(1.3 - age, 0.0, 1.0));
    const bool hurt = live.kind == UIBuildTipsMgr::TipKind::Hurt;
    const TextStyle style = Label(hurt ? 40.f : 46.f, hurt ? Color::Rgb(0xFF5A4A) : engine::colors::White);
    // The rise is subtracted because localPosition counts upwards and canvas y downwards. The
    // screen position was fixed when the tip was placed, so it does not follow later camera moves.
    const Vec2 at{tip.screenPos.x, tip.screenPos.y - 40 - tip.localPosition.y};
    canvas.DrawText(tip.text, style, {at.x - 300, at.y - 30, 600, 60}, fade);
  }
}

}  // namespace siege::battle
