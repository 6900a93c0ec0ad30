#include "battle_heroes/skills/SkillEffectsView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "battle/units/BaseSoldierPathFinding.h"
#include "battle/view/BattleView.h"
#include "battle/view/ViewStyle.h"
#include "battle_heroes/skills/BuildingSkills.h"
#include "battle_heroes/skills/CharmSkill.h"
#include "battle_heroes/skills/DragonSpearSkill.h"
#include "battle_heroes/skills/FrostSkill.h"
#include "battle_heroes/skills/LightningSkill.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "battle_heroes/skills/SkillHitFlyEffect.h"
#include "battle_heroes/skills/SkillTipsMgr.h"
#include "battle_heroes/skills/UISkillExecuteTipsMgr.h"
#include "engine/Camera.h"
#include "engine/Canvas2D.h"
#include "engine/Engine.h"
#include "progression/SkillData.h"

namespace siege::battle_heroes {

using battle::BuildBelong;
using engine::Canvas2D;
using engine::Color;
using engine::RectF;
using engine::Vec2;
using engine::Vec3;

namespace {

uint8_t Alpha(double fraction) { return static_cast<uint8_t>(std::clamp(fraction, 0.0, 1.0) * 255); }

Vec2 Ground(const engine::Camera& camera, Vec3 p) { return camera.WorldToScreen({p.x, 0, p.z}); }

// The screen box of a world box lying on the ground.
RectF Footprint(const engine::Camera& camera, Vec3 centre, Vec3 size) {
  const Vec2 a = Ground(camera, centre - size * 0.5f);
  const Vec2 b = Ground(camera, centre + size * 0.5f);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// The player's aim: a soft patch with a rim where the volume lies.
void DrawAim(Canvas2D& canvas, const engine::Camera& camera, const RangeSkillDetector& detector) {
  const RectF box = Footprint(camera, detector.GetDetrctorPos(), detector.GetSize());
  const Color fill = Color::Rgb(0xFFF2A8, 60), rim = Color::Rgb(0xFFE08A, 210);
  if (dynamic_cast<const 赵云技能指引器*>(&detector)) {
    canvas.FillRoundedRect(box, box.h / 2, fill);
    canvas.FillRoundedRect({box.x, box.y + box.h * 0.42f, box.w, box.h * 0.16f}, box.h * 0.08f, rim);
    return;
  }
  const float r = std::min(box.w, box.h) / 2;
  canvas.FillCircle(box.Center(), r, fill);
  canvas.DrawRing(box.Center(), r, std::max(3.f, r * 0.06f), rim);
}

// A jagged bolt from the sky onto the point, flickering with time.
void DrawLightning(Canvas2D& canvas, Vec2 at, float ppu, double now) {
  const int flicker = static_cast<int>(now * 30);
  const float top = at.y - 28 * ppu;
  std::vector<Vec2> points{{at.x + 2 * ppu, top}};
  for (int i = 1; i < 7; ++i) {
    const float side =
        ((flicker + i) % 2 == 0 ? 1.f : -1.f) * (1.2f + 0.3f * static_cast<float>(i % 3)) * ppu;
    points.push_back({at.x + side, top + (at.y - top) * static_cast<float>(i) / 7});
  }
  points.push_back(at);
  for (std::size_t i = 1; i < points.size(); ++i) {
    canvas.DrawLine(points[i - 1], points[i], Color::Rgb(0x8FB8FF, 150), 1.4f * ppu);
    canvas.DrawLine(points[i - 1], points[i], Color::Rgb(0xFFFFFF), 0.5f * ppu);
  }
  canvas.FillCircle(at, 4 * ppu, Color::Rgb(0xD8E6FF, flicker % 2 ? 120 : 170));
  canvas.FillCircle(at, 2 * ppu, Color::Rgb(0xFFFFFF, 220));
}

// A sheet of ice with shards standing out of it.
void DrawIce(Canvas2D& canvas, Vec2 at, float ppu) {
  canvas.FillCircle(at, 8 * ppu, Color::Rgb(0xBFE8FF, 90));
  canvas.DrawRing(at, 8 * ppu, 0.5f * ppu, Color::Rgb(0xE8F8FF, 200));
  for (int i = 0; i < 7; ++i) {
    const double a = 2 * std::numbers::pi * i / 7 + 0.4;
    const float d = (3.5f + static_cast<float>(i % 3)) * ppu;
    const Vec2 c{at.x + static_cast<float>(std::cos(a)) * d, at.y + static_cast<float>(std::sin(a)) * d};
    const float h = (1.8f + 0.4f * static_cast<float>(i % 2)) * ppu;
    canvas.FillPolygon({{c.x, c.y - h}, {c.x + h * 0.45f, c.y + h * 0.3f}, {c.x - h * 0.45f, c.y + h * 0.3f}},
                       Color::Rgb(0xF2FBFF, 230));
  }
}

// Hearts drifting up from a pink ring that widens.
void DrawCharm(Canvas2D& canvas, Vec2 at, float ppu, double age) {
  constexpr double kLife = 1.2;
  if (age < 0 || age >= kLife) return;
  const double t = age / kLife;
  canvas.DrawRing(at, static_cast<float>(3 + 5 * t) * ppu, 0.5f * ppu, Color::Rgb(0xFF7AC8, Alpha(1 - t)));
  for (int i = 0; i < 6; ++i) {
    const double a = 2 * std::numbers::pi * i / 6;
    const Vec2 c{at.x + static_cast<float>(std::cos(a) * 4) * ppu,
                 at.y + static_cast<float>(std::sin(a) * 3 - t * 4) * ppu};
    const float r = 0.55f * ppu;
    const Color heart = Color::Rgb(0xFF4FA3, Alpha(1 - t));
    canvas.FillCircle({c.x - r * 0.6f, c.y}, r, heart);
    canvas.FillCircle({c.x + r * 0.6f, c.y}, r, heart);
    canvas.FillPolygon(
        {{c.x - r * 1.5f, c.y + r * 0.2f}, {c.x + r * 1.5f, c.y + r * 0.2f}, {c.x, c.y + r * 1.9f}}, heart);
  }
}

// The dragon: a golden head pointing along its sweep (towards -x), its
// body the trail behind it.
void DrawDragon(Canvas2D& canvas, const engine::Camera& camera, const 枪出如龙技能& skill, double now) {
  const float ppu = camera.PixelsPerUnit();
  if (skill.龙特效->ActiveSelf()) {
    const Vec2 tail = Ground(camera, BaseSkillExecute::EffectPosition(skill.龙特效));
    const Vec2 head = Ground(camera, BaseSkillExecute::EffectPosition(skill.枪出如龙));
    canvas.DrawLine(tail, head, Color::Rgb(0x4FA3FF, 70), 3.2f * ppu);
    canvas.DrawLine(tail, head, Color::Rgb(0xBFE0FF, 140), 1.2f * ppu);
  }
  const double crack = skill.地裂.Age(now);
  if (crack >= 0 && crack < 1.2) {
    const Vec2 c = Ground(camera, BaseSkillExecute::EffectPosition(skill.地裂位置));
    const Color dark = Color::Rgb(0x3A2614, Alpha(1 - crack / 1.2));
    for (int i = -2; i <= 2; ++i)
      canvas.DrawLine(
          {c.x + static_cast<float>(i) * 3 * ppu, c.y},
          {c.x + static_cast<float>(i) * 4 * ppu, c.y + static_cast<float>(1 + (i + 2) % 2) * 1.5f * ppu},
          dark, 0.4f * ppu);
  }
  if (!skill.枪出如龙->ActiveSelf()) return;
  const Vec2 p = Ground(camera, BaseSkillExecute::EffectPosition(skill.枪出如龙));
  const float s = 2.2f * ppu;
  canvas.FillCircle(p, s * 1.3f, Color::Rgb(0x4FA3FF, 90));
  canvas.FillPolygon(
      {{p.x - s * 1.6f, p.y}, {p.x + s * 0.6f, p.y - s}, {p.x + s, p.y}, {p.x + s * 0.6f, p.y + s}},
      Color::Rgb(0xFFD24A));
  canvas.FillPolygon(
      {{p.x + s * 0.4f, p.y - s * 0.8f}, {p.x + s * 1.5f, p.y - s * 1.5f}, {p.x + s * 0.9f, p.y - s * 0.3f}},
      Color::Rgb(0xE8A21A));
  canvas.FillCircle({p.x - s * 0.5f, p.y - s * 0.35f}, s * 0.18f, Color::Rgb(0xB0201A));
}

// The bolt of 残暴: a red orb in flight, a burst where it lands.
void DrawBrutality(Canvas2D& canvas, const engine::Camera& camera, const 残暴技能& skill, double now) {
  const float ppu = camera.PixelsPerUnit();
  if (skill.残暴飞行->ActiveSelf()) {
    const Vec2 p = Ground(camera, BaseSkillExecute::EffectPosition(skill.残暴飞行));
    canvas.FillCircle(p, 2.4f * ppu, Color::Rgb(0xFF3B2F, 90));
    canvas.FillCircle(p, 1.3f * ppu, Color::Rgb(0xFF6A3C));
    canvas.FillCircle(p, 0.6f * ppu, Color::Rgb(0xFFE0B0));
  }
  const double age = skill.残暴爆炸.Age(now);
  if (age >= 0 && age < 0.6) {
    const Vec2 p = Ground(camera, skill.explosionPosition);
    const double t = age / 0.6;
    canvas.FillCircle(p, static_cast<float>(2 + 6 * t) * ppu, Color::Rgb(0xFF5A2A, Alpha(0.6 * (1 - t))));
    canvas.DrawRing(p, static_cast<float>(3 + 7 * t) * ppu, 0.6f * ppu, Color::Rgb(0xFFB060, Alpha(1 - t)));
  }
}

// A soldier thrown by a skill, fading as it slides.
void DrawThrown(Canvas2D& canvas, const engine::Camera& camera, const battle::BaseSoldierPathFinding& s) {
  const float ppu = camera.PixelsPerUnit();
  const Vec2 p = Ground(camera, s.GetPosition());
  const Color body = battle::BattleView::SideColor(s.m_BelongType).WithAlpha(static_cast<uint8_t>(150));
  canvas.FillRoundedRect({p.x - 0.75f * ppu, p.y - 0.4f * ppu, 1.5f * ppu, 0.8f * ppu}, 0.35f * ppu, body);
  canvas.FillCircle({p.x + 0.9f * ppu, p.y}, 0.45f * ppu, Color::Rgb(0xF2D2A9, 150));
}

}  // namespace

void SkillEffectsView::OnEnable() { battle::IBattleOverlay::Register(this); }
void SkillEffectsView::OnDisable() { battle::IBattleOverlay::Unregister(this); }

void SkillEffectsView::DrawWorldOverlay(Canvas2D& canvas, const engine::Camera& camera) {
  const float ppu = camera.PixelsPerUnit();
  const double now = GetEngine().Time().Time();
  if (auto* detectors = SkillDetectorMgr::Instance)
    for (const auto& entry : detectors->detectorDatas)
      if (entry.BuildBelong == BuildBelong::Player && entry.Config.Detector && entry.Config.Detector->IsOn())
        DrawAim(canvas, camera, *entry.Config.Detector);
  for (BuildBelong side : {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy})
    for (BaseSkillExecute* executor : BaseSkillExecute::ForSide(side)) {
      if (auto* s = dynamic_cast<落雷技能*>(executor); s && s->天雷->ActiveSelf())
        DrawLightning(canvas, Ground(camera, BaseSkillExecute::EffectPosition(s->天雷)), ppu, now);
      else if (auto* f = dynamic_cast<美丽冻人技能*>(executor); f && f->美丽冻人->ActiveSelf())
        DrawIce(canvas, Ground(camera, BaseSkillExecute::EffectPosition(f->美丽冻人)), ppu);
      else if (auto* c = dynamic_cast<魅惑技能*>(executor))
        DrawCharm(canvas, Ground(camera, c->effectPosition), ppu, c->魅惑.Age(now));
      else if (auto* d = dynamic_cast<枪出如龙技能*>(executor))
        DrawDragon(canvas, camera, *d, now);
      else if (auto* b = dynamic_cast<残暴技能*>(executor))
        DrawBrutality(canvas, camera, *b, now);
    }
  if (auto* fly = GetEngine().FindObjectOfType<SkillHitFlyEffect>())
    for (const auto& flight : fly->Flights())
      if (auto* s = flight.soldier.Get()) DrawThrown(canvas, camera, *s);
}

void SkillEffectsView::DrawHudOverlay(Canvas2D& canvas) {
  using battle::view::kGold;
  using battle::view::Label;
  for (const auto& handle : banners) {
    UISkillExecuteTipsMgr* banner = handle.Get();
    if (!banner || !banner->active || !banner->skillData) continue;
    const RectF r = banner->CurrentRect();
    const Color tone = battle::BattleView::SideColor(banner->buildBelong);
    canvas.FillRoundedRect(r, r.h / 2, Color::Rgb(0x1B120A, 210));
    canvas.FillRoundedRect(r.Inset(6), (r.h - 12) / 2, tone.WithAlpha(static_cast<uint8_t>(120)));
    const RectF portrait{r.x + 10, r.y + 10, r.h - 20, r.h - 20};
    canvas.DrawSprite(banner->图片, portrait);
    canvas.DrawRing(portrait.Center(), portrait.w / 2, 5, kGold);
    const RectF text{portrait.Right() + 16, r.y + 12, r.Right() - portrait.Right() - 40, r.h / 2 - 12};
    canvas.DrawText(banner->skillData->Name, Label(54, kGold, engine::TextAlign::Left), text);
    canvas.DrawText(banner->heroName, Label(34, engine::colors::White, engine::TextAlign::Left),
                    {text.x, r.y + r.h / 2, text.w, r.h / 2 - 12});
  }
  const SkillTipsMgr* tip = tips.Get();
  if (!tip || !tip->tooltipActive) return;
  const RectF r = tip->tooltipObject;
  canvas.FillRoundedRect(r, 24, Color::Rgb(0x1B120A, 230));
  canvas.FillRoundedRect(r.Inset(4), 20, Color::Rgb(0x3A2614, 230));
  canvas.DrawText(tip->m_SkillName, Label(44, tip->m_SkillNameColor, engine::TextAlign::Left),
                  {r.x + 24, r.y + 14, r.w - 200, 60});
  canvas.DrawText(tip->m_SkillCd, Label(34, kGold, engine::TextAlign::Right),
                  {r.Right() - 184, r.y + 14, 160, 60});
  engine::TextStyle body = Label(30, engine::colors::White, engine::TextAlign::Left);
  body.valign = engine::TextVAlign::Top;
  body.wrapWidth = -1;
  canvas.DrawText(tip->m_Desription, body, {r.x + 24, r.y + 84, r.w - 48, r.h - 96});
}

void AddSkillPresentation(engine::GameObject& parent) {
  engine::Engine& world = parent.GetEngine();
  auto* view = world.CreateObject("SkillEffectsView", &parent)->AddComponent<SkillEffectsView>();
  view->tips = world.CreateObject("SkillTips", &parent)->AddComponent<SkillTipsMgr>();
  // The player's banner slides in from the left over the skill bar; the
  // computer sides' from the right near the top.
  struct Place {
    BuildBelong side;
    RectF rest;
    engine::Vec2 direction;
  };
  const Place places[] = {
      {BuildBelong::Player, {0, 1180, 600, 150}, {-1, 0}},
      {BuildBelong::Enemy, {480, 330, 600, 150}, {1, 0}},
      {BuildBelong::YellowEnemy, {480, 500, 600, 150}, {1, 0}},
  };
  for (const Place& p : places) {
    auto* banner = world.CreateObject(std::string("SkillExecuteTips_") + battle::ToString(p.side), &parent)
                       ->AddComponent<UISkillExecuteTipsMgr>();
    banner->buildBelong = p.side;
    banner->m_TipsTran = p.rest;
    banner->direction = p.direction;
    view->banners.emplace_back(banner);
  }
}

}  // namespace siege::battle_heroes
