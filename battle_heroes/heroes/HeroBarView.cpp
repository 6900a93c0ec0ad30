/*
 * Draws the hero cards, the band behind them and the revive glows, reading the panels, cards and
 * revive manager afresh on each draw. Nothing here changes game state; the views only turn fills,
 * times and positions held elsewhere into shapes. Animations are worked out from game time and a
 * stored start, so no view keeps a timer of its own.
 */
#include "battle_heroes/heroes/HeroBarView.h"

#include <algorithm>

#include "battle/view/ViewStyle.h"
#include "battle_heroes/HeroBarDraw.h"
#include "battle_heroes/heroes/ExpeditionHeroPanel.h"
#include "battle_heroes/heroes/HeroAIManager.h"
#include "battle_heroes/heroes/HeroCastItem.h"
#include "battle_heroes/heroes/HeroStateCard.h"
#include "battle_heroes/skills/ExpeditionHeroSkillPanel.h"
#include "battle_heroes/skills/HeroSkillCastItem.h"
#include "battle_heroes/skills/MainADSkillItem.h"
#include "engine/Engine.h"
#include "engine/Ease.h"
#include "engine/FrontEnd.h"
#include "engine/GameObject.h"

namespace siege::battle_heroes {

using battle::view::kGold;
using battle::view::kInk;
using battle::view::Label;
using engine::Color;
using engine::RectF;
using engine::Vec2;

void HeroCardView::Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) {
  if (state == nullptr) return;
  const RectF r = geometry.rect;
  canvas.FillRoundedRect(r, 18, kInk);
  canvas.FillRoundedRect(r.Inset(4), 15, Color::Rgb(0x4A3220));
  // The portrait is a square with 8 pixels around it. A card 300 wide and 116 high gets a portrait
  // of 100, spanning x 8 to 108, and a text column from 114 to 294.
  const float side = r.h - 16;
  const RectF face{r.x + 8, r.y + 8, side, side};
  engine::DrawParams look;
  look.grey = state->heroState == HeroState::Revive;
  if (!state->normalImage.empty()) canvas.DrawSprite(state->normalImage, face, look);
  // This fill belongs to the state card. The cast item has a separate disabledFill for its own
  // cooldown, drawn as the bar at the foot.
  HeroBarDraw::FillPie(canvas, face.Center(), side / 2, state->disabledFill, Color::Rgb(0x000000, 140));
  if (!state->clockText.empty()) canvas.DrawText(state->clockText, Label(36), face);
  // The death flash fades out in half a second.
  const double since = GetEngine().Time().Time() - state->deathEffectAt;
  // A negative deathEffectAt means no death has happened yet. The alpha falls in a straight line
  // from 160: a quarter of a second after the death it is 80.
  if (state->deathEffectAt >= 0 && since < 0.5)
    canvas.FillRoundedRect(r, 18, Color::Rgb(0xFF3A2A, static_cast<uint8_t>(160 * (1 - since / 0.5))));
  const RectF text{face.Right() + 6, r.y + 8, r.Right() - face.Right() - 12, side};
  const std::string name = card ? card->heroData.Name : std::string();
  canvas.DrawText(name, Label(30, kGold), {text.x, text.y, text.w, text.h / 2});
  canvas.DrawText(state->stateText, Label(28), {text.x, text.y + text.h / 2, text.w, text.h / 2});
  if (card && card->IsCd()) {
    const RectF bar{r.x + 10, r.Bottom() - 12, r.w - 20, 6};
    canvas.FillRoundedRect(bar, 3, Color::Rgb(0x000000, 160));
    // The fill is what remains of the cooldown, so the green bar grows as it runs down: at 0.25
    // the bar is three quarters full.
    canvas.FillRoundedRect({bar.x, bar.y, bar.w * (1 - card->disabledFill), bar.h}, 3, Color::Rgb(0x5FE36B));
  }
}

void HeroBarBand::Awake() {
  Graphic::Awake();
  // The band is only a backdrop and must not catch touches.
  raycastTarget = false;
}

void HeroBarBand::Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) {
  const auto* heroes = ExpeditionHeroPanel::instance;
  const auto* skills = ExpeditionHeroSkillPanel::Instance;
  // Either half is enough to show the band. Heroes count when the line-up is not empty and their
  // content is switched on; skills count when their content is on and holds a button or an active
  // ad skill. With both contents hidden, nothing is drawn.
  const bool any = (heroes && heroes->frameActive && heroes->content && heroes->content->ActiveSelf()) ||
                   (skills && skills->content && skills->content->ActiveSelf() &&
                    (!skills->Buttons().empty() ||
                     (skills->mainADSkill && skills->mainADSkill->GetGameObject()->ActiveSelf())));
  if (!any) return;
  const RectF r = geometry.rect;
  canvas.FillRect(r, Color::Rgb(0x1B120A, 175));
  canvas.FillRect({r.x, r.y, r.w, 4}, kGold.WithAlpha(uint8_t{180}));
}

void HeroReviveGlowView::Awake() {
  Graphic::Awake();
  // This view covers the whole screen, so as a touch target it would block the battle and the
  // cards.
  raycastTarget = false;
}

void HeroReviveGlowView::Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry&) {
  auto* panel = ExpeditionHeroPanel::instance;
  auto* front = engine::FrontEnd::CurrentOrNull();
  if (panel == nullptr || panel->heroAIManager == nullptr || front == nullptr) return;
  const engine::Camera& camera = front->WorldCamera();
  const double now = GetEngine().Time().Time();
  for (const auto& glow : panel->heroAIManager->glows) {
    // A glow can still be listed for a moment after its half second, until its coroutine removes
    // it. The clamp holds it at the building instead of letting it overshoot.
    const float t = static_cast<float>(std::clamp((now - glow.start) / HeroAIManager::kGlowSeconds, 0.0, 1.0));
    // The glow leaves fast and slows on arrival: at half its time it has covered three quarters of
    // the way.
    const float k = engine::EaseValue(engine::Ease::OutQuad, t);
    const engine::Vec3 at = glow.from + (glow.to - glow.from) * k;
    // The path is interpolated in world space and projected on each draw, so the glow stays over
    // its building when the camera moves.
    const Vec2 p = camera.WorldToScreen(at);
    // The radius is 20 * 0.12 = 2.4 world units, so it scales with zoom. At 10 pixels per unit the
    // core is 24 pixels and the halo 43.2.
    const float radius = HeroAIManager::kGlowScale * camera.PixelsPerUnit() * 0.12f;
    canvas.FillCircle(p, radius * 1.8f, Color::Rgb(0xFFE08A, 70));
    canvas.FillCircle(p, radius, Color::Rgb(0xFFF6C8, 230));
  }
}

}  // namespace siege::battle_heroes
