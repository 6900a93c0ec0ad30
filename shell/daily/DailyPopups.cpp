/*
 * Builds the widget trees of the two sign-in popups and the offline income popup, and registers
 * them as templates. A template's build function runs on a popup's container: it lays out images
 * and texts, adds the economy component that drives them, and hands that component the widgets it
 * works with. The sign-in cells are not built with the popup; the manager receives DayCell and
 * SeventhCell as functions. Callbacks hold handles, so a click after the popup or view is gone
 * does nothing.
 */
#include "shell/daily/DailyPopups.h"

#include "economy/offline/OfflineRewardView.h"
#include "economy/signin/SignInItem.h"
#include "economy/signin/SignInManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/ui/ViewManager.h"
#include "shell/ShellUi.h"
#include "shell/daily/DailyArt.h"
#include "shell/rewards/RewardPopups.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;

const Color kInk = Color::Rgb(0x4A3422);
const Color kCream = Color::Rgb(0xFFF3D6);
// These sizes have to fit the 880 by 1020 content panel: three cells and two gaps make 880, and
// two rows of 330 + 30 plus the 300 of the seventh tile make 1020. Changing one means checking the
// panel in SignInTemplate.
constexpr float kCellW = 260, kCellH = 330, kGap = 50;

// The negative y lifts the ribbon over the panel's top edge. Ribbon and text are inset equally on
// both sides, so they stay centred for any panel width w.
engine::Text* Title(GameObject* c, float w, const char* text) {
  ShellUi::AddImage(c, "Ribbon", "ribbon", {120, -56, w - 240, 160});
  engine::Text* title = ShellUi::AddText(c, "Title", text, 58, {150, -44, w - 300, 120});
  title->bold = true;
  title->outline = Color::Rgb(0x7A2E12);
  return title;
}

// Dark text for the light panel. The outline is cleared, so callers wanting one must set it on the
// returned text.
engine::Text* Ink(GameObject* parent, const char* name, const std::string& text, float size,
                  const engine::RectF& r, TextAnchor anchor = TextAnchor::MiddleCenter) {
  engine::Text* t = ShellUi::AddText(parent, name, text, size, r, anchor, kInk);
  t->outline.reset();
  return t;
}

// Cells 1 to 6 in two rows of three, in the order they are made.
GameObject* DayCell(GameObject* parent) {
  // The child count is read before the cell is added, so it serves as a zero-based index. With
  // four children present the new cell is "SignInItem5" at x = 310, y = 360. The parent must hold
  // nothing but day cells at this point: an extra child, or the seventh tile made too early, would
  // shift the grid.
  const int i = parent->ChildCount();
  const float x = static_cast<float>(i % 3) * (kCellW + kGap), y = static_cast<float>(i / 3) * (kCellH + 30);
  GameObject* cell = ShellUi::MakePanel(parent, "SignInItem" + std::to_string(i + 1), {x, y, kCellW, kCellH});
  auto* item = cell->AddComponent<economy::SignInItem>();
  // Reaches 18 units past the cell on each side, 296 by 366 in all. Its image ignores raycasts so
  // that the overhang doesn't catch taps.
  GameObject* glow = ShellUi::MakePanel(cell, "Glow", {-18, -18, kCellW + 36, kCellH + 36});
  ShellUi::AddImage(glow, "Image", "signin_glow", {0, 0, kCellW + 36, kCellH + 36})->raycastTarget = false;
  item->usableEffect = glow;
  item->image_AllBg = ShellUi::AddImage(cell, "AllBg", "signin_cell", {0, 0, kCellW, kCellH});
  // The background starts with the unusable sprite; the item gets both names so that it can
  // switch. They must match the patterns registered in DailyArt, where "_on" selects the bright
  // picture.
  item->sprite_AllBgUnusable = "signin_cell";
  item->sprite_AllBgUsable = "signin_cell_on";
  item->text_Day = Ink(cell, "Day", "", 40, {0, 14, kCellW, 56});
  item->text_Day->bold = true;
  item->image_Reward = ShellUi::AddImage(cell, "Reward", "", {55, 78, 150, 150});
  item->image_CountBg = ShellUi::AddImage(cell, "CountBg", "signin_count", {20, 246, kCellW - 40, 64});
  item->sprite_CountBgUnusable = "signin_count";
  item->sprite_CountBgUsable = "signin_count_on";
  item->text_Count = ShellUi::AddText(cell, "Count", "", 38, {20, 246, kCellW - 40, 64});
  item->text_Count->bold = true;
  // Added last, over the finished cell, and transparent to raycasts so that it doesn't block the
  // cell beneath.
  GameObject* shade = ShellUi::MakePanel(cell, "Shade", {0, 0, kCellW, kCellH});
  ShellUi::AddImage(shade, "Image", "signin_taken", {0, 0, kCellW, kCellH})->raycastTarget = false;
  item->shade = shade;
  return cell;
}

GameObject* SeventhCell(GameObject* parent) {
  // Takes the full width of the grid, 880, and starts at y = 720, just below the two rows of day
  // cells.
  const float w = 3 * kCellW + 2 * kGap, y = 2 * (kCellH + 30);
  GameObject* cell = ShellUi::MakePanel(parent, "SignInSevenDayItem", {0, y, w, 300});
  auto* item = cell->AddComponent<economy::SignInSevenDayItem>();
  item->image_AllBg = ShellUi::AddImage(cell, "AllBg", "signin_day7_other", {0, 0, w, 300});
  item->sprite_BgUnusableFirstWeek = "signin_day7_first";
  item->sprite_BgUsableFirstWeek = "signin_day7_first_on";
  item->sprite_BgUnusableOtherWeek = "signin_day7_other";
  item->sprite_BgUsableOtherWeek = "signin_day7_other_on";
  engine::Text* day =
      ShellUi::AddText(cell, "Day", "第7天", 52, {40, 40, 420, 80}, TextAnchor::MiddleLeft, kCream);
  day->bold = true;
  ShellUi::AddText(cell, "Note", "武将碎片 x5", 44, {40, 130, 420, 70}, TextAnchor::MiddleLeft, kCream);
  ShellUi::AddText(cell, "Hint", "连签七日 名将来投", 34, {40, 206, 460, 56}, TextAnchor::MiddleLeft,
                   Color::Rgb(0xFFE08A));
  GameObject* shade = ShellUi::MakePanel(cell, "Shade", {0, 0, w, 300});
  ShellUi::AddImage(shade, "Image", "signin_taken", {0, 0, w, 300})->raycastTarget = false;
  item->shade = shade;
  return cell;
}

engine::PopupTemplate SignInTemplate(bool activity) {
  engine::PopupTemplate t;
  // The take must not be tapped away: only its buttons, the close mark and the back key close it.
  t.close = {false, false, false, false, true};
  // Captures activity by value because the build runs after this function has returned. The flag
  // changes the title and is passed on to the manager; the layout is the same for both popups.
  t.build = [activity](engine::Popup& p) {
    GameObject* c = p.Container();
    constexpr float W = 1000, H = 1560;
    c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {W, H});
    ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
    Title(c, W, activity ? "新春签到" : "七日签到");
    Ink(c, "Subtitle", "每日登录领取一份奖励，看视频可领双倍", 36, {60, 120, W - 120, 60});
    auto* manager = c->AddComponent<economy::SignInManager>();
    manager->isActivity = activity;
    // DayCell places each cell by counting this panel's children, so the panel starts empty and
    // decorations belong on the container instead.
    manager->signInContent = ShellUi::MakePanel(c, "SignInContent", {60, 210, W - 120, 1020});
    manager->signInItem = DayCell;
    manager->signInSevenDayItem = SeventhCell;
    // Shares the strip at y = 1290 with the two take buttons, so note and buttons are meant to be
    // shown in turn, not together.
    manager->doneNote =
        Ink(c, "Done", "今日已签到，明天再来吧", 40, {60, 1290, W - 120, 140})->GetGameObject();
    engine::Handle<engine::Popup> self(&p);
    auto hide = [self] {
      if (engine::Popup* popup = self.Get()) popup->Hide();
    };
    // Both take buttons are made without a click action of their own and are handed to the
    // manager. They mirror each other, 90 units from either edge: 90 to 470 and 530 to 910.
    manager->button_GetAward =
        ShellUi::AddButton(c, "GetAward", "btn_yellow", {90, 1290, 380, 140}, "领取", {});
    manager->button_MultiGetAward =
        ShellUi::AddButton(c, "MultiGetAward", "btn_green", {W - 470, 1290, 380, 140}, "双倍领取", {});
    ShellUi::AddButton(c, "CloseBtn", "icon_close", {W - 110, -30, 130, 130}, "", hide);
  };
  return t;
}

engine::PopupTemplate OfflineTemplate() {
  engine::PopupTemplate t;
  t.close = {false, false, false, false, true};
  t.build = [](engine::Popup& p) {
    GameObject* c = p.Container();
    constexpr float W = 920, H = 1240;
    c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {W, H});
    ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
    Title(c, W, "离线收益");
    auto* view = c->AddComponent<economy::OfflineRewardView>();
    ShellUi::AddImage(c, "Camp", "offline_camp", {60, 130, W - 120, 330});
    // Lies on the lowest 60 units of the camp picture, which ends at y = 460, hence the cream
    // text.
    GameObject* time = ShellUi::MakePanel(c, "Time", {60, 400, W - 120, 60});
    ShellUi::AddText(time, "Label", "挂机时长", 36, {30, 0, 220, 60}, TextAnchor::MiddleLeft, kCream);
    view->挂机时长 =
        ShellUi::AddText(time, "挂机时长", "", 40, {250, 0, 400, 60}, TextAnchor::MiddleLeft, kCream);
    view->挂机时长->bold = true;
    Ink(c, "Cap", "最多累积8小时收益", 32, {60, 470, W - 120, 50});

    // Builds one income line and stores its two texts through the reference parameters, straight
    // into the view's fields. Capturing by reference is fine because row is called only while the
    // build runs. Rows are 130 high, so the tops at 540 and 690 leave a gap of 20.
    auto row = [&](const char* name, const char* icon, float y, engine::Handle<engine::Text>& amount,
                   engine::Handle<engine::Text>& rate) {
      GameObject* r = ShellUi::MakePanel(c, name, {80, y, W - 160, 130});
      ShellUi::AddImage(r, "Back", "panel_dark", {0, 0, W - 160, 130});
      ShellUi::AddImage(r, "Icon", icon, {20, 10, 110, 110});
      amount = ShellUi::AddText(r, "Amount", "", 52, {150, 10, 300, 110}, TextAnchor::MiddleLeft, kCream);
      amount.Get()->bold = true;
      rate = ShellUi::AddText(r, "Rate", "", 34, {440, 10, W - 160 - 470, 110}, TextAnchor::MiddleRight,
                              Color::Rgb(0xFFE08A));
    };
    row("Gold", "icon_gold", 540, view->金币展示, view->金币速率);
    row("Diamond", "icon_diamond", 690, view->钻石展示, view->钻石速率);

    GameObject* toggleRow = ShellUi::MakePanel(c, "Double", {200, 860, W - 400, 90});
    ShellUi::AddImage(toggleRow, "Box", "panel_dark", {0, 10, 70, 70})->raycastTarget = true;
    GameObject* mark = ShellUi::MakePanel(toggleRow, "Mark", {8, 18, 54, 54});
    ShellUi::AddImage(mark, "Tick", "btn_green", {0, 0, 54, 54})->raycastTarget = false;
    // The words are part of the switch.
    Ink(toggleRow, "Text", "看视频双倍领取", 40, {90, 0, W - 490, 90}, TextAnchor::MiddleLeft)->raycastTarget = true;
    // The toggle sits on the whole row, with the tick as its graphic. Box and words accept
    // raycasts while the tick does not, so a tap on either part reaches the switch.
    auto* toggle = toggleRow->AddComponent<engine::Toggle>();
    toggle->graphic = mark;
    view->看视频双倍 = toggle;

    engine::Handle<economy::OfflineRewardView> v(view);
    engine::Button* claim =
        ShellUi::AddButton(c, "ClaimBtn", "btn_yellow", {(W - 420) / 2, 990, 420, 150}, "领取", [v] {
          if (economy::OfflineRewardView* view = v.Get()) view->领取();
        });
    // The view gets the claim button's own label, so the wording can follow the state of the
    // switch.
    view->看视频双倍领取文字 = ShellUi::ButtonLabel(claim);
    engine::Handle<engine::Popup> self(&p);
    ShellUi::AddButton(c, "CloseBtn", "icon_close", {W - 110, -30, 130, 130}, "", [self] {
      if (engine::Popup* popup = self.Get()) popup->Hide();
    });
  };
  return t;
}

}  // namespace

void DailyPopups::Register(engine::ViewManager& views) {
  // Painters go in before the templates, so the sprite names used by the layouts are known by the
  // time a popup is built.
  DailyArt::Register();
  views.Register(economy::SignInManager::PopupName, SignInTemplate(false));
  views.Register(economy::SignInManager::ActivityPopupName, SignInTemplate(true));
  views.Register(economy::OfflineRewardView::PopupName, OfflineTemplate());
}

void DailyPopups::EnsureRegistered() {
  RewardPopups::EnsureRegistered();
  engine::ViewManager& views = engine::ViewManager::Instance();
  // One template stands for all three: Register enters the offline popup last, so finding it means
  // the sign-in popups went in before it.
  if (!views.HasTemplate(economy::OfflineRewardView::PopupName)) Register(views);
}

}  // namespace siege::shell
