/*
 * Shows the season's pass card, where each tier has a free reward and one for watching an ad, and
 * the card that opens it. PassCardManager holds the score and decides claims; the widgets here
 * read its state and redraw after a change. Opening the popup registers its template if needed,
 * fills the rows and then scrolls to the current tier, while Update watches for a new season. A
 * claim runs from a row's button to the manager and back to a redraw of the list. Errors from the
 * reward table are logged or answered with a default, so the screens stay up.
 */
#include "shell/arena/pass/PassCardPopup.h"

#include <algorithm>
#include <exception>
#include <string>

#include "battle/data/ExpeditionConfig.h"
#include "economy/rewards/BonusUtils.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/ui/ViewManager.h"
#include "shell/DialogAlert.h"
#include "shell/HomePages.h"
#include "shell/ShellUi.h"
#include "shell/arena/pass/PassCardArt.h"
#include "shell/home/HomeLayout.h"
#include "shell/home/HomeSeams.h"
#include "shell/home/RedDotUtils.h"
#include "shell/rewards/RewardPopups.h"

namespace siege::shell {

namespace {

using arena::PassCardClaim;
using arena::PassCardManager;
using battle::ExpeditionConfig;
using battle::PassCardData;
using engine::Color;
using engine::GameObject;
using engine::TextAnchor;

const Color kCream = Color::Rgb(0xFFF3D6);
const Color kGoldText = Color::Rgb(0xFFE08A);
// kGap is used both to place the rows and to compute the scroll position, so the two stay in step.
constexpr float kW = 1000, kH = 1720, kListTop = 430, kListH = 1150, kGap = 20;

void Tip(const char* text) {
  // Without a dialog to show it the message is dropped.
  if (DialogAlert* alert = DialogAlert::Instance()) alert->ShowMainText(text, 1);
}

// Shows the reward just credited; the popup only displays it.
void ShowGranted(const economy::ArenaRewardItem& reward) {
  // No popup just means nothing is displayed; the claim is already settled by then.
  if (engine::Popup* popup =
          economy::BonusUtils::GetRewardClaim({reward.ToBonus()}, economy::MoneyMethods::通行证奖励, true))
    popup->Show();
}

// Gives the view only while the popup is showing, and null when there is no view manager, no popup
// or a hidden one. An ad can end after the player has left the screen, so callers must expect
// null.
PassCardPopup* OpenPopup() {
  engine::ViewManager* views = engine::ViewManager::InstanceOrNull();
  if (!views) return nullptr;
  engine::Popup* popup = views->Fetch(PassCardPopup::PopupName);
  return popup && popup->IsShowing() ? popup->View<PassCardPopup>() : nullptr;
}

// One reward of a row: the cell, its claim button and the two marks over it.
void Track(GameObject* row, const char* name, float x, const char* sprite, const char* label, bool isAD,
           PassCardItemComponent& item) {
  // Builds one of the row's two tracks; isAD chooses which four fields of the item receive its
  // widgets at the end. Both tracks are 360 wide, so the one at 170 ends where the one at 530
  // begins.
  GameObject* t = ShellUi::MakePanel(row, name, {x, 0, 360, PassCardItemComponent::kHeight});
  engine::Image* frame = ShellUi::AddImage(t, "Frame", "", {10, 30, 150, 150});
  frame->color = Color::Rgb(0x22182F, 220);
  frame->cornerRadius = 24;
  auto* cell = t->AddComponent<economy::RewardItem>();
  cell->icon = ShellUi::AddImage(t, "Icon", "", {25, 40, 120, 120});
  engine::Text* amount = ShellUi::AddText(t, "Amount", "", 34, {-10, 165, 190, 56});
  amount->bold = true;
  amount->color = kCream;
  cell->text = amount;
  // The click looks the row up through a handle, so a tap does nothing once the row is gone.
  engine::Handle<PassCardItemComponent> self(&item);
  engine::Button* button = ShellUi::AddButton(t, "Claim", sprite, {175, 60, 170, 110}, label, [self, isAD] {
    if (PassCardItemComponent* i = self.Get()) i->OnGetReward(isAD);
  });
  // This mark shares the button's place. SetData hides the button once the reward is claimed, so
  // the two do not overlap.
  GameObject* claimed = ShellUi::MakePanel(t, "已领取", {175, 40, 170, 150});
  ShellUi::AddImage(claimed, "Seal", "passcard_claimed", {35, 0, 100, 100})->raycastTarget = false;
  ShellUi::AddText(claimed, "Text", "已领取", 32, {0, 100, 170, 50}, TextAnchor::MiddleCenter, kGoldText);
  GameObject* locked = ShellUi::MakePanel(t, "未解锁", {0, 20, 360, 190});
  // The plate covers the whole track, so it is kept from catching taps and drags meant for what
  // lies beneath.
  ShellUi::AddImage(locked, "Plate", "passcard_locked", {0, 0, 360, 190})->raycastTarget = false;
  (isAD ? item.高级奖励 : item.普通奖励) = cell;
  (isAD ? item.高级领取 : item.普通领取) = button;
  (isAD ? item.已领取_高级 : item.已领取_普通) = claimed;
  (isAD ? item.未解锁_高级 : item.未解锁_普通) = locked;
}

engine::PopupTemplate PassCardTemplate() {
  engine::PopupTemplate t;
  // Claim buttons keep it open; the backdrop, the close mark and the back key close it.
  t.close = {false, false, true, false, true};
  // Creates the widgets and one row per tier; scores, claims and texts that change are filled in
  // later by InitPassCard.
  t.build = [](engine::Popup& p) {
    GameObject* c = p.Container();
    c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {kW, kH});
    ShellUi::AddImage(c, "BG", "panel", {0, 0, kW, kH})->raycastTarget = true;
    ShellUi::AddImage(c, "Ribbon", "ribbon", {120, -56, kW - 240, 160});
    engine::Text* title = ShellUi::AddText(c, "Title", "战令通行证", 58, {150, -44, kW - 300, 120});
    title->bold = true;
    title->outline = Color::Rgb(0x7A2E12);
    auto* view = c->AddComponent<PassCardPopup>();

    GameObject* head = ShellUi::MakePanel(c, "Head", {50, 120, kW - 100, 200});
    ShellUi::AddImage(head, "Back", "panel_dark", {0, 0, kW - 100, 200});
    ShellUi::AddImage(head, "Emblem", "passcard_emblem", {20, 15, 170, 170});
    view->赛季 = ShellUi::AddText(head, "赛季", "", 44, {210, 18, 420, 60}, TextAnchor::MiddleLeft, kCream);
    view->赛季.Get()->bold = true;
    view->倒计时 =
        ShellUi::AddText(head, "倒计时", "", 38, {210, 76, 640, 54}, TextAnchor::MiddleLeft, kGoldText);
    ShellUi::AddImage(head, "ScoreIcon", "icon_star_pass", {210, 136, 50, 50});
    view->积分 = ShellUi::AddText(head, "积分", "", 36, {270, 134, 600, 54}, TextAnchor::MiddleLeft, kCream);
    ShellUi::AddText(c, "Hint", "竞技场对战获得通行证积分，每赛季7天", 32, {50, 322, kW - 100, 44},
                     TextAnchor::MiddleCenter, Color::Rgb(0x6A4A2A))
        ->outline.reset();
    ShellUi::AddImage(c, "Track", "bar_bg", {80, 372, kW - 160, 36});
    engine::Image* fill = ShellUi::AddImage(c, "进度条", "bar_gold", {80, 372, kW - 160, 36});
    // The bar is drawn at full width once, and later updates just set fillAmount between 0 and 1.
    fill->fillMethod = engine::FillMethod::Horizontal;
    view->进度条 = fill;

    // The headings use the same x positions as the tracks, 170 and 530, and this panel starts at
    // 50 like the list. Change them together or the headings drift off their columns.
    GameObject* columns = ShellUi::MakePanel(c, "Columns", {50, kListTop, kW - 100, 50});
    ShellUi::AddText(columns, "等级", "等级", 32, {0, 0, 170, 50});
    ShellUi::AddText(columns, "免费", "免费奖励", 32, {170, 0, 360, 50});
    ShellUi::AddText(columns, "广告", "广告奖励", 32, {530, 0, 360, 50}, TextAnchor::MiddleCenter, kGoldText);

    GameObject* list = ShellUi::MakePanel(c, "passCardListView", {50, kListTop + 56, kW - 100, kListH});
    list->AddComponent<engine::RectMask>();
    auto* scroll = list->AddComponent<engine::ScrollView>();
    scroll->horizontal = false;
    view->scroll = scroll;
    // Pointers into the table, which the rows go on holding, so its entries must stay in place
    // while the rows use them. If reading the table throws, the popup is still built, with the
    // tiers gathered so far.
    std::vector<const PassCardData*> tiers;
    try {
      for (const PassCardData& tier : ExpeditionConfig::GetAllPassCardDatas()) tiers.push_back(&tier);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("通行证奖励表: ") + e.what());
    }
    // The content is at least as high as the window, so a short or empty table still gives a full
    // panel: with no tiers it is 1150 high.
    const float height = static_cast<float>(tiers.size()) * (PassCardItemComponent::kHeight + kGap);
    GameObject* content = ShellUi::MakePanel(list, "Content", {0, 0, kW - 100, std::max(height, kListH)});
    scroll->content = content->GetComponent<engine::RectTransform>();
    // Rows are stored in table order, so a tier's index is also its row's position, which
    // ScrollToIndex relies on.
    for (size_t i = 0; i < tiers.size(); ++i) {
      PassCardItemComponent* row = PassCardItemComponent::Build(
          content, static_cast<float>(i) * (PassCardItemComponent::kHeight + kGap));
      row->item = tiers[i];
      view->passCardListView.emplace_back(row);
    }

    engine::Handle<engine::Popup> self(&p);
    ShellUi::AddButton(c, "CloseBtn", "icon_close", {kW - 110, -30, 130, 130}, "", [self] {
      if (engine::Popup* popup = self.Get()) popup->Hide();
    });
  };
  return t;
}

}  // namespace

// Builds the row in its unreached look; SetData switches the pictures once the score is known.
PassCardItemComponent* PassCardItemComponent::Build(GameObject* parent, float y) {
  GameObject* row = ShellUi::MakePanel(parent, "PassCardItem", {0, y, kWidth, kHeight});
  auto* item = row->AddComponent<PassCardItemComponent>();
  item->行背景 = ShellUi::AddImage(row, "Back", "passcard_row_off", {0, 0, kWidth, kHeight});
  item->等级背景 = ShellUi::AddImage(row, "等级背景", "passcard_level_off", {25, 20, 130, 140});
  item->levelText = ShellUi::AddText(row, "levelText", "", 54, {25, 30, 130, 100});
  item->levelText.Get()->bold = true;
  item->needText =
      ShellUi::AddText(row, "Need", "", 28, {5, 165, 170, 50}, TextAnchor::MiddleCenter, kGoldText);
  Track(row, "普通", 170, "btn_yellow", "领取", false, *item);
  Track(row, "高级", 530, "btn_green", "看广告", true, *item);
  return item;
}

// Redraws the row from the manager's current state. The flags are kept as members because
// OnGetReward answers from them. A null tier is stored but leaves the old look, and taps on the
// row then do nothing.
void PassCardItemComponent::SetData(const PassCardData* tier) {
  item = tier;
  if (!tier) return;
  passCardScore = PassCardManager::Score();
  if (auto* r = 普通奖励.Get()) r->UpdateRewardItem(tier->freeReward.ToBonus());
  if (auto* r = 高级奖励.Get()) r->UpdateRewardItem(tier->ADReward.ToBonus());
  unlock = PassCardManager::IsReached(*tier, passCardScore);
  normalGet = PassCardManager::IsClaimed(*tier, false);
  hightGet = PassCardManager::IsClaimed(*tier, true);
  const bool adWaiting = PassCardManager::IsAdPending(tier->level);
  // Two helpers for the two kinds of reference: a component's handle, whose object is switched,
  // and a direct object reference. Either skips a target that is gone.
  auto show = [](const auto& handle, bool on) {
    if (auto* o = handle.Get()) o->GetGameObject()->SetActive(on);
  };
  auto showObject = [](const engine::ObjectRef& o, bool on) {
    if (GameObject* g = o.Get()) g->SetActive(on);
  };
  // For a reached tier the track shows its button until the claim and the claimed mark after it;
  // an unreached tier has the padlock and no button.
  show(普通领取, unlock && !normalGet);
  show(高级领取, unlock && !hightGet);
  // While this tier's ad is pending the button stays visible but cannot be pressed, so a second
  // tap does not ask for another ad.
  if (engine::Button* b = 高级领取.Get()) b->interactable = !adWaiting;
  showObject(已领取_普通, normalGet);
  showObject(已领取_高级, hightGet);
  showObject(未解锁_普通, !unlock);
  showObject(未解锁_高级, !unlock);
  if (engine::Text* t = levelText.Get()) t->text = std::to_string(tier->level);
  // Entry 0 is the picture for a reached tier, entry 1 the one for a tier not reached yet.
  if (engine::Image* badge = 等级背景.Get()) badge->sprite = 等级背景图.at(unlock ? 0 : 1);
  if (engine::Image* back = 行背景.Get()) back->sprite = unlock ? "passcard_row_on" : "passcard_row_off";
  if (engine::Text* t = needText.Get()) t->text = std::to_string(tier->lowestScore) + "积分";
}

// A free claim is decided at once. An ad claim returns how the request went, and its outcome
// arrives later in the callback, which must not assume that this row or the popup still exists.
void PassCardItemComponent::OnGetReward(bool isAD) {
  if (!item) return;
  const PassCardData& tier = *item;
  // The flags as last drawn answer first, so the tips match what the row shows.
  if (!unlock) return Tip(PassCardManager::TipNotReached);
  if (isAD ? hightGet : normalGet) return Tip(PassCardManager::TipClaimed);
  PassCardClaim claim = PassCardClaim::NotReached;
  if (!isAD) {
    claim = PassCardManager::ClaimFree(tier);
  } else {
    // The callback may run after the row is destroyed, so it holds a handle and not this.
    engine::Handle<PassCardItemComponent> self(this);
    // The reward cell shares its reward: it outlives a reload of the tables.
    claim = PassCardManager::ClaimAd(tier, [self, reward = tier.ADReward](PassCardClaim decided) {
      // The reward is displayed just for a granted claim; the redraw below follows whatever the
      // outcome.
      if (decided == PassCardClaim::Granted) ShowGranted(reward);
      // The whole list: the score may have moved while the ad ran.
      if (PassCardPopup* popup = OpenPopup())
        popup->RefreshRows();
      else if (PassCardItemComponent* row = self.Get())
        row->Refill();
    });
  }
  switch (claim) {
    case PassCardClaim::Granted:
      // This branch shows the free reward; the ad's reward is shown by the callback above.
      ShowGranted(tier.freeReward);
      if (PassCardPopup* popup = OpenPopup())
        popup->RefreshRows();
      else
        Refill();
      break;
    case PassCardClaim::NotReached:
      Tip(PassCardManager::TipNotReached);
      break;
    case PassCardClaim::AlreadyClaimed:
      Tip(PassCardManager::TipClaimed);
      break;
    case PassCardClaim::AdStarted:
    case PassCardClaim::AdPending:
    case PassCardClaim::AdFailed:
      // Redrawing this row updates its ad button, which is disabled while the ad is pending and
      // can be pressed again when it is not.
      Refill();
      break;
  }
}

// Registration comes first because Fetch looks the popup up by name. The popup is returned so the
// caller can listen for its closing; null means it could not be opened.
engine::Popup* PassCardPopup::ShowPassCardRewardPopup() {
  PassCardPopups::EnsureRegistered();
  engine::Popup* popup = engine::ViewManager::Instance().Fetch(PopupName);
  if (!popup) return nullptr;
  popup->Show();
  return popup;
}

void PassCardPopup::InitPassCard() {
  // The index and the progress come from one reading of the score, so they describe the same
  // moment.
  const int score = PassCardManager::Score();
  try {
    index = PassCardManager::CurrentTierIndex(score);
    当前比例 = PassCardManager::Progress(score);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("通行证奖励表: ") + e.what());
    // Both values are reset, because the first may already have been set when the second call
    // threw.
    index = 0;
    当前比例 = 0;
  }
  if (engine::Image* bar = 进度条.Get()) bar->fillAmount = 当前比例;
  RefreshRows();
}

// Redraws rows, score and season after a claim. The progress bar and the index are not touched;
// they are set by InitPassCard.
void PassCardPopup::RefreshRows() {
  for (auto& row : passCardListView)
    if (PassCardItemComponent* r = row.Get()) r->Refill();
  if (engine::Text* t = 积分.Get()) t->text = "通行证积分 " + std::to_string(PassCardManager::Score());
  if (engine::Text* t = 赛季.Get())
    t->text = "第" + std::to_string(PassCardManager::PassCardSeasonRecord()) + "赛季";
}

void PassCardPopup::ScrollToIndex() {
  engine::ScrollView* s = scroll.Get();
  if (!s) return;
  const float range = s->ScrollRange().y;
  const float y = static_cast<float>(index) * (PassCardItemComponent::kHeight + kGap);
  // Position 1 is the top and 0 the bottom. With a range of 2400, a row at y = 600 gives 1 - 600 /
  // 2400 = 0.75; rows past the range are held at the bottom. A range of zero or less means there
  // is nothing to scroll, so the list stays at the top and the division is skipped.
  s->SetVerticalNormalizedPosition(range <= 0 ? 1 : std::clamp(1 - y / range, 0.0f, 1.0f));
}

void PassCardPopup::OnEnable() {
  // Filling comes before the routine starts, since it sets the index that the delayed scroll will
  // use.
  InitPassCard();
  StartRoutine(ScrollSoon());
}

// Once the popup has been laid out, the current tier comes into view.
engine::Routine PassCardPopup::ScrollSoon() {
  co_await engine::WaitRealSeconds(0.1);
  // The index is read after the wait, so a season change in the meantime scrolls to the first tier
  // and not to the old one.
  ScrollToIndex();
}

void PassCardPopup::Update() {
  // Checked on each update, so a season that ends while the popup is open is noticed without
  // reopening it.
  if (PassCardManager::CheckUpdateRecord()) {
    InitPassCard();
    // Must follow InitPassCard, which writes the index itself; a new season starts at the top of
    // the list.
    index = 0;
    if (engine::ScrollView* s = scroll.Get()) s->SetVerticalNormalizedPosition(1);
  }
  if (engine::Text* t = 倒计时.Get())
    t->text = PassCardManager::CountdownText(PassCardManager::SeasonRemaining());
}

UIPassCard* UIPassCard::Build(GameObject* parent, float x, float y) {
  // Needed before the images below, because registering the popup also registers the painters for
  // the "passcard_" sprites.
  PassCardPopups::EnsureRegistered();
  GameObject* root = ShellUi::MakePanel(parent, "UIPassCard", {x, y, kWidth, kHeight});
  engine::Image* back = ShellUi::AddImage(root, "Back", "passcard_row_on", {0, 0, kWidth, kHeight});
  back->raycastTarget = true;
  auto* card = root->AddComponent<UIPassCard>();
  ShellUi::AddImage(root, "Badge", "passcard_level_on", {18, 14, 110, 120});
  card->通行证等级 = ShellUi::AddText(root, "通行证等级", "", 46, {18, 22, 110, 90});
  ShellUi::AddText(root, "Title", "通行证", 30, {18, 128, 110, 40}, TextAnchor::MiddleCenter, kGoldText);
  ShellUi::AddImage(root, "Track", "bar_bg", {145, 110, 190, 30});
  engine::Image* fill = ShellUi::AddImage(root, "通行证进度", "bar_gold", {145, 110, 190, 30});
  fill->fillMethod = engine::FillMethod::Horizontal;
  card->通行证进度 = fill;
  card->进度条文字 = ShellUi::AddText(root, "进度条文字", "", 30, {145, 60, 190, 44});
  auto* reward = root->AddComponent<economy::RewardItem>();
  reward->icon = ShellUi::AddImage(root, "奖励道具", "", {350, 22, 90, 90});
  engine::Text* amount = ShellUi::AddText(root, "Amount", "", 28, {335, 112, 120, 44});
  amount->bold = true;
  reward->text = amount;
  card->奖励道具 = reward;
  // SetRedDot receives just the card's root object, so the dot must carry the child name that
  // RedDotUtils defines.
  ShellUi::AddImage(root, RedDotUtils::kDotChild, "red_dot", {kWidth - 44, -8, 52, 52})->raycastTarget =
      false;
  // The button sits on the root, so the whole card opens the pass card and not just one part of
  // it.
  auto* button = root->AddComponent<engine::Button>();
  engine::Handle<UIPassCard> self(card);
  button->onClick.AddListener([self] {
    engine::Popup* popup = PassCardPopup::ShowPassCardRewardPopup();
    // Claims made in the pass card show here once it closes.
    if (popup)
      popup->OnHideFinished().AddListener([self] {
        if (UIPassCard* c = self.Get()) c->InitPassCard();
      });
  });
  // Fills the card right away, so it does not show blank texts until the popup is first closed.
  card->InitPassCard();
  return card;
}

void UIPassCard::InitPassCard() {
  const int score = PassCardManager::Score();
  try {
    // The summary is computed before a widget is changed, so if the table fails here the card
    // keeps what it showed.
    const arena::PassCardSummary s = arena::PassCardSummary::Of(score);
    if (engine::Text* t = 通行证等级.Get()) t->text = s.tierText;
    if (engine::Text* t = 进度条文字.Get())
      t->text = std::to_string(s.numerator) + "/" + std::to_string(s.denominator);
    if (engine::Image* bar = 通行证进度.Get()) bar->fillAmount = s.fill;
    // Shows the free reward of the next tier. When there is no next tier the cell keeps its last
    // content.
    if (economy::RewardItem* r = 奖励道具.Get(); r && s.next)
      r->UpdateRewardItem(s.next->freeReward.ToBonus());
    RedDotUtils::SetRedDot(GetGameObject(), PassCardManager::是否拥有未领取的());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("通行证奖励表: ") + e.what());
  }
}

void PassCardPopups::Register(engine::ViewManager& views) {
  PassCardArt::Register();
  views.Register(PassCardPopup::PopupName, PassCardTemplate());
  // The home screen asks for the badge through this callback, so it needs no knowledge of the pass
  // card's classes.
  HomeSeams::Current().passCardRewardUnclaimed = [] {
    // No badge on a tab the player cannot open yet.
    const PageBuilder* arenaPage = FindHomePage(HomeLayout::kArena);
    // A page that is not found and one with an empty builder both count as closed.
    if (!arenaPage || !*arenaPage) return false;
    try {
      return PassCardManager::是否拥有未领取的();
    } catch (const std::exception&) {
      // A table that cannot be read means no badge, so the error does not reach the home screen.
      return false;
    }
  };
}

// May be called repeatedly: the template check keeps Register from running again. The reward
// popups are prepared first, because a granted claim opens one of them.
void PassCardPopups::EnsureRegistered() {
  RewardPopups::EnsureRegistered();
  engine::ViewManager& views = engine::ViewManager::Instance();
  if (!views.HasTemplate(PassCardPopup::PopupName)) Register(views);
}

}  // namespace siege::shell
