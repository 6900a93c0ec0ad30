/*
 * Connects the front end, the combat HUD and the player's sending for one battle. OnEnable hangs
 * Draw on the front end's world pass. Update polls the pointer and passes the result on through
 * the player's pointerHeld flag and the shared SoldierSending::WarWill. Draw reads back the state
 * of the HUD and of the objects found in the engine and paints the field, then the HUD, then the
 * optional drawOver layer. Drawing changes none of that state, and it needs the MainSceneUI
 * instance, without which both painting halves return at once.
 */
#include "legacy/ui/CombatView.h"

#include <algorithm>
#include <cmath>

#include "battle/view/ViewStyle.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "legacy/combat/CombatModels.h"
#include "legacy/combat/CombatValue.h"
#include "legacy/effects/AttackEffect.h"
#include "legacy/hud/CombatHud.h"
#include "legacy/sending/SendSoldier.h"
#include "legacy/sending/SoldierBufferPool.h"
#include "legacy/sending/SoldierSending.h"
#include "legacy/soldiers/Soldier.h"
#include "legacy/soldiers/SoldierKinds.h"

namespace siege::legacy {

using battle::view::kGold;
using battle::view::kInk;
using battle::view::Label;
using engine::Color;
using engine::RectF;
using engine::TextAlign;
using engine::Vec2;

namespace {

// Indexed by the integer value of CountryType and by the side loops below, so kSide, kSideName and
// kBases must keep the same order, with the player's side at 0.
const Color kSide[3] = {Color::Rgb(0x2F7BE0), Color::Rgb(0xD8402F), Color::Rgb(0x9A52D6)};
const char* const kSideName[3] = {"我方", "红军", "紫军"};
// Ground positions in world units: the Vec2's y is used as world z, since height is zero for a
// base.
const Vec2 kBases[3] = {{0, -26}, {-20, 22}, {20, 22}};

// The IsSide test guards the array index; a country that is not a side gets plain grey.
Color SideColor(CountryType c) { return IsSide(c) ? kSide[static_cast<int>(c)] : Color::Rgb(0x8C8C8C); }

// The war-will skill: its button, how long it lasts and its cool-down.
constexpr Vec2 kSkillButton{960, 1560};
// Radius is in canvas pixels, the other two in seconds. DrawHud paints the button with a literal
// 80, so a new radius must be changed there too or the touch area and the picture part ways.
constexpr float kSkillRadius = 80, kSkillSeconds = 5, kSkillCooldown = 10;

// The sending area: below the HUD's top bar and above its skill row.
bool OnField(Vec2 p) { return p.y > 330 && p.y < 1650; }

}  // namespace

// The callback captures this as a raw pointer, so OnDisable has to take it off before the view
// goes away. Without a front end hooked_ stays false and there is nothing to undo.
void CombatView::OnEnable() {
  auto* front = engine::FrontEnd::CurrentOrNull();
  if (!front) return;
  front->drawWorld = [this](engine::Canvas2D& canvas) { Draw(canvas); };
  hooked_ = true;
}

// Clears the callback just when this view installed it, so a view that never hooked does not wipe
// another's drawing. The front end is looked up afresh because it may have gone since OnEnable.
void CombatView::OnDisable() {
  if (!hooked_) return;
  hooked_ = false;
  if (auto* front = engine::FrontEnd::CurrentOrNull()) front->drawWorld = nullptr;
}

// Needs both the HUD and a player; with either missing the frame is skipped and pointerHeld and
// WarWill keep their last values.
void CombatView::Update() {
  MainSceneUI* hud = MainSceneUI::Instance();
  if (!hud || !player) return;
  const bool sending = hud->CurrentGameState == MainSceneUI::UIState::PlaySend;
  // A bot counts as holding all the time and the pointer is not read for it. With neither bot nor
  // front end, held stays false.
  bool held = bot;
  if (auto* front = engine::FrontEnd::CurrentOrNull(); front && !bot) {
    const engine::Input& input = front->GetInput();
    held = input.GetMouseButton(0) && OnField(input.MousePosition());
  }
  // A tap on the skill button: the player's soldiers pass standing walls for a while.
  auto* skill = hud->GetComponent<UIButtonSkill>();
  // The skill answers to the pointer even when the bot does the sending, so this test leaves bot
  // out.
  if (auto* front = engine::FrontEnd::CurrentOrNull(); front && skill) {
    const engine::Input& input = front->GetInput();
    // Squared lengths are compared to spare a square root. A press 60 right and 50 below the
    // centre gives 3600 + 2500 = 6100, under 6400, and hits; 60 and 60 gives 7200 and misses.
    const Vec2 d = input.MousePosition() - kSkillButton;
    if (input.GetMouseButtonDown(0) && skill->Clickable && sending && d.x * d.x + d.y * d.y < kSkillRadius * kSkillRadius)
      skill->SetCDTime(kSkillSeconds, kSkillCooldown);
  }
  // Copied on each update instead of once on the tap, so the shared flag drops again as soon as
  // InSkill does.
  if (skill) SoldierSending::WarWill = skill->InSkill;
  // Holding counts in the PlaySend state alone; leaving that state releases the pointer even if
  // the finger is still down.
  player->pointerHeld = sending && held;
  if (player->m_SoldierBufferPool) hud->SetImageSoldierCount(player->m_SoldierBufferPool->SoldierCountUi());
}

// Later calls paint over earlier ones, so this order is the layering. drawOver runs even when the
// HUD is missing and the other two have drawn nothing.
void CombatView::Draw(engine::Canvas2D& canvas) {
  DrawField(canvas);
  DrawHud(canvas);
  if (drawOver) drawOver(canvas);
}

// Sizes are in world units multiplied by ppu, so figures grow and shrink with the camera. There is
// no depth test: what is painted later covers what came before, from the ground up to the damage
// numbers.
void CombatView::DrawField(engine::Canvas2D& canvas) {
  MainSceneUI* hud = MainSceneUI::Instance();
  if (!hud) return;
  const engine::Camera& cam = hud->m_Camera;
  const float ppu = cam.PixelsPerUnit();
  canvas.Clear(Color::Rgb(0x6E8B3D));
  canvas.FillCircle(cam.WorldToScreen({0, 0, 0}), 13 * ppu, Color::Rgb(0xB89A62));
  canvas.DrawRing(cam.WorldToScreen({0, 0, 0}), 13 * ppu, 0.5f * ppu, Color::Rgb(0x7A5E34));
  const int foes = CombatValue::FoeCount;
  for (int side = 0; side < 3; ++side) {
    // Side 0 is the player and is drawn whatever the foe count. With FoeCount 1, sides 0 and 1
    // pass and side 2 is skipped.
    if (side > 0 && side > foes) continue;
    const Vec2 base = cam.WorldToScreen({kBases[side].x, 0, kBases[side].y});
    canvas.DrawLine(base, cam.WorldToScreen({0, 0, 0}), Color::Rgb(0x8A7046, 200), 3 * ppu);
    // The pad is 12 by 5 units, so taking off half of each, 6 and 2.5, centres it on the base.
    canvas.FillRoundedRect({base.x - 6 * ppu, base.y - 2.5f * ppu, 12 * ppu, 5 * ppu}, ppu,
                           kSide[side].WithAlpha(static_cast<uint8_t>(90)));
  }
  // The fallen lie where they fell, fading.
  for (auto* body : GetEngine().FindObjectsOfType<DeadObject>()) {
    const Vec2 p = cam.WorldToScreen(body->position);
    // Runs from 1 at death to 0 at LingerSeconds; halfway it is 0.5, giving alpha 75 of the full
    // 150. The clamp keeps the byte conversion in range if a body outlives its time.
    const float a = std::clamp(1 - body->Age() / DeadObject::LingerSeconds, 0.f, 1.f);
    canvas.FillRoundedRect({p.x - 0.55f * ppu, p.y + 0.1f * ppu, 1.1f * ppu, 0.45f * ppu}, 0.2f * ppu,
                           SideColor(body->side).WithAlpha(static_cast<uint8_t>(a * 150)));
  }
  // The path and the bomb are separate switches on the same effect, so either can show without the
  // other.
  for (auto* blast : GetEngine().FindObjectsOfType<AttackEffect_SoldierTypeD>()) {
    if (blast->GameObjectPath)
      canvas.DrawLine(cam.WorldToScreen(blast->pathFrom), cam.WorldToScreen(blast->pathTo), Color::Rgb(0x9FE8FF, 220),
                      0.2f * ppu);
    if (blast->GameObjectBomb) {
      // The same fade drives both shapes from different peaks: at half of BombSeconds the fill has
      // alpha 55 and the ring 127.
      const float a = std::clamp(1 - blast->BombAge() / AttackEffect_SoldierTypeD::BombSeconds, 0.f, 1.f);
      const Vec2 p = cam.WorldToScreen(blast->bombAt);
      canvas.FillCircle(p, 3 * ppu, Color::Rgb(0xFF8A2A, static_cast<uint8_t>(a * 110)));
      canvas.DrawRing(p, 3 * ppu, 0.15f * ppu, Color::Rgb(0xFFD36B, static_cast<uint8_t>(a * 255)));
    }
  }
  // Soldiers, far ones first so near ones stand in front.
  std::vector<Soldier*> soldiers = GetEngine().FindObjectsOfType<Soldier>();
  // Larger z is farther away and goes first. Sorting reorders just this local list of pointers.
  std::sort(soldiers.begin(), soldiers.end(), [](Soldier* a, Soldier* b) { return a->Position().z > b->Position().z; });
  for (Soldier* s : soldiers) {
    const Vec2 p = cam.WorldToScreen(s->Position());
    const Color body = SideColor(s->m_CountryType);
    // True for bosses as well, so the scale below must test Boss first or a boss would get the
    // hero's 1.6.
    const bool hero = s->m_SoldierType == SoldierType::Hero || s->m_SoldierType == SoldierType::Boss;
    // Heroes and bosses stand taller; the special kinds wear a gold ring.
    const float k = s->m_SoldierType == SoldierType::Boss ? 2.2f : hero ? 1.6f : 1.0f;
    canvas.FillCircle({p.x, p.y + 0.45f * ppu}, 0.45f * k * ppu, Color::Rgb(0x000000, 70));
    if (dynamic_cast<SoldierSuperKind*>(s)) canvas.DrawRing({p.x, p.y + 0.45f * ppu}, 0.75f * ppu, 0.2f * ppu, kGold);
    // The height term cancels out at the bottom edge: 0.45 - k + k is 0.45 for any k. Feet
    // therefore stay on the shadow and a larger k grows upwards; a hero of 1.6 reaches from -1.15
    // to 0.45 units.
    canvas.FillRoundedRect({p.x - 0.4f * k * ppu, p.y + (0.45f - 1.0f * k) * ppu, 0.8f * k * ppu, 1.0f * k * ppu},
                           0.3f * k * ppu, body);
    // Sits 0.25 units above the top of the body at any scale: for k = 1 the body starts at -0.55
    // and the head is centred at -0.8.
    const Vec2 head{p.x, p.y + (0.2f - 1.0f * k) * ppu};
    canvas.FillCircle(head, 0.32f * k * ppu, Color::Rgb(0xF2D2A9));
    if (hero)  // a crown
      canvas.FillRoundedRect({head.x - 0.3f * k * ppu, head.y - 0.55f * k * ppu, 0.6f * k * ppu, 0.25f * k * ppu},
                             0.05f * ppu, kGold);
    // Heroes and bosses are mapped to SoldierTypeA, which has no case of its own, so they fall to
    // the default and carry the blade whatever their real type.
    switch (hero ? SoldierType::SoldierTypeA : s->m_SoldierType) {
      case SoldierType::SoldierTypeB:  // archer: a bow
        canvas.DrawRing({p.x + 0.5f * ppu, p.y - 0.2f * ppu}, 0.35f * ppu, 0.08f * ppu, Color::Rgb(0x6B4A2B));
        break;
      case SoldierType::SoldierTypeC:  // cavalry: a lance
        canvas.DrawLine({p.x - 0.6f * ppu, p.y + 0.3f * ppu}, {p.x + 0.7f * ppu, p.y - 0.9f * ppu},
                        Color::Rgb(0xD9D9D9), 0.12f * ppu);
        break;
      case SoldierType::SoldierTypeD:  // mage: an orb
        canvas.FillCircle({p.x + 0.55f * ppu, p.y - 0.5f * ppu}, 0.2f * ppu, Color::Rgb(0x9FE8FF));
        break;
      default:  // warrior: a blade
        canvas.DrawLine({p.x + 0.5f * ppu, p.y + 0.2f * ppu}, {p.x + 0.5f * ppu, p.y - 0.9f * ppu},
                        Color::Rgb(0xE6E6E6), 0.12f * ppu);
        break;
    }
  }
  // The rider is held through a handle that can come back null, so it is fetched and tested before
  // its position is read.
  for (auto* sweep : GetEngine().FindObjectsOfType<AttackEffect_SoldierTypeC>())
    if (Soldier* rider = sweep->rider.Get(); rider && sweep->GameObjectEffect)
      canvas.DrawRing(cam.WorldToScreen(rider->Position()), 2 * ppu, 0.25f * ppu, Color::Rgb(0xFFF2B0, 200));
  for (auto* shot : GetEngine().FindObjectsOfType<AttackEffectLongDistance>()) {
    const Vec2 p = cam.WorldToScreen(shot->Position());
    // The gold disc is smaller than the dark one beneath, which leaves a rim that keeps the shot
    // visible on the sandy ground.
    canvas.FillCircle(p, 0.22f * ppu, Color::Rgb(0x3A2614));
    canvas.FillCircle(p, 0.14f * ppu, kGold);
  }
  for (auto* hit : GetEngine().FindObjectsOfType<AttackEffectNormalAttack>()) {
    // Falls from 1 to 0 over ShowSeconds while the ring widens from 0.3 to 0.7 units; halfway the
    // radius is 0.5. It is clamped just for the alpha, where a negative value must not reach the
    // byte conversion.
    const float a = 1 - hit->Age() / AttackEffectNormalAttack::ShowSeconds;
    const Vec2 p = cam.WorldToScreen(hit->Position());
    canvas.DrawRing(p, (0.3f + 0.4f * (1 - a)) * ppu, 0.1f * ppu,
                    Color::Rgb(0xFFF2B0, static_cast<uint8_t>(std::clamp(a, 0.f, 1.f) * 255)));
  }
  for (auto* bar : GetEngine().FindObjectsOfType<HeroBloodUI>()) {
    // anchoredPosition is already in canvas pixels, so no camera call is made. The 120 by 20 bar
    // is centred on it, and a blood value of 0.5 fills 60 pixels.
    const RectF r{bar->anchoredPosition.x - 60, bar->anchoredPosition.y - 10, 120, 20};
    canvas.FillRoundedRect(r, 10, Color::Rgb(0x1A1A1A, 200));
    canvas.FillRoundedRect({r.x, r.y, r.w * std::clamp(bar->ImageBlood, 0.f, 1.f), r.h}, 10, bar->barColor);
    canvas.DrawText(bar->text_HeroLv, Label(22), {r.x - 50, r.y - 6, 44, 32});
  }
  for (auto* text : GetEngine().FindObjectsOfType<DamageText>()) {
    // A text scaled to nothing, or below, has nothing to show and is left out before any drawing
    // parameters are built.
    if (text->scale <= 0) continue;
    engine::DrawParams params;
    params.scale = {text->scale, text->scale};
    const Vec2 p = text->anchoredPosition;
    // Canvas y grows downwards, so subtracting rise floats the number up.
    canvas.DrawText(text->text, Label(30, Color::Rgb(0xFF6B4A)), {p.x - 100, p.y - 40 - text->rise, 200, 40}, params);
  }
}

// Laid out in fixed pixels on a 1080 by 1920 canvas, independent of the camera. The panel flags on
// the HUD decide what shows; the result panel is painted last so that its dimming covers the rest.
void CombatView::DrawHud(engine::Canvas2D& canvas) {
  MainSceneUI* hud = MainSceneUI::Instance();
  if (!hud) return;
  // Top bar: level, clock and the three sides' strength.
  canvas.FillRect({0, 0, 1080, 320}, Color::Rgb(0x1B120A, 180));
  canvas.DrawText("第" + hud->TextMapLevel + "关", Label(44, kGold, TextAlign::Left), {40, 30, 300, 70});
  if (hud->PanelPlaySend || hud->PanelPrepare) {
    canvas.FillRoundedRect({400, 22, 280, 90}, 30, Color::Rgb(0x3A2614, 230));
    canvas.DrawText(hud->TextTime, Label(60, kGold), {400, 22, 280, 90});
  }
  // The strength rows need both the BloodUI and its offset object; otherwise the top bar stays
  // without them.
  if (BloodUI* blood = hud->m_Blood; blood && blood->GameObjectOffset) {
    const int foes = CombatValue::FoeCount;
    for (int side = 0; side < 3; ++side) {
      const float y = 130 + static_cast<float>(side) * 60;
      // An absent foe keeps its row, with a grey name and an empty bar, so the layout does not
      // move with FoeCount. The rows lie at y 130, 190 and 250.
      const bool present = side == 0 || side <= foes;
      canvas.DrawText(kSideName[side], Label(32, present ? engine::colors::White : Color::Rgb(0x8C8C8C)), {40, y, 120, 44});
      const RectF bar{170, y + 4, 640, 36};
      canvas.FillRoundedRect({bar.x - 3, bar.y - 3, bar.w + 6, bar.h + 6}, 20, kInk);
      canvas.FillRoundedRect(bar, 18, Color::Rgb(0x3A3A3A));
      // ImageBlood is a share from 0 to 1, clamped so a bar cannot leave its frame: 0.25 gives 160
      // of 640 pixels. At zero the fill is skipped altogether.
      const float fill = present ? std::clamp(blood->ImageBlood[static_cast<std::size_t>(side)], 0.f, 1.f) : 0;
      if (fill > 0) canvas.FillRoundedRect({bar.x, bar.y, bar.w * fill, bar.h}, 18, kSide[side]);
      canvas.DrawText(blood->TextMilitaryStrength[static_cast<std::size_t>(side)], Label(30, engine::colors::White,
                      TextAlign::Left), {830, y, 220, 44});
    }
  }
  // The send gauge along the bottom while sending.
  if (hud->ImageSoldierCountShown) {
    const RectF g{140, 1700, 800, 48};
    canvas.FillRoundedRect({g.x - 4, g.y - 4, g.w + 8, g.h + 8}, 28, kInk);
    canvas.FillRoundedRect(g, 24, Color::Rgb(0x3A3A3A));
    canvas.FillRoundedRect({g.x, g.y, g.w * std::clamp(hud->ImageSoldierCount, 0.f, 1.f), g.h}, 24,
                           Color::Rgb(0x5FE36B));
    canvas.DrawText("按住战场派兵", Label(36), {g.x, g.y - 70, g.w, 60});
  }
  if (auto* skill = hud->GetComponent<UIButtonSkill>(); skill) {
    const Vec2 c = kSkillButton;
    canvas.FillCircle(c, 80, skill->Clickable ? Color::Rgb(0x3A2614, 235) : Color::Rgb(0x444444, 235));
    canvas.DrawRing(c, 80, 6, skill->Clickable ? kGold : Color::Rgb(0x888888));
    // InSkill is tested before inCD, so while the skill runs its remaining time wins over the
    // cool-down clock; the plain name shows when neither applies.
    canvas.DrawText(skill->InSkill ? skill->TextTimeSkillKeep : skill->inCD ? skill->TextTimeClock : "战意",
                    Label(40, skill->Clickable ? kGold : engine::colors::White), {c.x - 80, c.y - 40, 160, 80});
  }
  if (hud->PanelPrepare)
    canvas.DrawText("准备", Label(96, kGold), {0, 800, 1080, 140});
  if (hud->PanelPlayCombat)
    canvas.DrawText("战斗中", Label(48, kGold), {400, 22, 280, 90});
  if (hud->PanelComplete) {
    canvas.FillRect({0, 0, 1080, 1920}, Color::Rgb(0x000000, 120));
    canvas.DrawSprite("ribbon", {90, 780, 900, 260});
    // Without a CombatModels instance the result reads as a defeat.
    const bool won = CombatModels::Instance() && CombatModels::Instance()->HumanWon();
    canvas.DrawText(won ? "胜利！" : "战败", Label(110, kGold), {90, 800, 900, 180});
  }
}

}  // namespace siege::legacy
