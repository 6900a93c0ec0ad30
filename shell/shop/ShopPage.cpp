/*
 * Builds the shop page from code and runs its daily free-box counter. InstallShopPage registers
 * the page's builder for its home tab; BuildShopPage then puts a ShopUI on the root and adds four
 * sections from top to bottom, each passing its widgets to behaviour components through handles.
 * ShopUI keeps two values in the preference store, the end time of the running day and the free
 * boxes left, and renews both once that time has passed. A purchase on the daily card comes back
 * through onSuccess, which lowers the count and refreshes the text and the button. Show and Close
 * work with the shop either as an overlay of MergeUI or as a tab.
 */
#include "shell/shop/ShopPage.h"

#include <string>

#include "campaign/guide/GuideId.h"
#include "campaign/guide/GuideTrigger.h"
#include "core/PrefValue.h"
#include "core/TimeManger.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/ViewManager.h"
#include "engine/RectTransform.h"
#include "shell/HomePages.h"
#include "shell/AppInput.h"
#include "shell/ExitApp.h"
#include "shell/ShellUi.h"
#include "shell/heroes/HeroArt.h"
#include "shell/heroes/ScreenKit.h"
#include "shell/home/MergeUI.h"
#include "shell/home/TabGroup.h"
#include "shell/rewards/RewardArt.h"
#include "shell/rewards/RewardPopups.h"
#include "shell/rewards/看广告获取资源弹窗.h"
#include "shell/shop/MysteryShop.h"
#include "shell/shop/ShopAdButtons.h"
#include "shell/shop/ShopArt.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectF;
using engine::TextAnchor;

// The page that woke last; Awake sets it and OnDestroy empties it. GetInstance gives null while
// there is no page, so callers must check.
engine::Handle<ShopUI> g_instance;

// Black-violet at alpha 170 of 255, about two thirds opaque, so a covered tile stays readable
// underneath.
const Color kShade = Color(20, 14, 30, 170);
const Color kBrown = Color::Rgb(0x5A3A1E);

// Text for the light tiles: drops the outline AddText may have set, which Heading below keeps.
engine::Text* Label(GameObject* parent, const char* name, const std::string& text, float size, const RectF& rect,
                    Color color = kBrown, TextAnchor align = TextAnchor::MiddleCenter) {
  engine::Text* t = ShellUi::AddText(parent, name, text, size, rect, align, color);
  t->outline.reset();
  return t;
}

engine::Text* Heading(GameObject* parent, const char* name, const std::string& text, const RectF& rect) {
  engine::Text* t = ShellUi::AddText(parent, name, text, 44, rect, TextAnchor::MiddleCenter, screens::kGold);
  t->bold = true;
  return t;
}

// The parts every ad tile shares; the tile's behaviour gets them.
void WireAdTile(ShopGetByAdBase* view, GameObject* tile, float w, float buttonY, const std::string& buttonText) {
  // Centred in the tile: with w = 500 the button starts at (500 - 300) / 2 = 100 and ends at 400.
  engine::Button* get = ShellUi::AddButton(tile, "Get", "btn_green", {(w - 300) / 2, buttonY, 300, 96}, "", {});
  ShellUi::AddImage(get->GetGameObject(), "Ad", "shop_ad", {22, 18, 60, 60});
  Label(get->GetGameObject(), "Text", buttonText, 36, {80, 0, 210, 96}, screens::kCream)->bold = true;
  // Takes exactly the button's rectangle, so the clock can stand in for the button. It starts
  // hidden, and the view gets only the text inside it, so showing the clock means activating the
  // text's parent.
  GameObject* cd = ShellUi::MakePanel(tile, "CdDisplay", {(w - 300) / 2, buttonY, 300, 96});
  screens::Plate(cd, "Back", {0, 0, 300, 96}, Color(40, 28, 20, 200), 30);
  view->text_Cd = Label(cd, "Text", "", 38, {0, 0, 300, 96}, screens::kCream);
  cd->SetActive(false);
  view->button_GetCurrency = get;
  // Reaches 4 units below the 96-high button. It ignores raycasts, so even when shown it does not
  // swallow taps meant for what lies beneath.
  engine::Image* shade = screens::Plate(tile, "Shade", {0, 0, w, buttonY + 100}, kShade, 30);
  shade->raycastTarget = false;
  shade->GetGameObject()->SetActive(false);
  view->image_Shade = shade;
}

// Makes one ad tile with its View component and hands it the labels and the button. View must
// convert to ShopGetByAdBase and must have text_CurrencyCount even for a box tile, because the
// boxTile test is an ordinary if and both branches compile.
template <class View>
View* AdTile(GameObject* parent, const char* name, const RectF& rect, const std::string& title,
             const std::string& icon, bool boxTile) {
  GameObject* tile = ShellUi::MakePanel(parent, name, rect);
  ShellUi::AddImage(tile, "Back", boxTile ? "shop_tile_gold" : "shop_tile", {0, 0, rect.w, rect.h});
  Label(tile, "Title", title, 42, {0, 14, rect.w, 60}, boxTile ? screens::kGold : kBrown)->bold = true;
  auto* view = tile->AddComponent<View>();
  // The sizes fit the rows below: a box icon runs from y 72 to 262, where its button starts; a
  // small icon ends at 172, leaving room for the amount at 170 to 216 and the button at 218.
  const float iconSize = boxTile ? 190 : 100;
  ShellUi::AddImage(tile, "Icon", icon, {(rect.w - iconSize) / 2, 72, iconSize, iconSize});
  if (!boxTile) {
    engine::Text* amount = Label(tile, "Amount", "", 40, {0, 170, rect.w, 46}, kBrown);
    amount->bold = true;
    view->text_CurrencyCount = amount;
  }
  view->text_CurrentTime =
      Label(tile, "Times", "", 28, {0, rect.h - 52, rect.w, 40}, boxTile ? screens::kCream : kBrown);
  WireAdTile(view, tile, rect.w, boxTile ? 262 : 218, "免费领取");
  return view;
}

// Lays out the banner with its clock and refresh button, then one tile per slot. The content
// component gets the shared widgets and the list of items; each item gets its own widgets.
void BuildMystery(GameObject* root) {
  GameObject* section = ShellUi::MakePanel(root, "MysteryShop", {0, 0, 1080, 500});
  ShellUi::AddImage(section, "Banner", "shop_mystery_banner", {20, 0, 1040, 110});
  Heading(section, "Title", "神秘商店", {300, 10, 480, 90});
  auto* content = section->AddComponent<MysteryShopContent>();
  content->CdText = Label(section, "CdText", "", 34, {80, 30, 200, 50}, screens::kCream);
  engine::Button* refresh =
      ShellUi::AddButton(section, "RefreshBtn", "btn_yellow", {790, 22, 200, 72}, "", {});
  ShellUi::AddImage(refresh->GetGameObject(), "Ad", "shop_ad", {12, 12, 48, 48});
  Label(refresh->GetGameObject(), "Text", "刷新", 34, {60, 0, 130, 72}, kBrown)->bold = true;
  // The button was made with an empty callback; its behaviour is left to the content component
  // that receives it here.
  content->RefreshBtn = refresh;
  const std::vector<Color> names = {Color::Rgb(0x5A5A5A), Color::Rgb(0x3A8F3A), Color::Rgb(0x2F6FD0),
                                    Color::Rgb(0x8A3FC0), Color::Rgb(0xD07A10), Color::Rgb(0xD03030)};
  // Indexed by slot in the loop below, so it needs at least SlotCount entries; raising SlotCount
  // means adding a method here too.
  const economy::MoneyMethods methods[] = {economy::MoneyMethods::神秘商店免费领取1,
                                           economy::MoneyMethods::神秘商店免费领取2,
                                           economy::MoneyMethods::神秘商店免费领取3};
  for (int i = 0; i < economy::MysteryShopManager::SlotCount; ++i) {
    // Tiles of 330 with gaps of 15: slots 0, 1 and 2 start at 30, 375 and 720, and the last ends
    // at 1050, leaving 30 on each side of the 1080 width.
    const float x = 30 + static_cast<float>(i) * 345;
    GameObject* slot = ShellUi::MakePanel(section, "Slot" + std::to_string(i + 1), {x, 122, 330, 370});
    ShellUi::AddImage(slot, "Back", "shop_tile", {0, 0, 330, 370});
    auto* item = slot->AddComponent<MysteryShopItem>();
    // Positions count from 1 while the loop and the methods array count from 0: i = 0 gives
    // "Slot1", position 1 and the first method.
    item->positionInShop = i + 1;
    item->moneyMethod = methods[i];
    item->nameColors = names;
    item->Icon = ShellUi::AddImage(slot, "Icon", "fragment_badge", {85, 26, 160, 160});
    item->CardText = Label(slot, "Name", "", 36, {0, 190, 330, 50});
    item->CardText->bold = true;
    item->NumText = Label(slot, "Num", "", 32, {0, 232, 330, 40});
    // The click holds a handle rather than the raw pointer, so a click arriving after the item is
    // gone does nothing.
    engine::Handle<MysteryShopItem> h(item);
    engine::Button* buy = ShellUi::AddButton(slot, "FreeBtn", "btn_green", {45, 280, 240, 76}, "", [h] {
      if (MysteryShopItem* s = h.Get()) s->FreeBtnEvent();
    });
    item->FreeBtn = buy;
    item->BtnText = Label(buy->GetGameObject(), "Text", "", 34, {0, 0, 240, 76}, screens::kCream);
    item->BtnText->bold = true;
    // The sold-out cover: a dimmed plate and a stamp under one panel, so a single SetActive on the
    // panel switches both. Neither image takes raycasts.
    GameObject* shade = ShellUi::MakePanel(slot, "Shade", {0, 0, 330, 370});
    screens::Plate(shade, "Dim", {0, 0, 330, 370}, kShade, 30)->raycastTarget = false;
    ShellUi::AddImage(shade, "Stamp", "shop_soldout", {75, 60, 180, 180})->raycastTarget = false;
    shade->SetActive(false);
    item->shade = shade;
    // Appended from left to right, so index i in the list is the item with positionInShop i + 1.
    content->mysteryShopItems.emplace_back(item);
  }
}

// Two box tiles of 500 at x 30 and 550, followed by the extras that only the miracle box has: a
// fixed times line, a second ad button and a guide trigger.
void BuildBoxes(GameObject* root) {
  GameObject* row = ShellUi::MakePanel(root, "Boxes", {0, 510, 1080, 400});
  AdTile<ShopGetGoldenBox>(row, "GoldenBox", {30, 0, 500, 400}, "黄金宝箱", "box_golden_closed", true);
  auto* miracle = AdTile<ShopGetMiracleBox>(row, "MiracleBox", {550, 0, 500, 400}, "神奇宝箱", "box_miracle_closed", true);
  // No daily count to show: only the cooldown limits it.
  if (engine::Text* t = miracle->text_CurrentTime.Get()) t->text = "每4小时免费一次";
  // Emptying the handle leaves the view without a reference to this label, so the fixed line
  // written above stays as it is.
  miracle->text_CurrentTime = {};
  GameObject* tile = miracle->GetGameObject();
  // Sits on the same rectangle as the tile's own button and clock (x 100, y 262, 300 by 96) and
  // starts hidden, since only one of them can use that place at a time.
  engine::Button* reduce = ShellUi::AddButton(tile, "ReduceCD", "btn_yellow", {100, 262, 300, 96}, "", {});
  ShellUi::AddImage(reduce->GetGameObject(), "Ad", "shop_ad", {22, 18, 60, 60});
  Label(reduce->GetGameObject(), "Text", "加速2小时", 34, {80, 0, 210, 96}, kBrown)->bold = true;
  reduce->GetGameObject()->SetActive(false);
  miracle->button_ADReduceCD = reduce;
  // The cooldown clock moves up to make room for the shortening ad.
  if (engine::Text* cd = miracle->text_Cd.Get())
    cd->GetGameObject()->Parent()->GetComponent<engine::RectTransform>()->anchoredPosition.y = -200;
  miracle->CDSuffix = "后免费";
  // The tutorial's free draw.
  miracle->button_GetCurrency->GetGameObject()->AddComponent<campaign::GuideTrigger>()->SetValue(
      static_cast<int>(campaign::GuideId::抽奖));
}

// The last argument picks the small-icon layout with an amount label, which is created empty and
// reached through text_CurrencyCount.
void BuildResources(GameObject* root) {
  GameObject* row = ShellUi::MakePanel(root, "Resources", {0, 920, 1080, 365});
  AdTile<ShopGetDiamond>(row, "FreeDiamond", {30, 0, 500, 365}, "免费钻石", "shop_diamond_pile", false);
  AdTile<ShopGetGold>(row, "FreeGold", {550, 0, 500, 365}, "免费金币", "shop_gold_pile", false);
}

// Builds the bottom row: the diamond exchange on the left and the daily free box on the right. It
// needs the page's ShopUI, because the daily card and its counter label are handed to it at the
// end.
void BuildExchangeAndDaily(GameObject* root, ShopUI* ui) {
  GameObject* row = ShellUi::MakePanel(root, "Bottom", {0, 1295, 1080, 265});
  GameObject* ex = ShellUi::MakePanel(row, "Exchange", {30, 0, 500, 265});
  ShellUi::AddImage(ex, "Back", "shop_tile", {0, 0, 500, 265});
  Label(ex, "Title", "钻石兑换金币", 40, {0, 12, 500, 60})->bold = true;
  auto* exchange = ex->AddComponent<ShopGetGoldByDiamond>();
  ShellUi::AddImage(ex, "DiamondIcon", "icon_diamond", {40, 66, 70, 70});
  exchange->text_ReduceCurrencyCount = Label(ex, "Reduce", "", 36, {20, 136, 110, 40});
  ShellUi::AddImage(ex, "Arrow", "shop_exchange", {190, 66, 120, 70});
  ShellUi::AddImage(ex, "GoldIcon", "icon_gold", {390, 66, 70, 70});
  exchange->text_AddCurrencyCount = Label(ex, "Add", "", 36, {345, 136, 160, 40});
  engine::Handle<ShopGetGoldByDiamond> h(exchange);
  // No callback is given here; the exchange component gets the button itself.
  exchange->button_GetCurrency =
      ShellUi::AddButton(ex, "ExchangeBtn", "btn_yellow", {130, 180, 240, 72}, "兑换", {});

  // The daily box card, whose first box is free.
  GameObject* daily = ShellUi::MakePanel(row, "DailyBox", {550, 0, 500, 265});
  ShellUi::AddImage(daily, "Back", "shop_tile_gold", {0, 0, 500, 265});
  Label(daily, "Title", "每日宝箱", 40, {0, 12, 500, 60}, screens::kGold)->bold = true;
  ShellUi::AddImage(daily, "Icon", "box_golden_closed", {30, 66, 140, 140});
  auto* card = daily->AddComponent<ShopCard>();
  // Captured by the button below in place of the pointer, so a late click on a destroyed card is
  // dropped.
  engine::Handle<ShopCard> hc(card);
  engine::Button* free = ShellUi::AddButton(daily, "FreeBtn", "btn_green", {200, 80, 270, 90}, "", [hc] {
    if (ShopCard* c = hc.Get()) c->Click();
  });
  // Must be the object that carries the Button: InitFreeTimesText looks the Button up on
  // freeBtnLayout to switch it on and off.
  card->freeBtnLayout = free->GetGameObject();
  card->freeText = Label(free->GetGameObject(), "Text", "免费领取", 36, {0, 0, 270, 90}, screens::kCream);
  card->freeText->bold = true;
  GameObject* cd = ShellUi::MakePanel(daily, "CdDisplay", {200, 174, 270, 44});
  card->cdText = Label(cd, "Text", "", 30, {0, 0, 270, 44}, screens::kCream);
  cd->SetActive(false);
  auto* pool = daily->AddComponent<CardPool>();
  // Only the gold card is wired to this pool; the miracle box above is an ad tile, so
  // miracleBoxCard stays empty here.
  pool->goldBoxCard = card;
  // Has to be set before ShopUI::Start runs, which hooks the card's onSuccess through it.
  ui->m_GoldCard = card;
  ui->m_GoldTimesText = Label(daily, "Times", "", 30, {0, 212, 500, 44}, screens::kCream);
}

}  // namespace

ShopUI* ShopUI::GetInstance() { return g_instance.Get(); }

// Without a stored end time this is a first run, and ResetEndTime writes both values and refreshes
// the display. Otherwise the stored time is read back and the count is shown as it was saved;
// whether that day is already over is checked later, in Start.
void ShopUI::Awake() {
  g_instance = this;
  engine::ISettingsStore& store = core::PrefStore();
  if (!store.HasKey(FreeBoxEndTimeRecord)) {
    ResetEndTime();
    return;
  }
  try {
    // stoll throws both for text without leading digits and for a number too large for the type;
    // either lands in the catch below.
    endTime = std::stoll(store.GetString(FreeBoxEndTimeRecord, "0"));
  } catch (const std::exception&) {
    endTime = 0;  // unreadable: reset at the next show
  }
  InitFreeTimesText();
}

// Ties the card to the counter. The callback holds a handle, so a purchase that finishes after the
// page is destroyed no longer touches it.
void ShopUI::Start() {
  engine::Handle<ShopUI> self(this);
  if (ShopCard* card = m_GoldCard.Get())
    card->onSuccess = [self] {
      if (ShopUI* s = self.Get()) s->OnUpdateReduce();
    };
  // The page is built hidden and shown by its tab: a day gone meanwhile resets.
  if (endTime < core::TimeManger::GetTimeStamp()) ResetEndTime();
}

// Clears the instance only if it is still this page; a newer page that has already taken the place
// in its own Awake keeps it.
void ShopUI::OnDestroy() {
  if (g_instance.Get() == this) g_instance = {};
}

// Starts a new day: the count is set, not added to, so 3 boxes left over become 10, not 13. Both
// values are stored together so that a restart finds a matching pair.
void ShopUI::ResetEndTime() {
  endTime = core::TimeManger::OnGetTwoentyFourTime();
  core::PrefStore().SetString(FreeBoxEndTimeRecord, std::to_string(endTime));
  core::PrefStore().SetInt(FreeBoxTimes, maxTimes);
  InitFreeTimesText();
}

// Shows the stored count, taking a missing one as full. With 7 left the text ends in "7/10" and
// the button works; at 0 or below the used-up text appears and the button is switched off. Label
// and button are checked for null, so a call before they are wired does no harm.
void ShopUI::InitFreeTimesText() {
  const int n = core::PrefStore().GetInt(FreeBoxTimes, maxTimes);
  if (engine::Text* t = m_GoldTimesText.Get())
    t->text = n <= 0 ? "免费次数已用完" : "剩余免费次数：" + std::to_string(n) + "/" + std::to_string(maxTimes);
  if (ShopCard* card = m_GoldCard.Get())
    if (engine::GameObject* free = card->freeBtnLayout.Get())
      if (auto* b = free->GetComponent<engine::Button>()) b->interactable = n > 0;
}

// Runs after a successful purchase of the daily box, not on the click, so a failed purchase costs
// nothing. Going from 1 to 0 also disables the button through InitFreeTimesText.
void ShopUI::OnUpdateReduce() {
  engine::ISettingsStore& store = core::PrefStore();
  store.SetInt(FreeBoxTimes, store.GetInt(FreeBoxTimes, maxTimes) - 1);
  InitFreeTimesText();
}

// An endTime of 0 means the store has not been read yet or was unreadable. It is passed over here
// and left to Start, Update or Show, whose checks have no such exception and reset it.
void ShopUI::OnEnable() {
  // Opened by its tab as Show opens it: a day gone meanwhile resets.
  if (endTime != 0 && endTime < core::TimeManger::GetTimeStamp()) ResetEndTime();
}

void ShopUI::Update() {
  // Like the ad buttons, the free box counter turns over with the day while the page is open.
  if (endTime < core::TimeManger::GetTimeStamp()) ResetEndTime();
  // Without an input or with neither key pressed this frame there is nothing more to do; the day
  // check above has run by then in either case.
  engine::Input* input = AppInput::Current();
  if (!input || (!input->GetKeyDown(engine::Key::Escape) && !input->GetKeyDown(engine::Key::Home))) return;
  // A popup over the shop takes the back key first.
  if (auto* views = engine::ViewManager::InstanceOrNull(); views && views->AnyShowingThatSuspendsBack()) return;
  // The keys belong to the shop only while its tab is the selected one.
  if (!ShopTabSelected()) return;
  // Returns to the camp tab and then reports the key press as taken, so ExitApp knows the page has
  // used it.
  Close(MainTabs::Camp);
  if (ExitApp* exit = ExitApp::Instance()) exit->BackTakenByPage();
}

// False as well when there is no MergeUI or its tab handle is empty.
bool ShopUI::ShopTabSelected() {
  MergeUI* ui = MergeUI::GetInstance();
  TabGroup* tabs = ui ? ui->tab.Get() : nullptr;
  return tabs && tabs->SelectedTab() == MainTabs::Shop;
}

// The day check comes first, so the counter is current even if the page cannot be shown for want
// of a MergeUI.
void ShopUI::Show(bool checkShopGuide) {
  if (endTime < core::TimeManger::GetTimeStamp()) ResetEndTime();
  MergeUI* ui = MergeUI::GetInstance();
  if (!ui) return;
  ui->ShowShopUi(checkShopGuide);
  // The page lives on the shop tab here, not on an overlay.
  if (!ui->ui_Shop.Get())
    if (TabGroup* tabs = ui->tab.Get()) tabs->SelectTab(MainTabs::Shop);
}

// Undoes Show in either form. An overlay is closed by MergeUI, which gets the tab to go to.
// Otherwise the flag is cleared and the tab changes only if the shop is still selected, so a
// player already on another tab is not moved.
void ShopUI::Close(MainTabs selectTab) {
  MergeUI* ui = MergeUI::GetInstance();
  if (!ui) return;
  if (ui->ui_Shop.Get()) {
    ui->CloseShopUi(selectTab);
    return;
  }
  ui->isOpenTwoUI = false;
  // ShopTabSelected has just shown that the tab group exists, hence no separate null check.
  if (ShopTabSelected()) ui->tab->SelectTab(selectTab);
}

// Registers the pictures and popups before any section asks for them by name. The sections stack
// with gaps of 10: y 0 to 500, 510 to 910, 920 to 1285 and 1295 to 1560, so changing one height
// means moving those below it.
GameObject* BuildShopPage(GameObject& parent) {
  ShopArt::Register();
  RewardArt::Register();
  HeroArt::Register();
  RewardPopups::EnsureRegistered();
  return parent.GetEngine().Instantiate(
      [](GameObject* p) {
        GameObject* root = screens::Fill(p, "ShopUI");
        // Added before the sections, because the last one writes its card and label into it.
        auto* ui = root->AddComponent<ShopUI>();
        BuildMystery(root);
        BuildBoxes(root);
        BuildResources(root);
        BuildExchangeAndDaily(root, ui);
        return root;
      },
      &parent);
}

void InstallShopPage() {
  ShopArt::Register();
  RegisterHomePage("商店", [](GameObject& parent) { return BuildShopPage(parent); });
  // The not-enough popup sells gold and diamonds through the shop's own buttons.
  看广告获取资源弹窗::ShopButtons() = [](GameObject* button, economy::Currency currency) {
    auto* b = button->GetComponent<engine::Button>();
    if (!b) return;
    // Drops the listeners the popup's button already had, so that a click triggers only the shop
    // view that takes the button over.
    b->onClick.RemoveAllListeners();
    // Gold gets the gold view; every other currency falls to the diamond view. The casts give both
    // branches the common base type that the conditional needs.
    ShopGetByAdBase* view = currency == economy::Currency::Gold
                                ? static_cast<ShopGetByAdBase*>(button->AddComponent<ShopGetGold>())
                                : static_cast<ShopGetByAdBase*>(button->AddComponent<ShopGetDiamond>());
    view->button_GetCurrency = b;
  };
}

}  // namespace siege::shell
