/*
 * Connects the result logic to the HUD, input and canvas. Start builds either the combat or the
 * challenge result, and exactly one of combat_ and challenge_ is set, with screen_ pointing at the
 * same object. The HUD's completion event opens that screen; until its gameOver flag is set,
 * Update and Draw do nothing. After that, Update turns a key or tap into a call on the result, and
 * Draw reads the result's fields afresh on each call, so no drawing state is kept here.
 */
#include "legacy/ui/CombatResultView.h"

#include <algorithm>
#include <cmath>

#include "battle/view/ViewStyle.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "legacy/hud/CombatHud.h"
#include "legacy/result/ResultScreens.h"
#include "shell/SoundControl.h"
#include "shell/arena/ArenaRewardComponent.h"

namespace siege::legacy {

using battle::view::kGold;
using battle::view::kInk;
using battle::view::Label;
using engine::Color;
using engine::RectF;
using engine::Vec2;

namespace {

// Edges count as inside: Continue takes taps from x 340 to 740 and y 1500 to 1620.
bool Inside(const RectF& r, Vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

void Button(engine::Canvas2D& canvas, const RectF& r, std::string_view text) {
  // The dark rim is the same shape grown by 4 on each side and must be drawn first; its corner
  // radius grows by 4 as well, which keeps the rim even.
  canvas.FillRoundedRect({r.x - 4, r.y - 4, r.w + 8, r.h + 8}, 34, kInk);
  canvas.FillRoundedRect(r, 30, Color::Rgb(0xE8A23A));
  canvas.DrawText(text, Label(46, engine::colors::White), r);
}

}  // namespace

void CombatResultView::Start() {
  engine::GameObject* o = GetGameObject();
  auto* relive = o->AddComponent<UIGameOverCombatRelive>();
  if (challenge) {
    challenge_ = o->AddComponent<UIGameOverChallenge>();
    challenge_->m_UIGameOverCombatRelive = relive;
    screen_ = challenge_;
  } else {
    combat_ = o->AddComponent<UIGameOverCombat>();
    combat_->m_DialRotate = o->AddComponent<UIDialRotate>();
    combat_->m_UIBossBox = o->AddComponent<UIBossBox>();
    combat_->m_UIGameOverCombatRelive = relive;
    screen_ = combat_;
  }
  // The link back can be set only now, once the mode has decided which screen exists.
  relive->m_UIGameOver = screen_;
  // The cells are drawn as arena reward views.
  screen_->RewardItemPrefabHasComponent = true;
  screen_->playSound = [](const std::string& name) {
    if (auto* sound = shell::SoundControl::InstanceOrNull()) sound->PlayOneShot(name);
  };
  engine::Engine* engine = &GetEngine();
  screen_->loadScene = [engine](const std::string& name) {
    // A name with no registered scene is ignored, leaving the result on display.
    if (engine->Scenes().HasScene(name)) engine->Scenes().LoadScene(name);
  };
  // The HUD must exist by the time Start runs, since the subscription is not tried again later.
  if (MainSceneUI* hud = MainSceneUI::Instance()) {
    UIGameOver* screen = screen_;
    hud->EventCompeletGame.push_back([screen](bool won) { screen->GameOver(won); });
  }
}

void CombatResultView::Update() {
  if (!screen_ || !screen_->gameOver) return;
  auto* front = engine::FrontEnd::CurrentOrNull();
  if (!front) return;
  const engine::Input& input = front->GetInput();
  // These keys finish the result even while the continue button is hidden, and the return keeps a
  // click in the same frame from acting too.
  if (input.GetKeyDown(engine::Key::Escape) || input.GetKeyDown(engine::Key::Home)) {
    screen_->Finish();
    return;
  }
  if (input.GetMouseButtonDown(0)) Tap(input.MousePosition());
}

// At most one action runs per tap, because each branch returns. AdButton is shared by the
// multiplier offer and the challenge reset, which cannot clash as only one mode's pointer is set.
void CombatResultView::Tap(Vec2 p) {
  if (combat_ && combat_->m_UIBossBox->okShown && combat_->m_UIBossBox->shown && Inside(ChestOk, p)) {
    combat_->m_UIBossBox->OK();
    return;
  }
  // With a multiple of 1 there is nothing extra to gain, so the offer ignores taps.
  if (combat_ && combat_->ButtonAD && combat_->_totalMultiple > 1 && Inside(AdButton, p)) {
    // A watched ad brings the multiplier's gold, once.
    combat_->BuyMultiplier();
    return;
  }
  if (challenge_ && challenge_->ResetButton && Inside(AdButton, p)) {
    challenge_->ResetScene();
    return;
  }
  if (screen_->nextButtonShown && Inside(Continue, p)) screen_->Finish();
}

void CombatResultView::Draw(engine::Canvas2D& canvas) {
  if (!screen_ || !screen_->gameOver) return;
  // Clamping comes before the cast to a byte, keeping the value in range; the darkest mask is 229
  // of 255, so the field still shows through.
  canvas.FillRect(
      {0, 0, 1080, 1920},
      Color::Rgb(0x000000, static_cast<uint8_t>(std::clamp(screen_->maskAlpha, 0.f, 0.9f) * 255)));
  const RectF panel{90, 420, 900, 1260};
  canvas.FillRoundedRect({panel.x - 6, panel.y - 6, panel.w + 12, panel.h + 12}, 46, kInk);
  canvas.FillRoundedRect(panel, 40, Color::Rgb(0xF3E3C3));
  canvas.DrawSprite("ribbon", {140, 360, 800, 200});
  canvas.DrawText(screen_->bannerWin ? "胜利" : "失败", Label(84, kGold), {140, 380, 800, 150});
  canvas.DrawText(screen_->TextLevel, Label(40, kInk), {90, 575, 900, 60});

  if (combat_) {
    // The level-progress icons of this group of ten.
    for (int i = 0; i < 10; ++i) {
      // Centres run from 225 to 855, symmetric about the screen's middle at 540. With levelIcons
      // at 3, the first three circles are gold.
      const Vec2 c{225 + static_cast<float>(i) * 70, 660};
      canvas.FillCircle(c, 24, i < combat_->levelIcons ? kGold : Color::Rgb(0xB8A98A));
    }
    if (combat_->FailedInfo && !screen_->bannerWin)
      canvas.DrawText("兵力不足，提升士兵再来挑战", Label(36, Color::Rgb(0x8A3A2A)), {90, 710, 900, 60});
    if (combat_->ZeroLevelFailed)
      canvas.DrawText("再试一次吧", Label(40, Color::Rgb(0x8A3A2A)), {90, 780, 900, 60});
  }

  // The reward cells, one beside the other.
  if (screen_->contentShown && (screen_->rewardsShown || (combat_ && !combat_->ZeroLevelFailed))) {
    const auto& cells = screen_->cells;
    const float w = 200;
    // Centres the row: three cells start at x 240, and their 180-wide frames begin at 250, 450 and
    // 650.
    float x = 540 - w * static_cast<float>(cells.size()) / 2;
    for (const RewardCell& cell : cells) {
      const RectF r{x + 10, 820, w - 20, 200};
      canvas.FillRoundedRect(r, 24, Color::Rgb(0x6B4A2B));
      // A reward without an icon still gets its frame and amount.
      if (auto icon = shell::ArenaRewardComponent::IconFor(cell.type, cell.heroId))
        canvas.DrawSprite(*icon, {r.x + 40, r.y + 20, r.w - 80, r.w - 80});
      canvas.DrawText(std::to_string(cell.amount), Label(38, engine::colors::White),
                      {r.x, r.y + 140, r.w, 50});
      x += w;
    }
  }

  if (combat_ && combat_->m_DialRotate->shown && !combat_->AdGranted()) {
    const Vec2 c{540, 1180};
    const float radius = 130;
    static const char* const kLabels[6] = {"x2", "x3", "x1", "x2", "x3", "x1"};
    for (int i = 0; i < 6; ++i) {
      // The offset of -120 degrees puts the middle of sector 0 at -90, straight up on a canvas
      // whose y grows downwards. At angle 0 the pointer therefore shows "x2"; at angle 60 sector 1
      // has turned under it and shows "x3".
      const float a0 = (static_cast<float>(i) * 60 - 120 - combat_->m_DialRotate->angle) * 3.14159265f / 180;
      std::vector<Vec2> fan{c};
      // Nine rim points 7.5 degrees apart, joined to the centre, stand in for the curved edge.
      for (int k = 0; k <= 8; ++k) {
        const float a = a0 + static_cast<float>(k) * (60.0f / 8) * 3.14159265f / 180;
        fan.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
      }
      canvas.FillPolygon(fan, i % 2 ? Color::Rgb(0xD8402F) : Color::Rgb(0xE8B923));
      const float mid = a0 + 30 * 3.14159265f / 180;
      canvas.DrawText(
          kLabels[i], Label(32, engine::colors::White),
          {c.x + 0.62f * radius * std::cos(mid) - 40, c.y + 0.62f * radius * std::sin(mid) - 22, 80, 44});
    }
    // The pointer ignores the dial's angle and is drawn after the sectors, since its tip reaches
    // 10 inside the rim.
    canvas.FillPolygon(
        {{c.x - 18, c.y - radius - 24}, {c.x + 18, c.y - radius - 24}, {c.x, c.y - radius + 10}}, kInk);
  }
  // This box overlaps the dial's area, so it has to be drawn later to cover it.
  if (combat_ && combat_->m_UIBossBox->shown) {
    canvas.FillRoundedRect({240, 1060, 600, 260}, 30, Color::Rgb(0x3A2614, 235));
    canvas.DrawText(combat_->m_UIBossBox->FailedInfo, Label(36, kGold), {240, 1080, 600, 60});
    if (combat_->m_UIBossBox->okShown) Button(canvas, ChestOk, "打开");
  }
  // The offer is drawn only once the dial has stopped, when the multiple is settled.
  if (combat_ && combat_->ButtonAD && combat_->_totalMultiple > 1 && !combat_->m_DialRotate->rotat) {
    Button(canvas, AdButton, combat_->ButtonADScale);
    canvas.DrawText("+" + combat_->RwardScaleNum, Label(34, kInk),
                    {AdButton.x + AdButton.w + 10, AdButton.y + 30, 200, 60});
  }
  if (challenge_ && challenge_->ResetButton) Button(canvas, AdButton, "再来一次");
  if (screen_->nextButtonShown) Button(canvas, Continue, "继续");
}

}  // namespace siege::legacy
