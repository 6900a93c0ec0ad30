/*
 * Paints the skill buttons and the aiming overlay from state kept elsewhere, and changes none of
 * it. SkillButtonView reads one button's fields in widget coordinates, while SkillAimView reads
 * the panel's arrow and projects map points through the world camera. Drawing order matters in
 * both, because later shapes cover earlier ones.
 */
#include "battle_heroes/skills/SkillBarView.h"

#include <algorithm>
#include <cmath>

#include "battle/view/ViewStyle.h"
#include "battle_heroes/HeroBarDraw.h"
#include "battle_heroes/skills/ExpeditionHeroSkillPanel.h"
#include "battle_heroes/skills/HeroSkillCastItem.h"
#include "battle_heroes/skills/MainADSkillItem.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "engine/Collider.h"
#include "engine/FrontEnd.h"
#include "engine/GameObject.h"

namespace siege::battle_heroes {

using battle::view::kGold;
using battle::view::kInk;
using battle::view::Label;
using engine::Color;
using engine::RectF;
using engine::Vec2;

namespace {

// Frame colours by skill rarity (0: the advertisement skill).
Color RareColor(int rare) {
  switch (rare) {
    case 1:
      return Color::Rgb(0x4FB0FF);
    case 2:
      return Color::Rgb(0xB46CFF);
    case 3:
      return Color::Rgb(0xFFB23A);
    case 4:
      return Color::Rgb(0xFF5A4A);
    default:
      return Color::Rgb(0x39D7E8);
  }
}

}  // namespace

void SkillButtonView::Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) {
  if (button == nullptr) return;
  const RectF r = geometry.rect;
  const Vec2 c = r.Center();
  // The smaller side sets the radius, so the disc stays inside a rectangle that is not square.
  const float radius = std::min(r.w, r.h) / 2;
  if (button->lightEffectActive) canvas.DrawRing(c, radius + 7, 7, kGold.WithAlpha(uint8_t{220}));
  canvas.FillCircle(c, radius, kInk);
  canvas.FillCircle(c, radius - 5, Color::Rgb(0x3A2614));
  // The factor is about the square root of two, so the icon's corners just reach the circle: a
  // radius of 50 gives a side of 71 and a half diagonal of about 50.
  const float icon = radius * 1.42f;
  engine::DrawParams params;
  params.grey = button->lockActive;
  if (!button->icon.empty()) canvas.DrawSprite(button->icon, {c.x - icon / 2, c.y - icon / 2, icon, icon}, params);
  canvas.DrawRing(c, radius - 3, 6, RareColor(button->m_SkillData.Rare));
  // The fill runs from 1 at the start of a cooldown to 0, so the dark slice shrinks as the skill
  // recovers.
  HeroBarDraw::FillPie(canvas, c, radius - 6, button->disabledFill, Color::Rgb(0x000000, 150));
  if (!button->clockText.empty()) canvas.DrawText(button->clockText, Label(radius * 0.75f), r);
  if (button->lockActive) {
    canvas.FillCircle(c, radius - 6, Color::Rgb(0x000000, 120));
    canvas.DrawText("重伤", Label(radius * 0.5f, Color::Rgb(0xFF4B4B)), r);
  }
  // The name strip hangs below the button and is 30 wider on each side, outside the button's own
  // rectangle.
  const RectF name{r.x - 30, r.Bottom(), r.w + 60, 34};
  canvas.DrawText(button->m_SkillData.Name, Label(28), name);

  // The advertisement button is the one kind with uses to show: the tag when none are left, the
  // count otherwise.
  if (auto* ad = dynamic_cast<MainADSkillItem*>(button)) {
    if (ad->adShow) {
      const RectF tag{c.x - 46, r.Bottom() - 34, 92, 38};
      canvas.FillRoundedRect(tag, 14, Color::Rgb(0xE8453C));
      canvas.DrawText("广告", Label(26), tag);
    } else {
      HeroBarDraw::Badge(canvas, {r.Right() - 16, r.y + 16}, 20, Color::Rgb(0x2F9E44), ad->numText);
    }
  }
}

void SkillAimView::Awake() {
  Graphic::Awake();
  // The overlay must not catch touches meant for what lies under it.
  raycastTarget = false;
}

void SkillAimView::Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry&) {
  auto* front = engine::FrontEnd::CurrentOrNull();
  if (panel == nullptr || front == nullptr) return;
  const auto& arrow = panel->m_ArrowMgr;
  if (!arrow.to) return;
  const engine::Camera& camera = front->WorldCamera();
  const float ppu = camera.PixelsPerUnit();
  // Height is set to zero so that the marker sits on the ground, whatever height the aim point
  // carries.
  const Vec2 t = camera.WorldToScreen({arrow.to->x, 0, arrow.to->z});
  if (arrow.area) {
    // This radius holds when there is no detector or it has no collider. Otherwise half the longer
    // ground side is used: a box of 16 by 12 gives 8.
    float radius = kAreaRadius;
    if (RangeSkillDetector* d = panel->GetDetector(arrow.skillId, battle::BuildBelong::Player))
      if (auto* box = d->GetGameObject()->GetComponent<engine::Collider>()) {
        const engine::Aabb b = box->WorldBounds();
        radius = std::max(b.max.x - b.min.x, b.max.z - b.min.z) / 2;
      }
    canvas.FillCircle(t, radius * ppu, Color::Rgb(0xFF6A3C, 70));
    canvas.DrawRing(t, radius * ppu, 0.5f * ppu, Color::Rgb(0xFFB23A, 230));
  }
  if (!arrow.from) return;
  const Vec2 f = camera.WorldToScreen({arrow.from->x, 0, arrow.from->z});
  const float dx = t.x - f.x, dy = t.y - f.y, len = std::hypot(dx, dy);
  // Under 8 pixels there is no room for an arrow, and a length of zero would break the division
  // below.
  if (len < 8) return;
  const float ux = dx / len, uy = dy / len;
  canvas.DrawLine(f, t, Color::Rgb(0xFFE08A, 220), 1.1f * ppu);
  // The two back corners lie 2.6 units behind the tip and 1.6 to either side. At 10 pixels per
  // unit, an arrow pointing right with its tip at (100, 50) gets corners at (74, 66) and (74, 34).
  const Vec2 l{t.x - ux * 2.6f * ppu - uy * 1.6f * ppu, t.y - uy * 2.6f * ppu + ux * 1.6f * ppu};
  const Vec2 rr{t.x - ux * 2.6f * ppu + uy * 1.6f * ppu, t.y - uy * 2.6f * ppu - ux * 1.6f * ppu};
  canvas.FillPolygon({t, l, rr}, Color::Rgb(0xFFE08A, 240));
}

}  // namespace siege::battle_heroes
