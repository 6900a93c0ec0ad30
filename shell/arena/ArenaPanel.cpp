/*
 * Builds the arena page and keeps it in step with ArenaManager, which holds the board and the
 * match counter. Build creates a locked and an unlocked subtree once, and Refresh, run each time
 * the page is enabled, picks one of them, rebinds the existing rows and renews the counter. A row
 * turns its placing into sprites, colours and sizes through RankRowLook and takes its badge from
 * the score. Button callbacks hold a handle to the page, so a late click or ad result can tell
 * whether the page still exists.
 */
#include "shell/arena/ArenaPanel.h"

#include <string>

#include "arena/ArenaChangeNameManager.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/view/ArenaDanControl.h"
#include "campaign/guide/GuideTrigger.h"
#include "core/ValueControl.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "progression/IRewardCardService.h"
#include "shell/DialogUtils.h"
#include "shell/HomePages.h"
#include "shell/ShellUi.h"
#include "shell/arena/ArenaArt.h"
#include "shell/arena/ArenaChangeNamePopup.h"
#include "shell/arena/ArenaUpHeroPopup.h"
#include "shell/arena/DanUpgradeRewardPopup.h"
#include "shell/arena/MatchingPopup.h"
#include "shell/arena/RankRewardPopup.h"
#include "shell/arena/pass/PassCardPopup.h"
#include "shell/heroes/ScreenKit.h"

namespace siege::shell {

namespace {

using arena::ArenaManager;
using arena::RankItemDataEntity;
using engine::Color;
using engine::GameObject;
using engine::TextAnchor;

// The list ends at 545 + 600 = 1145. The player's own row starts 14 below that, at 1159, and with
// its height of 112 ends at 1271, just above the counter text at 1300. Changing either list value
// moves that row but not the text and buttons below it.
constexpr float kW = 1080, kListTop = 545, kListH = 600;
constexpr const char* kMatchCard = "看广告增加PVP次数";

// Set by Refresh, not by Build, so Find has no page to return until one has been refreshed, and
// the page refreshed last is the one it finds.
engine::Handle<ArenaPanel> g_page;

void Trigger(GameObject* o, campaign::GuideId id) {
  o->AddComponent<campaign::GuideTrigger>()->SetValue(static_cast<int>(id));
}

// Replaces the first {0} only, and returns a text without one unchanged. For value 10, "通过{0}关后开放"
// becomes "通过10关后开放".
std::string Format(std::string text, const std::string& value) {
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

// The name serves both as the object's name and as the caption, so changing one changes the other.
engine::Button* MenuButton(GameObject* parent, const char* name, const char* sprite, float x, float y,
                           std::function<void()> onClick) {
  engine::Button* button =
      ShellUi::AddButton(parent, name, sprite, {x, y, 176, 110}, name, std::move(onClick));
  if (engine::Text* label = ShellUi::ButtonLabel(button)) label->fontSize = 36;
  return button;
}

void BuildHeader(GameObject* body, ArenaPanel* page) {
  engine::Handle<ArenaPanel> self(page);
  // Wraps a page method as a click handler. The handler captures the handle and not the raw page,
  // and does nothing when the page is gone.
  auto call = [self](void (ArenaPanel::*fn)()) {
    return [self, fn] {
      if (self) (self.Get()->*fn)();
    };
  };
  ShellUi::AddImage(body, "HeaderBack", "panel_dark", {20, 10, kW - 40, 250});
  page->headerBadge = ArenaDanControl::Build(body, "headerBadge", {40, 24, 220, 220});
  engine::Text* name =
      ShellUi::AddText(body, "headerName", "", 52, {280, 34, 560, 74}, TextAnchor::MiddleLeft);
  name->bold = true;
  name->richText = false;  // the player's name shows as typed
  page->headerName = name;
  engine::Button* edit = ShellUi::AddButton(body, "改名", "icon_edit", {860, 30, 84, 84}, "",
                                            call(&ArenaPanel::OnShowChangeNamePopup));
  Trigger(edit->GetGameObject(), campaign::GuideId::竞技场_名字编辑);
  page->headerDan = ShellUi::AddText(body, "headerDan", "", 40, {280, 120, 640, 60}, TextAnchor::MiddleLeft,
                                     screens::kGold);
  page->headerPower = ShellUi::AddText(body, "headerPower", "", 36, {280, 184, 640, 56},
                                       TextAnchor::MiddleLeft, screens::kCream);

  MenuButton(body, "阵容", "btn_blue", 24, 300, call(&ArenaPanel::OnShowArenaHeroPopup));
  MenuButton(body, "段位奖励", "btn_blue", 214, 300, call(&ArenaPanel::OnShowRankDanRewardPopup));
  MenuButton(body, "规则", "btn_grey", 404, 300, call(&ArenaPanel::OnShowRulePopup));
  // The pass card's summary is its button.
  UIPassCard::Build(body, 596, 270);
}

void BuildBoard(GameObject* body, ArenaPanel* page) {
  ShellUi::AddImage(body, "BoardRibbon", "ribbon", {340, 448, 400, 90});
  ShellUi::AddText(body, "BoardTitle", "排行榜", 44, {340, 450, 400, 80})->bold = true;
  GameObject* view = ShellUi::MakePanel(body, "rankItemListView", {20, kListTop, kW - 40, kListH});
  view->AddComponent<engine::RectMask>();
  auto* scroll = view->AddComponent<engine::ScrollView>();
  scroll->horizontal = false;
  // Each row takes 112 + 8 = 120, so fifty rows make a content 6000 high, of which the 600 high
  // view shows five at a time.
  const float rowH = RankItemComponent::kHeight + 8;
  GameObject* content =
      ShellUi::MakePanel(view, "Content", {0, 0, kW - 40, rowH * float(ArenaManager::kShownRows)});
  scroll->content = content->GetComponent<engine::RectTransform>();
  // The full set of rows is made up front. InitRank later fills or hides them by index, so their
  // order here must stay the order of the board.
  for (size_t i = 0; i < ArenaManager::kShownRows; ++i)
    page->rows.emplace_back(
        RankItemComponent::Build(content, "RankItem" + std::to_string(i), rowH * float(i)));
  page->rankScroll = scroll;
  page->rankList = content;
  // Parented to the body and not to the scrolled content, so the player's row stays put while the
  // list moves.
  page->playerRankItem = RankItemComponent::Build(body, "playerRankItem", kListTop + kListH + 14);
}

void BuildFoot(GameObject* body, ArenaPanel* page) {
  engine::Handle<ArenaPanel> self(page);
  page->text_Time = ShellUi::AddText(body, "text_Time", "", 40, {240, 1300, 600, 60});
  engine::Button* match =
      ShellUi::AddButton(body, "button_Matching", "btn_yellow", {290, 1370, 500, 160}, "开始匹配", [self] {
        if (self) self->EnterArenaFightScene();
      });
  Trigger(match->GetGameObject(), campaign::GuideId::竞技场_进入匹配);
  page->button_Matching = match;
  // Shares its rectangle with the match button. UpdateMatchTime shows one of the two at a time,
  // and the order of creation does not decide which is usable.
  engine::Button* ad =
      ShellUi::AddButton(body, "button_AD", "btn_green", {290, 1370, 500, 160}, "看广告 次数+3", [self] {
        if (self) self->EnterArenaFightSceneByAD();
      });
  ShellUi::AddImage(ad->GetGameObject(), "AdIcon", "shop_ad", {-24, -24, 84, 84});
  page->button_AD = ad;
}

}  // namespace

// ---- rows -------------------------------------------------------------------

RankRowLook RankRowLook::Of(int placling) {
  // Placing 0 gives sprite 0, the top look and no number. Placing 3 gives the shared sprite 3 and
  // the number 4, and placing 9 gives the number 10 in the smaller size.
  RankRowLook look;
  // Negative placings must be turned away here, before the cast to size_t would make them huge.
  // The early return leaves every index at 0, so SetData can still look up its arrays for an
  // unranked row.
  look.ranked = placling != RankItemDataEntity::kUnranked && placling >= 0;
  if (!look.ranked) return look;
  const size_t p = static_cast<size_t>(placling);
  look.placingSprite = p < 3 ? p : 3;
  look.colorIndex = look.placingSprite;
  look.top = p < 3;
  look.showNumber = p > 2;
  look.number = std::to_string(p + 1);
  look.fontSizeIndex = p < 9 ? 0 : 1;
  return look;
}

RankItemComponent* RankItemComponent::Build(GameObject* parent, const std::string& name, float y) {
  ArenaArt::Register();
  GameObject* root = ShellUi::MakePanel(parent, name, {0, y, kWidth, kHeight});
  auto* row = root->AddComponent<RankItemComponent>();
  row->itemBg = ShellUi::AddImage(root, "itemBg", "rank_row", {0, 0, kWidth, kHeight});
  GameObject* placingObj = ShellUi::MakePanel(root, "placingObj", {12, 6, 110, 100});
  row->placing = ShellUi::AddImage(placingObj, "placing", "rank_medal_1", {5, 0, 100, 100});
  row->placlingText = ShellUi::AddText(placingObj, "placlingText", "", 46, {0, 0, 110, 100});
  row->placlingText->bold = true;
  row->placingObj = placingObj;
  // Covers the same rectangle as placingObj; SetData shows exactly one of the two, depending on
  // whether the row is ranked.
  row->未上榜 = ShellUi::AddText(root, "未上榜", "未上榜", 34, {12, 6, 110, 100}, TextAnchor::MiddleCenter,
                                 Color::Rgb(0xCFC3B0))
                    ->GetGameObject();
  row->arenaDanControl = ArenaDanControl::Build(root, "arenaDanControl", {130, 6, 100, 100});
  row->playerName = ShellUi::AddText(root, "playerName", "", 40, {246, 8, 440, 56}, TextAnchor::MiddleLeft);
  row->playerName->richText = false;  // a name shows as typed, markup and all
  row->playerName->bold = true;
  row->danScoreText = ShellUi::AddText(root, "danScoreText", "", 32, {246, 62, 440, 44},
                                       TextAnchor::MiddleLeft, screens::kGold);
  row->powerBg = ShellUi::AddImage(root, "powerBg", "rank_power_gray", {706, 28, 310, 56});
  row->powerText = ShellUi::AddText(root, "powerText", "", 34, {706, 28, 310, 56});
  return row;
}

void RankItemComponent::SetData(const RankItemDataEntity& entity) {
  // The entry is copied because UpdatePlayerRankItem later reads the placing back from it, after
  // the caller's board may be gone.
  entity_ = entity;
  bound_ = true;
  const RankRowLook look = RankRowLook::Of(entity.Placling);
  // The dan is looked up from the score each time. A score without a dan row leaves the badge as
  // it was.
  if (ArenaDanControl* badge = arenaDanControl.Get())
    if (const battle::RankDanData* dan = battle::ExpeditionConfig::GetDanData(entity.Score))
      badge->SetDanEffect(dan->RankDan);
  if (engine::Image* i = placing.Get()) {
    i->sprite = placingBg[look.placingSprite];
    // The medals keep their art; the plate of the rest sits behind the number.
    screens::Show(i->GetGameObject(), look.ranked);
  }
  if (engine::Text* t = placlingText.Get()) {
    screens::Show(t->GetGameObject(), look.showNumber);
    t->text = look.number;
    t->color = colors[look.colorIndex];
    t->fontSize = fontSize[look.fontSizeIndex];
  }
  if (engine::Image* i = powerBg.Get()) i->sprite = look.top ? redPowerBg : grayPowerBg;
  // The player's background wins over the top-three one, while the power plate above still follows
  // the placing. A player in second place thus gets the player row with the red plate.
  if (engine::Image* i = itemBg.Get())
    i->sprite = entity.IsPlayer ? itemBgPlayer : look.top ? itemBg1 : itemBg2;
  if (engine::Text* t = playerName.Get()) t->text = entity.PlayerName;
  if (engine::Text* t = powerText.Get()) t->text = "战力 " + std::to_string(entity.Power);
  if (engine::Text* t = danScoreText.Get()) t->text = "积分 " + std::to_string(entity.Score);
  screens::Show(placingObj.Get(), look.ranked);
  screens::Show(未上榜.Get(), !look.ranked);
}

// Fetches the player's data afresh but puts back the placing already bound, so name, score and
// power can change without ranking the board again. It does nothing before the first SetData, when
// there is no placing to keep.
void RankItemComponent::UpdatePlayerRankItem() {
  if (!bound_) return;
  RankItemDataEntity player = ArenaManager::GetPlayerRankData();
  player.Placling = entity_.Placling;
  SetData(player);
}

// ---- page -------------------------------------------------------------------

GameObject* ArenaPanel::Build(GameObject& parent) {
  return parent.GetEngine().Instantiate(
      [](GameObject* p) {
        ArenaArt::Register();
        GameObject* root = screens::Fill(p, "ArenaPanel");
        auto* page = root->AddComponent<ArenaPanel>();
        // Both subtrees are built whatever the unlock state, since CheckUnlock only switches
        // between them and never builds anything.
        GameObject* unlocked = screens::Fill(root, "解锁");
        BuildHeader(unlocked, page);
        BuildBoard(unlocked, page);
        BuildFoot(unlocked, page);
        page->解锁 = unlocked;
        GameObject* locked = screens::Fill(root, "未解锁");
        ShellUi::AddImage(locked, "Lock", "icon_lock", {440, 560, 200, 200});
        page->lockText = ShellUi::AddText(locked, "Text", "", 52, {140, 800, 800, 90});
        page->未解锁 = locked;
        return root;
      },
      &parent);
}

ArenaPanel* ArenaPanel::Find() { return g_page.Get(); }

void ArenaPanel::Install() {
  RegisterHomePage(kTab, [](GameObject& parent) { return Build(parent); });
}

// Reads the threshold and the state on each call, so a page built while locked opens at the next
// Refresh after the level is reached. The result tells Refresh whether to load the board.
bool ArenaPanel::CheckUnlock() {
  const int unlock = core::ValueControl::LevelUnlockArena;
  const bool open = core::ValueControl::IsUnlocked(unlock);
  screens::Show(解锁.Get(), open);
  screens::Show(未解锁.Get(), !open);
  if (!open)
    if (engine::Text* t = lockText.Get()) t->text = Format(kLockedText, std::to_string(unlock));
  return open;
}

void ArenaPanel::Refresh() {
  g_page = this;
  if (CheckUnlock()) {
    // The order matters. The record is updated first so that InitRank shows the board after its
    // drift, and InitRank must bind the own row before UpdatePlayerRankItem can reuse its placing.
    // Owed rewards are offered last, once the page behind the popups is filled.
    ArenaManager::CheckUpdateRecord();
    InitRank();
    UpdatePlayerRankItem();
    DanUpgradeRewardPopup::OfferOwedRewards();
  }
  // Runs for a locked page too, so the counter and the choice of button are already current when
  // the page opens.
  UpdateMatchTime();
}

// Takes rows and player from a single ShownBoard, so the list, the own row and the header agree
// with each other. Rows past the end of a short board are hidden: with 30 entries, rows 30 to 49
// disappear.
void ArenaPanel::InitRank() {
  const ArenaManager::ShownBoard board = ArenaManager::GetShownRows(ArenaManager::kShownRows);
  for (size_t i = 0; i < rows.size(); ++i) {
    RankItemComponent* row = rows[i].Get();
    if (!row) continue;
    screens::Show(row->GetGameObject(), i < board.rows.size());
    if (i < board.rows.size()) row->SetData(board.rows[i]);
  }
  // The own row reads the player's placing on the whole board, also below the fifty shown.
  const RankItemDataEntity& me = board.player;
  if (RankItemComponent* own = playerRankItem.Get()) own->SetData(me);
  if (engine::Text* t = headerName.Get()) t->text = me.PlayerName;
  // When the score has no dan row, the badge and dan text keep their last content, while name and
  // power are still renewed.
  if (const battle::RankDanData* dan = battle::ExpeditionConfig::GetDanData(me.Score)) {
    if (ArenaDanControl* badge = headerBadge.Get()) badge->SetDanEffect(dan->RankDan);
    if (engine::Text* t = headerDan.Get())
      t->text = battle::RankDanName(dan->RankDan) + "  " + std::to_string(me.Score) + "分";
  }
  if (engine::Text* t = headerPower.Get()) t->text = "阵容战力 " + std::to_string(me.Power);
}

// Touches the own row alone; the header and the list keep what InitRank last wrote.
void ArenaPanel::UpdatePlayerRankItem() {
  if (RankItemComponent* own = playerRankItem.Get()) own->UpdatePlayerRankItem();
}

// The count is printed as given, without clamping it to the maximum.
std::string ArenaPanel::MatchTimeText(int left) {
  return "剩余次数:" + std::to_string(left) + "/" + std::to_string(ArenaManager::arenaMaxTime);
}

// The manager renews its counter before it is read, otherwise text and buttons would show the old
// count. The two conditions are exact opposites, so with 1 left the match button shows and with 0
// the ad button does.
void ArenaPanel::UpdateMatchTime() {
  ArenaManager::UpdateMatchTime();
  const int left = ArenaManager::GetCurrentTime();
  if (engine::Text* t = text_Time.Get()) t->text = MatchTimeText(left);
  if (engine::Button* b = button_Matching.Get()) screens::Show(b->GetGameObject(), left >= 1);
  if (engine::Button* b = button_AD.Get()) screens::Show(b->GetGameObject(), left < 1);
}

void ArenaPanel::EnterArenaFightScene() {
  // A counter left over from before midnight renews first.
  UpdateMatchTime();
  // Checked again after the renewal, because the button may have been drawn for an older count. No
  // match is deducted here; this only opens the matching popup.
  if (ArenaManager::GetCurrentTime() < 1) return;
  MatchingPopup::ShowMatchingPopup();
}

void ArenaPanel::EnterArenaFightSceneByAD() {
  // Ignores further presses while a purchase is pending. The flag is set before BuyCard so that a
  // callback arriving at once would still find it set and clear it.
  if (buyingMatches_) return;
  buyingMatches_ = true;
  engine::Handle<ArenaPanel> self(this);
  progression::IRewardCardService::Current().BuyCard(kMatchCard, [self](bool ok) {
    // Granted even when the page went meanwhile: the player watched for it.
    if (ok) ArenaManager::AddAdMatches();
    if (ArenaPanel* page = self.Get()) {
      // Cleared on success and failure alike, so the player can try again. After a grant, the
      // refresh that follows swaps the ad button for the match button if the count has reached 1.
      page->buyingMatches_ = false;
      page->UpdateMatchTime();
    }
    // Stands outside the page check, so a failed ad is reported even when the page has gone.
    if (!ok) screens::Tip(screens::kAdFailedText);
  });
}

void ArenaPanel::OnShowArenaHeroPopup() { ArenaUpHeroPopup::ShowArenaUpHeroPopup(); }
void ArenaPanel::OnShowRankDanRewardPopup() { RankRewardPopup::ShowRankRewardPopup(); }
void ArenaPanel::OnShowPassCardRewardPopup() { PassCardPopup::ShowPassCardRewardPopup(); }
void ArenaPanel::OnShowChangeNamePopup() { ArenaChangeNameView::ShowChangeNamePopup(); }

std::string ArenaPanel::RuleText() {
  static const char* kLines[] = {
      "1.竞技场模式，可以匹配其他玩家竞技，通过战胜其他玩家，提升【段位】；",
      "2.战斗为双方对抗模式，即1V1;",
      "3.排行榜仅依据【段位分数】进行排名；",
      "4.分数越多，段位越高；",
      "5.达成不同段位，可领取对应【段位奖励】；",
      "6.积攒通行证积分，提升【通行证】等级，获得对应物品奖励；",
      "7.【通行证】等级越高，奖励越丰厚；",
      "8.【通行证】每隔一定时间会重置进度，所有物品奖励都会被重置；",
  };
  std::string text;
  // The text is empty only before the first line, so line breaks fall between lines and not at
  // either end. The std::string around line is needed because two C strings cannot be added.
  for (const char* line : kLines) text += (text.empty() ? "" : "\n") + std::string(line);
  return text;
}

void ArenaPanel::OnShowRulePopup() { DialogUtils::ShowTextDialog("规则", RuleText(), {}); }

}  // namespace siege::shell
