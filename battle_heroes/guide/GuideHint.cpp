/*
 * Draws a tutorial hint straight onto the canvas from the fields of the GuideHint beside it.
 * GuideHint finds its hand and double-tap marker among its children, and either may be absent.
 * Each draw asks them for their current position or scale, so the view keeps no animation state.
 * Resolve turns a building or a fixed point into screen coordinates for both.
 */
#include "battle_heroes/guide/GuideHint.h"

#include <algorithm>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/view/ViewStyle.h"
#include "battle_heroes/guide/DoubleClickTween.h"
#include "battle_heroes/guide/GuideContent.h"
#include "battle_heroes/guide/HandMove.h"
#include "engine/FrontEnd.h"
#include "engine/GameObject.h"
#include "engine/ReferenceCanvas.h"

namespace siege::battle_heroes {

using engine::Color;
using engine::RectF;
using engine::Vec2;

namespace {

const Color kPanel = Color::Rgb(0x3A2614, 235);
const Color kSkin = Color::Rgb(0xF6DDBE);
const Color kSkinEdge = Color::Rgb(0x8A5A34);

}  // namespace

int GuideHint::Step() const { return GetGameObject()->GetSiblingIndex(); }

// Null for a hint without a hand; Draw then leaves it out.
HandMove* GuideHint::Hand() const { return GetGameObject()->GetComponentInChildren<HandMove>(); }

DoubleClickTween* GuideHint::DoubleTap() const {
  return GetGameObject()->GetComponentInChildren<DoubleClickTween>();
}

void GuideHintView::Awake() {
  // The override replaces the base version, so the base setup has to be called by hand.
  engine::Graphic::Awake();
  raycastTarget = false;  // the battle under a hint keeps its input
}

Vec2 GuideHintView::Resolve(const GuidePoint& point) {
  // Any negative number means a fixed screen point; 0 is a valid building.
  if (point.build < 0) return point.screen;
  const auto* registry = battle::ExpeditionBuildMgr::Instance;
  const battle::BuildBaseMgr* build = registry ? registry->GetBuildByNo(point.build) : nullptr;
  auto* front = engine::FrontEnd::CurrentOrNull();
  // With no such building or no front end, the middle of the reference canvas is used, so callers
  // always get a drawable point.
  if (build == nullptr || front == nullptr)
    return {engine::ReferenceCanvas::kWidth / 2.f, engine::ReferenceCanvas::kHeight / 2.f};
  return front->WorldCamera().WorldToScreen(build->Position());
}

void GuideHintView::DrawHand(engine::Canvas2D& canvas, Vec2 tip, float alpha) {
  // A hand pointing up and to the left, its fingertip on tip.
  const auto a = static_cast<uint8_t>(std::clamp(alpha, 0.f, 1.f) * 255);
  canvas.FillCircle({tip.x + 10, tip.y + 14}, 26, Color::Rgb(0xFFFFFF, static_cast<uint8_t>(a / 3)));
  const Vec2 finger[] = {
      {tip.x - 14, tip.y + 6}, {tip.x + 14, tip.y - 6}, {tip.x + 40, tip.y + 58}, {tip.x + 12, tip.y + 70}};
  // Each edge-coloured shape goes down before a smaller skin-coloured one, which leaves an
  // outline: radius 15 under radius 11 shows a rim of 4. Swapping the order would cover the skin.
  canvas.FillPolygon({finger[0], finger[1], finger[2], finger[3]}, kSkinEdge.WithAlpha(a));
  canvas.FillCircle({tip.x, tip.y}, 15, kSkinEdge.WithAlpha(a));
  canvas.FillCircle({tip.x, tip.y}, 11, kSkin.WithAlpha(a));
  canvas.FillRoundedRect({tip.x + 8, tip.y + 44, 74, 84}, 30, kSkinEdge.WithAlpha(a));
  canvas.FillRoundedRect({tip.x + 12, tip.y + 48, 66, 76}, 26, kSkin.WithAlpha(a));
  // Covers the edge colour between fingertip and palm, so that finger and hand read as one shape.
  canvas.DrawLine({tip.x - 4, tip.y + 8}, {tip.x + 20, tip.y + 56}, kSkin.WithAlpha(a), 18);
  canvas.FillRoundedRect({tip.x + 14, tip.y + 118, 62, 30}, 10, Color::Rgb(0x2F7BE0, a));
}

void GuideHintView::DrawDoubleTap(engine::Canvas2D& canvas, Vec2 centre, float scale) {
  canvas.DrawRing(centre, 70 * scale, 8 * scale, battle::view::kGold);
  canvas.DrawRing(centre, 46 * scale, 6 * scale, battle::view::kGold.WithAlpha(static_cast<uint8_t>(170)));
  // The label rises as the rings grow. At scale 1.2 its box ends 126 above the centre and the
  // outer ring has radius 84; at 0.8 the figures are 74 and 56, so they do not meet.
  canvas.DrawText("双击", battle::view::Label(40 * scale, battle::view::kGold),
                  {centre.x - 100, centre.y - 130 * scale - 30, 200, 60});
}

void GuideHintView::Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry&) {
  const GuideHint* hint = GetComponent<GuideHint>();
  if (hint == nullptr) return;
  constexpr float kWidth = engine::ReferenceCanvas::kWidth, kHeight = engine::ReferenceCanvas::kHeight;
  // Painted first so that the rings, panel and hand stay bright on top of the dimmed battle.
  if (hint->dimBattle) canvas.FillRect({0, 0, kWidth, kHeight}, Color::Rgb(0x000000, 90));
  // The target is resolved at each draw, so the rings stay on the building when the camera moves.
  if (const DoubleClickTween* tap = hint->DoubleTap())
    DrawDoubleTap(canvas, Resolve(tap->target), tap->Scale());

  if (!hint->text.empty()) {
    const RectF panel{60, hint->panelTop, kWidth - 120, GuideContent::kPanelHeight};
    canvas.FillRoundedRect({panel.x - 6, panel.y - 6, panel.w + 12, panel.h + 12}, 34, battle::view::kInk);
    canvas.FillRoundedRect(panel, 30, kPanel);
    if (!hint->speaker.empty()) {
      // Starts 34 above the panel and is 64 high, so it overlaps the panel's top edge by 30.
      const RectF tag{panel.x + 30, panel.y - 34, 200, 64};
      canvas.FillRoundedRect(tag, 24, Color::Rgb(0x6B4A2B));
      canvas.DrawRing({tag.x + 16, tag.y + tag.h / 2}, 10, 4, battle::view::kGold);
      canvas.DrawText(hint->speaker, battle::view::Label(36, battle::view::kGold), tag);
    }
    engine::TextStyle body = battle::view::Label(42, engine::colors::White, engine::TextAlign::Left);
    body.wrapWidth = -1;
    // The 280 taken off keeps the text clear of the 250-wide button that GuideContent places at
    // the right.
    const float textWidth = panel.w - 80 - (hint->hasButton ? 280 : 0);
    canvas.DrawText(hint->text, body, {panel.x + 40, panel.y + 30, textWidth, panel.h - 50});
  }
  // Drawn last, so the hand passes over the panel when its path crosses it.
  if (const HandMove* hand = hint->Hand()) DrawHand(canvas, hand->Position(&GuideHintView::Resolve));
}

}  // namespace siege::battle_heroes
