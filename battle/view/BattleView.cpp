/*
 * Renders a battle and feeds the mouse to it, both through the current front end. OnEnable hooks
 * Draw into the front end's world pass, while Update frames the camera and hands presses, drags
 * and releases to buildings or the pause popup. Draw paints back to front: cached ground,
 * buildings, units, overlays, tips, then the HUD. A pressed building is remembered between frames
 * until it is released or the press is cancelled. The battle state itself belongs to the scene
 * manager, which the view reads and calls.
 */
#include "battle/view/BattleView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "battle/scene/BattleMap.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/BuildModeMgr.h"
#include "battle/data/ExpeditionBuildData.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/rules/GameTimeScaleMgr.h"
#include "battle/units/HeroHpUIMgr.h"
#include "battle/data/ISoldierPathFinding.h"
#include "battle/routes/Lane.h"
#include "battle/rules/MissionTipsMgr.h"
#include "battle/data/SectionData.h"
#include "battle/view/UIBuildTipsMgr.h"
#include "battle/buildings/UIExpeditionInfoTips.h"
#include "battle/units/ExpeditionTurretMgr.h"
#include "battle/units/HeroPathFindingMgr.h"
#include "battle/units/TurretBullet.h"
#include "battle/view/BattlePick.h"
#include "battle/view/IBattleOverlay.h"
#include "battle/units/SoldierPathFinding.h"
#include "battle/view/BuildingOverlayView.h"
#include "battle/view/ViewStyle.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/GameObject.h"
#include "engine/UiSystem.h"

namespace siege::battle {

using engine::Canvas2D;
using engine::Color;
using engine::RectF;
using engine::TextAlign;
using engine::TextStyle;
using engine::TextVAlign;
using engine::Vec2;
using engine::Vec3;

namespace {

using view::kGold;
using view::kInk;
using view::Label;

// Lane colours of the road pictures: border and surface.
struct LaneStyle {
  Color edge, surface;
};
// The last character of the road name picks the style: a name ending in 2 takes styles[1], the
// stone road. An empty name, or an ending other than 1 to 3, falls back to the dirt road.
LaneStyle LaneStyleFor(const std::string& roadName) {
  static const LaneStyle styles[] = {
      {Color::Rgb(0x6B4A2B), Color::Rgb(0xC9A46A)},  // dirt road
      {Color::Rgb(0x55524C), Color::Rgb(0xA9A294)},  // stone road
      {Color::Rgb(0x5A3F22), Color::Rgb(0xD8B878)},  // sand road
  };
  int digit = roadName.empty() ? 1 : roadName.back() - '0';
  if (digit < 1 || digit > 3) digit = 1;
  return styles[digit - 1];
}

// The pause button and the three buttons of the pause popup.
constexpr RectF kPauseButton{24, 24, 96, 96};
// HandlePointer tests the same rects that DrawHud paints, so moving one moves both the picture and
// the area that reacts. Coordinates are on the 1080 by 1920 canvas.
struct PopupButton {
  RectF rect;
  const char* text;
  const char* sprite;
};
constexpr PopupButton kContinue{{290, 800, 500, 150}, "继续", "btn_green"};
constexpr PopupButton kRestart{{290, 980, 500, 150}, "重新开始", "btn_yellow"};
constexpr PopupButton kBack{{290, 1160, 500, 150}, "返回主城", "btn_yellow"};

}  // namespace

std::string BattleView::SpriteName(BuildBelong side, BuildKind kind, int level) {
  return BuildModeMgr::SpriteName(side, kind, level);
}

Color BattleView::SideColor(BuildBelong side) {
  switch (side) {
    case BuildBelong::Player:
      return Color::Rgb(0x2F7BE0);
    case BuildBelong::Enemy:
      return Color::Rgb(0xD8402F);
    case BuildBelong::YellowEnemy:
      return Color::Rgb(0xE8B923);
    // Any side without a colour of its own is grey.
    default:
      return Color::Rgb(0x8C8C8C);
  }
}

void BattleView::OnEnable() {
  auto* front = engine::FrontEnd::CurrentOrNull();
  // Leaving here keeps hooked_ false, so OnDisable will not clear a callback this view never set.
  if (front == nullptr) return;
  // The callback holds this, so it must be removed in OnDisable before the view goes away.
  front->drawWorld = [this](Canvas2D& canvas) { Draw(canvas); };
  hooked_ = true;
  tips_ = GetComponent<UIBuildTipsMgr>();
  // Added only when absent, so enabling the view again reuses the same tips component.
  if (tips_ == nullptr) tips_ = GetGameObject()->AddComponent<UIBuildTipsMgr>();
  tips_->camera = &front->WorldCamera();
}

void BattleView::OnDisable() {
  if (!hooked_) return;
  hooked_ = false;
  if (auto* front = engine::FrontEnd::CurrentOrNull()) front->drawWorld = nullptr;
}

// Looks straight down. A map with a positive half height decides focus and zoom; otherwise the
// scene's orthographic size is used around the origin. Without a scene just the pitch is set.
void BattleView::FrameCamera(engine::Camera& camera) const {
  camera.pitchDegrees = 90;
  if (scene && scene->map && scene->map->cameraHalfHeight > 0) {
    camera.focus = {scene->map->cameraCenterX, 0, scene->map->cameraCenterZ};
    camera.orthoSize = scene->map->cameraHalfHeight;
  } else if (scene) {
    camera.focus = {};
    camera.orthoSize = scene->orthographicSize;
  }
}

void BattleView::Update() {
  auto* front = engine::FrontEnd::CurrentOrNull();
  if (front == nullptr || scene == nullptr) return;
  // The camera is framed before the pointer is handled, because picking projects the mouse through
  // it.
  FrameCamera(front->WorldCamera());
  HandlePointer();
}

void BattleView::HandlePointer() {
  auto* front = engine::FrontEnd::CurrentOrNull();
  // With no map or a finished battle the held press is dropped without OnPointerUp, so the
  // building gets no release to act on.
  if (scene->map == nullptr || scene->isEnd) {
    pressed_.Reset();
    return;
  }
  const engine::Input& input = front->GetInput();
  const engine::Camera& camera = front->WorldCamera();
  const Vec2 pos = input.MousePosition();
  const Vec3 screen{pos.x, pos.y, 0};
  // A press on a widget (a popup's backdrop, a HUD icon) belongs to the interface.
  if (input.GetMouseButtonDown(0)) {
    // This test comes before the pause popup, whose buttons are plain canvas rects, so a widget
    // lying over them takes the press.
    auto* ui = engine::UiSystem::CurrentOrNull();
    if (ui && !ui->RaycastAll(pos).empty()) return;
  }
  // While paused, input stops here. A drag begun earlier is forgotten and cannot resume after the
  // popup closes.
  if (scene->isPauseGame) {
    pressed_.Reset();
    if (!input.GetMouseButtonDown(0)) return;
    if (kContinue.rect.Contains(pos))
      scene->OnContinue();
    else if (kRestart.rect.Contains(pos))
      scene->TestRest();
    else if (kBack.rect.Contains(pos))
      scene->OnBack();
    return;
  }
  // Tested ahead of the buildings, so a press on the button does not also reach a building drawn
  // beneath it.
  if (scene->pauseButtonShown && input.GetMouseButtonDown(0) && kPauseButton.Contains(pos)) {
    // A building still held gets its release with a default hit, not with the building under the
    // button.
    if (pressed_) pressed_->OnPointerUp({});
    pressed_.Reset();
    scene->OnPauseGame();
    return;
  }
  auto builds = scene->map->Builds();
  if (input.GetMouseButtonDown(0)) {
    // A press on a widget (the hero bar) is the widget's, not the building's below.
    if (!front->Ui().RaycastAll(pos).empty()) {
      pressed_.Reset();
      return;
    }
    PointerHit hit = BattlePick::Pick(camera, pos, builds);
    // A press that finds no building stores null, which also clears a press left from before.
    pressed_ = hit.build;
    if (pressed_) pressed_->OnPointerDown(screen);
  }
  // Null means no press is held, so there is no building to receive the drag or release.
  BuildBaseMgr* pressed = pressed_.Get();
  if (pressed == nullptr) return;
  // Picked afresh: pressed is where the gesture began, hit is what lies under the pointer now.
  PointerHit hit = BattlePick::Pick(camera, pos, builds);
  // The release frame sends a drag first, so the building sees the final position before
  // OnPointerUp. A press and release within one frame delivers down, drag and up in that order.
  if (input.GetMouseButton(0) || input.GetMouseButtonUp(0)) pressed->OnPointerDrag(screen, hit);
  if (input.GetMouseButtonUp(0)) {
    pressed->OnPointerUp(hit);
    pressed_.Reset();
  }
}

namespace {

// Marching heroes are not listed with the referee: a larger marker ringed in
// the side's colour, with its health bar over it.
void DrawMarchingHeroes(Canvas2D& canvas, const engine::Camera& camera, engine::Engine& world) {
  const float ppu = camera.PixelsPerUnit();
  for (HeroPathFindingMgr* hero : world.FindObjectsOfType<HeroPathFindingMgr>()) {
    // Heroes already released or being destroyed can still turn up in the search and must not be
    // drawn.
    if (hero->IsReleased() || hero->IsDestroying()) continue;
    const Vec2 p = camera.WorldToScreen(hero->GetPosition());
    const Color body = BattleView::SideColor(hero->OnGetBelong());
    // A dead hero stays visible but dimmed, body, ring and head alike.
    const uint8_t alpha = hero->IsDead() ? 120 : 255;
    canvas.FillCircle({p.x, p.y + 1.4f * ppu}, 1.3f * ppu, Color::Rgb(0x000000, 80));
    canvas.FillCircle(p, 1.5f * ppu, body.WithAlpha(alpha));
    canvas.DrawRing(p, 1.5f * ppu, 0.3f * ppu, kGold.WithAlpha(alpha));
    canvas.FillCircle({p.x, p.y - 1.6f * ppu}, 0.7f * ppu, Color::Rgb(0xF2D2A9, alpha));
    const HeroHpUIMgr* bar = hero->_heroBloodUi.Get();
    // The marker is already drawn by now; a missing or hidden bar skips just the bar.
    if (!bar || !bar->IsShownOn(camera)) continue;
    const Vec2 b = camera.WorldToScreen(bar->anchor);
    // The bar is 4.4 by 0.7 world units centred on its anchor: at 10 pixels per unit it is 44 by
    // 7, and a fill of 0.25 colours 11 pixels.
    const RectF frame{b.x - 2.2f * ppu, b.y - 0.35f * ppu, 4.4f * ppu, 0.7f * ppu};
    canvas.FillRoundedRect(frame, frame.h / 2, Color::Rgb(0x1A1A1A, 200));
    canvas.FillRoundedRect({frame.x, frame.y, frame.w * bar->fillAmount, frame.h}, frame.h / 2,
                           bar->fillColor);
  }
}

}  // namespace

void BattleView::Draw(Canvas2D& canvas) {
  auto* front = engine::FrontEnd::CurrentOrNull();
  if (front == nullptr || scene == nullptr) return;
  engine::Camera& camera = front->WorldCamera();
  // Framed here too, so the layer key and the projections below use this battle's view even if
  // Update has not run since the camera changed.
  FrameCamera(camera);
  // The ground and the lanes never change during a battle: one cached layer.
  const SectionData* section = scene->OnGetCurrentSectionData();
  // The key has to name whatever the cached picture depends on: map, section, road and camera.
  // Anything new that alters the ground or lanes must be added, or the old layer would be shown
  // again.
  char layerKey[160];
  std::snprintf(layerKey, sizeof layerKey, "battle-ground|%p|%s|%s|%.3f|%.3f|%.3f|%.3f",
                static_cast<const void*>(scene->map), section ? section->prefab.c_str() : "",
                section ? section->roadName.c_str() : "", camera.focus.x, camera.focus.z, camera.orthoSize,
                camera.pitchDegrees);
  canvas.DrawStaticLayer(layerKey, [&](Canvas2D& layer) {
    layer.DrawSprite("bg_battle", {0, 0, 1080, 1920});
    if (scene->map) DrawLanes(layer, camera);
  });
  if (scene->map) {
    // auto makes a copy, so sorting for display leaves the map's own order alone; BattlePick
    // settles equal distances by that order.
    auto builds = scene->map->Builds();
    // Lower buildings in front.
    std::sort(builds.begin(), builds.end(),
              [](BuildBaseMgr* a, BuildBaseMgr* b) { return a->Position().z > b->Position().z; });
    for (BuildBaseMgr* b : builds)
      if (b) DrawBuild(canvas, camera, *b);
    // Units follow all the buildings, so soldiers, arrows and heroes are painted over them.
    DrawUnits(canvas, camera);
    DrawMarchingHeroes(canvas, camera, GetEngine());
  }
  // A copy: an overlay may register another while drawing.
  const std::vector<IBattleOverlay*> overlays = IBattleOverlay::All();
  for (IBattleOverlay* overlay : overlays) overlay->DrawWorldOverlay(canvas, camera);
  DrawBuildTips(canvas, camera);
  DrawHud(canvas);
}

void BattleView::DrawLanes(Canvas2D& canvas, const engine::Camera& camera) {
  engine::GameObject* lanes = scene->map->GetGameObject()->Find("Lanes");
  // Without a Lanes object the battle shows the bare background.
  if (lanes == nullptr) return;
  const LaneStyle style =
      LaneStyleFor(scene->OnGetCurrentSectionData() ? scene->OnGetCurrentSectionData()->roadName : "");
  const float ppu = camera.PixelsPerUnit();
  // The first pass lays the borders of all lanes and the second their surfaces. Done lane by lane,
  // a later border would cut across an earlier surface at a crossing.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < lanes->ChildCount(); ++i) {
      auto* lane = lanes->GetChild(i)->GetComponent<Lane>();
      if (lane == nullptr || !lane->path) continue;
      const float length = lane->path->Length();
      // Segments are about 1.5 units long: a 30 unit lane gets 20. The minimum of 2 keeps short
      // lanes from ending up with no segment and a division by zero.
      const int steps = std::max(2, static_cast<int>(length / 1.5f));
      Vec2 prev = camera.WorldToScreen(lane->path->PointAtDistance(0));
      for (int s = 1; s <= steps; ++s) {
        Vec2 next = camera.WorldToScreen(lane->path->PointAtDistance(length * static_cast<float>(s) / steps));
        // The circle's radius is half the line's width, so it rounds the joint where two segments
        // meet at an angle.
        if (pass == 0) {
          canvas.DrawLine(prev, next, style.edge, 3.4f * ppu);
          canvas.FillCircle(next, 1.7f * ppu, style.edge);
        } else {
          canvas.DrawLine(prev, next, style.surface, 2.4f * ppu);
          canvas.FillCircle(next, 1.2f * ppu, style.surface);
        }
        prev = next;
      }
    }
  }
}

// Paints one building back to front. The picture and arrow depend on m_ModeMgr, the plate on
// m_BuildInfoTips, and the two are tested separately, so a building may have either without the
// other.
void BattleView::DrawBuild(Canvas2D& canvas, const engine::Camera& camera, BuildBaseMgr& b) {
  const float ppu = camera.PixelsPerUnit();
  const Vec2 c = camera.WorldToScreen(b.Position());
  const Color side = SideColor(b.m_Type);
  // Returning early leaves an empty point without plate, stars, rings or upgrade bar.
  if (b.m_Kind == BuildKind::EmptyPoint) {
    canvas.FillCircle(c, 1.6f * ppu, Color::Rgb(0x6B4A2B));
    canvas.FillCircle(c, 1.1f * ppu, Color::Rgb(0xB08E5C));
    return;
  }
  // size is the picture's side in pixels, and most offsets below are fractions of it: at 20 pixels
  // per unit it is 260 for an occupy point and 200 for other buildings.
  const float size = (b.m_Kind == BuildKind::OccupyPoint ? 13.f : 10.f) * ppu;

  // Ground shadow and side ring.
  canvas.FillCircle({c.x, c.y + size * 0.3f}, size * 0.4f, Color::Rgb(0x000000, 45));
  // With a view the highlight is the view's, and with a HUD panel the
  // skill-drop mark is the panel's.
  const bool selected = b.m_ModeMgr ? b.m_ModeMgr->selcetEffect : b.selectEffect;
  const bool skillMark = b.canUseSkill && b.m_BuildInfoTips == nullptr;
  if (selected || skillMark) {
    // Green wins over yellow when a building is both selected and open to a skill.
    Color ring = skillMark ? Color::Rgb(0x4CFF6A) : Color::Rgb(0xFFF27A);
    canvas.DrawRing({c.x, c.y + size * 0.2f}, size * 0.58f, 0.6f * ppu, ring);
  }
  // A tower's reach while a target is in it; with a view the view draws it.
  if (const auto* firing = b.m_Kind == BuildKind::Turret ? b.GetComponent<ExpeditionTurretMgr>() : nullptr;
      firing && firing->rangeShown && !b.m_ModeMgr)
    canvas.DrawRing(c, firing->radius * ppu, 3, side.WithAlpha(static_cast<uint8_t>(70)));

  // At 0.62 this gold ring runs outside the selection ring's 0.58, so both can be seen together.
  if (b.isFinalityBuild) canvas.DrawRing(c, size * 0.62f, 0.5f * ppu, kGold);
  const double now = GetEngine().Time().Time();
  if (b.m_ModeMgr) {
    BuildingOverlayView::DrawPicture(canvas, c, size, ppu, b, *b.m_ModeMgr, now);
    BuildingOverlayView::DrawArrow(canvas, camera, *b.m_ModeMgr);
  } else {
    engine::DrawParams params;
    if (b.attackLook) params.tint = Color::Rgb(0xFF9A9A);
    canvas.DrawSprite(SpriteName(b.m_Type, b.m_Kind, b.startLevel),
                      {c.x - size / 2, c.y - size / 2, size, size}, params);
  }

  // Drag arrow of a building without a view.
  if (b.arrowTarget && !b.m_ModeMgr) {
    Vec2 t = camera.WorldToScreen(*b.arrowTarget);
    float dx = t.x - c.x, dy = t.y - c.y, len = std::hypot(dx, dy);
    // Below 8 pixels the direction is unsteady, and at zero the division would fail, so no arrow
    // is drawn.
    if (len > 8) {
      float ux = dx / len, uy = dy / len;
      canvas.DrawLine(c, t, Color::Rgb(0xFFFFFF, 200), 0.9f * ppu);
      // The head's corners lie 2.2 units behind the tip and 1.3 to either side. Pointing right at
      // (300, 100) with 10 pixels per unit, they are (278, 113) and (278, 87).
      Vec2 l{t.x - ux * 2.2f * ppu - uy * 1.3f * ppu, t.y - uy * 2.2f * ppu + ux * 1.3f * ppu};
      Vec2 r{t.x - ux * 2.2f * ppu + uy * 1.3f * ppu, t.y - uy * 2.2f * ppu - ux * 1.3f * ppu};
      canvas.FillPolygon({t, l, r}, Color::Rgb(0xFFFFFF, 230));
    }
  }

  if (b.m_BuildInfoTips) {
    // The panel is updated before active is read, so the test sees this frame's state.
    b.m_BuildInfoTips->UpdateHUD(b.Position(), b.GetHeight(), &camera);
    if (b.m_BuildInfoTips->active)
      BuildingOverlayView::DrawPanel(canvas, c, size, ppu, b, *b.m_BuildInfoTips, now);
    DrawUpgradeBar(canvas, ppu, c, size, b);
    // The panel has its own strength plate and level badge, so the simple ones below are skipped.
    return;
  }

  // Soldier count on a plate under the building.
  const float plateW = 4.6f * ppu, plateH = 2.2f * ppu;
  RectF plate{c.x - plateW / 2, c.y + size * 0.38f, plateW, plateH};
  canvas.FillRoundedRect(plate, plateH / 2, side.WithAlpha(static_cast<uint8_t>(230)));
  canvas.DrawText(std::to_string(b.SoldierNum), Label(plateH * 0.8f), plate);

  // Level stars above.
  const int stars = std::max(1, b.startLevel);
  const float star = 2.4f * ppu;
  // Half the row's width left of centre: three stars of 48 pixels start 72 to the left. A level of
  // 0 or less still shows one star.
  const float x0 = c.x - star * static_cast<float>(stars) / 2;
  for (int i = 0; i < stars; ++i)
    canvas.DrawSprite("icon_star",
                      {x0 + star * static_cast<float>(i), c.y - size * 0.5f - star * 0.6f, star, star});

  DrawUpgradeBar(canvas, ppu, c, size, b);
}

// Must run each frame for idle buildings as well: the else branch forgets the old start time, so
// that a second upgrade begins with an empty bar.
void BattleView::DrawUpgradeBar(Canvas2D& canvas, float ppu, Vec2 c, float size, const BuildBaseMgr& b) {
  if (b.isUpGrade) {
    double now = GetEngine().Time().Time();
    // try_emplace keeps the time already stored. An upgrade first seen at 12 with an upgradeTime
    // of 8 is a quarter done at 14. The building's address serves as a key and is not followed.
    auto [it, fresh] = upgradeStart_.try_emplace(&b, now);
    (void)fresh;
    // A time of zero or less shows a full bar instead of dividing by it.
    float done = b.upgradeTime > 0 ? static_cast<float>((now - it->second) / b.upgradeTime) : 1.f;
    done = std::clamp(done, 0.f, 1.f);
    RectF bar{c.x - size * 0.4f, c.y - size * 0.5f - 0.9f * ppu, size * 0.8f, 0.7f * ppu};
    canvas.FillRoundedRect(bar, bar.h / 2, Color::Rgb(0x1A1A1A, 200));
    canvas.FillRoundedRect({bar.x, bar.y, bar.w * done, bar.h}, bar.h / 2, Color::Rgb(0x5FE36B));
  } else {
    upgradeStart_.erase(&b);
  }
}

void BattleView::DrawBuildTips(Canvas2D& canvas, const engine::Camera& camera) {
  if (tips_ == nullptr) return;
  // Refreshed at each draw, so the tips manager holds the camera in use now.
  tips_->camera = &camera;
  BuildingOverlayView::DrawTips(canvas, *tips_, GetEngine().Time().Time());
}

// Soldiers come from the registry side by side, arrows from a search of the whole engine; without
// a registry the arrows are still drawn.
void BattleView::DrawUnits(Canvas2D& canvas, const engine::Camera& camera) {
  const float ppu = camera.PixelsPerUnit();
  if (auto* registry = scene->buildMgr) {
    for (BuildBelong side : {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy}) {
      for (ISoldierPathFinding* u : registry->GetSoldiersByBelong(side)) {
        if (u == nullptr) continue;
        Vec2 p = camera.WorldToScreen(u->GetPosition());
        // A frozen soldier takes the ice colour.
        const auto* walker = dynamic_cast<const SoldierPathFinding*>(u);
        const Color body = walker && walker->frozenTint ? Color::Rgb(0x9FD8FF) : SideColor(side);
        // A little soldier: shadow, body, head, spear.
        canvas.FillCircle({p.x, p.y + 0.9f * ppu}, 0.8f * ppu, Color::Rgb(0x000000, 70));
        canvas.FillRoundedRect({p.x - 0.55f * ppu, p.y - 0.6f * ppu, 1.1f * ppu, 1.5f * ppu}, 0.4f * ppu,
                               body);
        canvas.FillCircle({p.x, p.y - 1.0f * ppu}, 0.5f * ppu, Color::Rgb(0xF2D2A9));
        canvas.DrawLine({p.x + 0.7f * ppu, p.y + 0.9f * ppu}, {p.x + 0.7f * ppu, p.y - 1.9f * ppu},
                        Color::Rgb(0x5A3B1E), 0.22f * ppu);
      }
    }
  }
  for (TurretBullet* arrow : GetEngine().FindObjectsOfType<TurretBullet>()) {
    Vec2 p = camera.WorldToScreen(arrow->position);
    canvas.DrawSprite(TurretBullet::GetIcon(arrow->m_type),
                      {p.x - 1.2f * ppu, p.y - 0.4f * ppu, 2.4f * ppu, 0.8f * ppu});
  }
}

// Uses fixed coordinates on the 1080 by 1920 canvas and relies on paint order: pause popup,
// result, cover, then error text. The cover therefore hides the popup and result, while an error
// stays readable above it.
void BattleView::DrawHud(Canvas2D& canvas) {
  // Top bar: strength of both sides and the countdown.
  canvas.FillRect({0, 0, 1080, 200}, Color::Rgb(0x1B120A, 170));
  const float barX = 60, barY = 130, barW = 960, barH = 40;
  // A playerBar of 0.25 gives 240 of the 960 pixels.
  const float split = barW * scene->playerBar;
  canvas.FillRoundedRect({barX - 4, barY - 4, barW + 8, barH + 8}, 24, kInk);
  // The enemy's colour fills the whole bar and the player's part is laid over it, so the remainder
  // needs no width of its own.
  canvas.FillRoundedRect({barX, barY, barW, barH}, 20, SideColor(BuildBelong::Enemy));
  canvas.FillRoundedRect({barX, barY, split, barH}, 20, SideColor(BuildBelong::Player));
  canvas.DrawText(scene->playerNumText, Label(32, engine::colors::White, TextAlign::Left),
                  {barX + 20, barY, 300, barH});
  canvas.DrawText(scene->enemyNumText, Label(32, engine::colors::White, TextAlign::Right),
                  {barX + barW - 320, barY, 300, barH});
  if (auto* clock = scene->timeScaleMgr) {
    canvas.FillRoundedRect({400, 22, 280, 90}, 30, Color::Rgb(0x3A2614, 230));
    canvas.DrawText(clock->m_ResidueTime, Label(60, kGold), {400, 22, 280, 90});
    if (clock->游戏速度Active) canvas.DrawText(clock->游戏速度, Label(40), {700, 40, 120, 60});
    if (clock->决战时刻Active)
      canvas.DrawText("决战时刻", Label(72, Color::Rgb(0xFF5A3C)), {0, 250, 1080, 110});
  }
  if (auto* tips = scene->m_MissionTips) {
    if (tips->m_CompleteObjActive && !tips->m_Des_Complete.empty()) {
      canvas.FillRoundedRect({30, 210, 620, 60}, 20, Color::Rgb(0x000000, 120));
      TextStyle s = Label(32, engine::colors::White, TextAlign::Left);
      canvas.DrawText(tips->m_Des_Complete, s, {50, 210, 600, 60});
    }
    if (tips->m_TipsObjActive) {
      // The offset moves ribbon and texts together: a tween value of 1000 shifts them 540 pixels.
      const float x = tips->m_TipsTweenTranX * 0.54f;  // the banner's local units are 2000 px wide
      engine::DrawParams fade;
      fade.alpha = std::clamp(tips->m_TipsBgAlpha, 0.f, 1.f);
      canvas.DrawSprite("ribbon", {90 + x, 760, 900, 260}, fade);
      canvas.DrawText(tips->m_SectionName, Label(60, kGold), {90 + x, 785, 900, 100}, fade);
      canvas.DrawText(tips->m_Des, Label(44), {90 + x, 885, 900, 90}, fade);
    }
  }
  // Fetched again, since the list may have changed while the world overlays were drawn.
  const std::vector<IBattleOverlay*> overlays = IBattleOverlay::All();
  for (IBattleOverlay* overlay : overlays) overlay->DrawHudOverlay(canvas);
  if (scene->pauseButtonShown) {
    canvas.FillCircle(kPauseButton.Center(), kPauseButton.w / 2, Color::Rgb(0x3A2614, 230));
    canvas.DrawRing(kPauseButton.Center(), kPauseButton.w / 2, 5, kGold);
    // The two strokes span 32 to 64 of the 96 pixel button, so the pair is centred on 48.
    canvas.FillRect({kPauseButton.x + 32, kPauseButton.y + 26, 10, 44}, kGold);
    canvas.FillRect({kPauseButton.x + 54, kPauseButton.y + 26, 10, 44}, kGold);
  }
  if (scene->isPauseGame) {
    canvas.FillRect({0, 0, 1080, 1920}, Color::Rgb(0x000000, 140));
    canvas.DrawSprite("panel", {190, 560, 700, 820});
    canvas.DrawText("暂停", Label(72, kGold), {190, 610, 700, 120});
    for (const PopupButton& b : {kContinue, kRestart, kBack}) {
      canvas.DrawSprite(b.sprite, b.rect);
      canvas.DrawText(b.text, Label(56), b.rect);
    }
  }
  // The outer test asks whether there is a result at all, the inner value whether it was won.
  if (scene->shownResult) {
    canvas.FillRect({0, 0, 1080, 1920}, Color::Rgb(0x000000, 120));
    canvas.DrawSprite("ribbon", {90, 780, 900, 260});
    canvas.DrawText(*scene->shownResult ? "胜利！" : "战败", Label(110, kGold), {90, 800, 900, 180});
  }
  if (scene->coverActive) {
    // Clamped before the cast, since a value such as 1.2 * 255 = 306 does not fit in a uint8_t.
    const float alpha = std::clamp(scene->coverAlpha, 0.f, 1.f);
    canvas.FillRect({0, 0, 1080, 1920}, Color::Rgb(0x000000, static_cast<uint8_t>(alpha * 255)));
  }
  if (!scene->errorText.empty()) {
    canvas.FillRoundedRect({90, 860, 900, 200}, 30, Color::Rgb(0x000000, 200));
    canvas.DrawText(scene->errorText, Label(48), {90, 860, 900, 200});
  }
}

}  // namespace siege::battle
