/*
 * Runs the search for an arena opponent in a popup and leads on to the battle. OnEnable resets the
 * view and shows the player's own side; after a short wait AfterShow creates the session, and from
 * then on Update feeds it the frame time and redraws when Advance reports a change. The session
 * holds the slots and decides whether cancelling or entering is allowed, while CheckGameStart
 * copies its state to the sides and buttons. Until the search starts session_ is empty, and
 * Update, CheckGameStart and EnterGame do nothing.
 */
#include "shell/arena/MatchingPopup.h"

#include "arena/ArenaManager.h"
#include "arena/ArenaMatchingInfoManager.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/view/ArenaDanControl.h"
#include "core/ConfigError.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "shell/ShellUi.h"
#include "shell/arena/ArenaArt.h"
#include "shell/SoundControl.h"
#include "shell/heroes/ScreenKit.h"

namespace siege::shell {

namespace {

using arena::ArenaManager;
using arena::ArenaMatchingInfoManager;
using engine::Color;
using engine::GameObject;
using engine::TextAnchor;

// With a side height of 380 the player's side runs from 130 to 510, the VS text from 520 to 680
// and the enemy's side from 690 to 1070, so a taller side would need new positions in Build.
constexpr float W = 960, H = 1400, kSideH = 380;

// Lays two panels over the same area: 匹配完成 with badge, name, power and score, and 匹配中 with the
// question mark. Show turns exactly one of them on, Clear turns both off.
MatchPlayerInfo* BuildSide(GameObject* parent, const char* name, float y, bool player) {
  GameObject* side = ShellUi::MakePanel(parent, name, {40, y, W - 80, kSideH});
  ShellUi::AddImage(side, "Back", player ? "rank_row_player" : "rank_row", {0, 0, W - 80, kSideH});
  auto* info = side->AddComponent<MatchPlayerInfo>();
  info->isPlayer = player;
  GameObject* found = ShellUi::MakePanel(side, "匹配完成", {0, 0, W - 80, kSideH});
  info->arenaDanControl = ArenaDanControl::Build(found, "arenaDanControl", {30, 40, 260, 260});
  info->playerName =
      ShellUi::AddText(found, "playerName", "", 50, {320, 50, 520, 80}, TextAnchor::MiddleLeft);
  info->playerName->bold = true;
  info->playerName->richText = false;  // names show as typed
  info->powerText = ShellUi::AddText(found, "powerText", "", 38, {320, 150, 520, 60}, TextAnchor::MiddleLeft,
                                     screens::kGold);
  info->danScoreText = ShellUi::AddText(found, "danScoreText", "", 38, {320, 220, 520, 60},
                                        TextAnchor::MiddleLeft, screens::kCream);
  info->匹配完成 = found;
  GameObject* searching = ShellUi::MakePanel(side, "匹配中", {0, 0, W - 80, kSideH});
  ShellUi::AddImage(searching, "Unknown", "panel_dark", {30, 40, 260, 260});
  ShellUi::AddText(searching, "Mark", "?", 140, {30, 40, 260, 260})->bold = true;
  ShellUi::AddText(searching, "Text", "正在匹配对手…", 46, {320, 140, 520, 80}, TextAnchor::MiddleLeft);
  info->匹配中 = searching;
  return info;
}

void Build(engine::Popup& p) {
  ArenaArt::Register();  // the rows' backs
  GameObject* c = p.Container();
  c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {W, H});
  ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
  ShellUi::AddImage(c, "Ribbon", "ribbon", {150, -56, W - 300, 160});
  engine::Text* title = ShellUi::AddText(c, "Title", "竞技场匹配", 58, {180, -44, W - 360, 120});
  title->bold = true;
  title->outline = Color::Rgb(0x7A2E12);
  auto* view = c->AddComponent<MatchingPopup>();
  view->playerInfo = BuildSide(c, "PlayerInfo", 130, true);
  ShellUi::AddText(c, "VS", "VS", 110, {(W - 300) / 2, 520, 300, 160}, TextAnchor::MiddleCenter,
                   Color::Rgb(0xFF5A3A))
      ->bold = true;
  // This list holds the opponents only, and its size is what SetPlayerInfo hands to the session.
  // Slots are matched to it by index.
  view->playerInfos.emplace_back(BuildSide(c, "EnemyInfo", 690, false));

  engine::Handle<engine::Popup> popup(&p);
  view->取消按钮 =
      ShellUi::AddButton(c, "取消按钮", "btn_grey", {(W - 360) / 2, 1120, 360, 140}, "取消", [popup] {
        if (popup) popup->Hide();
      })->GetGameObject();
  // Shares its place with the cancel button: that one spans 1120 to 1260, the enter button 1180 to
  // 1330. They should not be visible together; CheckGameStart sets them from CanCancel and
  // AllOver.
  GameObject* found = ShellUi::MakePanel(c, "匹配成功特效", {0, 1080, W, 300});
  ShellUi::AddText(found, "Text", "匹配成功", 56, {0, 0, W, 80}, TextAnchor::MiddleCenter, screens::kGold)
      ->bold = true;
  engine::Handle<MatchingPopup> self(view);
  ShellUi::AddButton(found, "进入战斗", "btn_yellow", {(W - 440) / 2, 100, 440, 150}, "进入战斗", [self] {
    if (self) self->EnterGame();
  });
  view->匹配成功特效 = found;
}

}  // namespace

void MatchPlayerInfo::Show(const arena::MatchingSession::Slot& slot) {
  isOver = slot.isOver;
  screens::Show(匹配中.Get(), !slot.isOver);
  screens::Show(匹配完成.Get(), slot.isOver);
  // Badge and texts are filled for an unfinished slot too. They sit in the panel hidden above, so
  // the opponent stays unseen until isOver is set.
  if (ArenaDanControl* badge = arenaDanControl.Get()) badge->SetDanEffect(slot.dan);
  if (engine::Text* t = playerName.Get()) t->text = slot.name;
  if (engine::Text* t = powerText.Get()) t->text = "战力 " + std::to_string(slot.power);
  if (engine::Text* t = danScoreText.Get()) t->text = "积分 " + std::to_string(slot.score);
}

// Neither searching nor found: the look of an opponent's side before a session exists, or when the
// session has no slot for it.
void MatchPlayerInfo::Clear() {
  isOver = false;
  screens::Show(匹配中.Get(), false);
  screens::Show(匹配完成.Get(), false);
}

void MatchingPopup::Register(engine::ViewManager& views) {
  engine::PopupTemplate t;
  // Its own buttons decide: cancel closes it (only while no search has ended), enter loads the battle.
  t.close = {false, false, false, false, false};
  t.build = Build;
  views.Register(PopupName, t);
}

MatchingPopup* MatchingPopup::ShowMatchingPopup() {
  return engine::ViewManager::Instance().ShowView<MatchingPopup>(PopupName, &MatchingPopup::Register);
}

void MatchingPopup::OnEnable() {
  // Each showing starts afresh. With the old session dropped, Update stays idle until AfterShow
  // has made a new one, and no earlier result can be entered.
  session_.reset();
  screens::Show(取消按钮.Get(), true);
  screens::Show(匹配成功特效.Get(), false);
  // The player's own slot needs no search, so it is shown at once as complete.
  if (MatchPlayerInfo* me = playerInfo.Get()) me->Show(arena::MatchingSession::PlayerSlot());
  for (auto& h : playerInfos)
    if (MatchPlayerInfo* info = h.Get()) info->Clear();
  StartRoutine(AfterShow());
}

engine::Routine MatchingPopup::AfterShow() {
  // Real seconds, like the unscaled delta in Update, so the search goes on while game time is
  // slowed or stopped.
  co_await engine::WaitRealSeconds(kShowSeconds);
  SetPlayerInfo();
}

void MatchingPopup::SetPlayerInfo() {
  try {
    // The constructor may throw; emplace then leaves session_ empty, so the other methods still
    // see that there is no search. The handler tells the player and hides the popup, since with an
    // empty session no search could ever end.
    session_.emplace(static_cast<int>(playerInfos.size()));
  } catch (const core::ConfigError& e) {
    // Tables without a row for this dan: no match can be drawn, and none is used.
    engine::Log::Error(std::string("竞技场匹配失败: ") + e.what());
    screens::Tip("匹配失败，请稍后重试");
    if (auto* popup = GetGameObject()->GetComponentInParent<engine::Popup>()) popup->Hide();
    return;
  }
  CheckGameStart();
}

void MatchingPopup::Update() {
  // The session is tested first because frames pass before the search starts. The sides are
  // redrawn only when Advance returns true, not on each frame.
  if (session_ && session_->Advance(GetEngine().Time().UnscaledDeltaTime())) CheckGameStart();
}

void MatchingPopup::CheckGameStart() {
  if (!session_) return;
  const auto& slots = session_->Slots();
  for (size_t i = 0; i < playerInfos.size(); ++i)
    if (MatchPlayerInfo* info = playerInfos[i].Get()) {
      // A side without a matching slot is cleared instead of reading past the end of the list.
      if (i < slots.size())
        info->Show(slots[i]);
      else
        info->Clear();
    }
  // Both buttons follow the session on each redraw, so neither keeps a state of its own.
  screens::Show(取消按钮.Get(), session_->CanCancel());
  screens::Show(匹配成功特效.Get(), session_->AllOver());
}

void MatchingPopup::EnterGame() {
  // The session has the last word: if it refuses, the popup stays open and the music plays on.
  if (!session_ || !session_->EnterGame()) return;
  // The sound control may not exist, in which case entering goes ahead without it.
  if (SoundControl* sound = SoundControl::InstanceOrNull()) sound->PauseBGM();
  // The popups outlive the scene: this one must not stay over the battle.
  if (auto* popup = GetGameObject()->GetComponentInParent<engine::Popup>()) popup->Hide();
}

}  // namespace siege::shell
