/*
 * Offers a player who lacks gold, diamonds or stamina a way to get more, by an ad or, for stamina,
 * by diamonds. An opener makes the popup, fills in what is on offer and then shows it; Start reads
 * those fields to choose between the two sections that the template builds. The ad purchase runs
 * as a routine outside the popup and holds only a handle to it, while the diamond purchase is
 * settled within the click. Missing hero fragments get just a tip.
 */
#include "shell/rewards/看广告获取资源弹窗.h"

#include <stdexcept>

#include "campaign/ExpeditionStaminaMgr.h"
#include "economy/MoneyMethods.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "progression/HeroConfig.h"
#include "progression/IRewardCardService.h"
#include "shell/DialogAlert.h"
#include "shell/ShellUi.h"
#include "shell/rewards/RewardPopups.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;

const Color kInk = Color::Rgb(0x4A3422);

// The widget on show follows at once.
void AddStamina(int amount) {
  // The count is read and written through static calls, so the grant needs no widget. The sum is
  // passed on without a cap: 10 and 15 become 25.
  campaign::ExpeditionStaminaMgr::SetStamina(campaign::ExpeditionStaminaMgr::OnGetStamina() + amount);
  if (campaign::ExpeditionStaminaMgr* widget = campaign::ExpeditionStaminaMgr::Instance()) widget->InitInfo();
}

// Card and amount are taken by value because the routine can outlive the popup. For gold and
// diamonds the amount is 0, and nothing is added here.
engine::Routine BuyOnHost(std::string card, int stamina, engine::Handle<看广告获取资源弹窗> view) {
  auto purchase = progression::IRewardCardService::Current().BuyCard(card);
  // Starts as Fail, so a null purchase skips the polling and ends without a grant.
  progression::BuyResult result = progression::BuyResult::Fail;
  if (purchase)
    while ((result = purchase->Poll()) == progression::BuyResult::Waiting) co_await engine::NextFrame();
  if (result != progression::BuyResult::Success) co_return;
  // Granted whether or not the popup still shows: the ad was watched.
  if (stamina > 0) AddStamina(stamina);
  if (看广告获取资源弹窗* v = view.Get()) v->ClosePop();
}

void Tip(const std::string& text, float seconds) {
  if (DialogAlert* alert = DialogAlert::Instance()) alert->ShowMainText(text, seconds);
}

}  // namespace

// Returned by reference so that the shop can assign its function. It is empty until then, and
// Start tests it before calling.
std::function<void(GameObject*, economy::Currency)>& 看广告获取资源弹窗::ShopButtons() {
  static std::function<void(GameObject*, economy::Currency)> hook;
  return hook;
}

// Returns the popup unshown, so the caller can still fill in the view, or null when the manager
// makes none.
engine::Popup* 看广告获取资源弹窗::Open(const std::string& title) {
  RewardPopups::EnsureRegistered();
  engine::Popup* popup = engine::ViewManager::Instance().NewInstance(PopupName);
  if (popup) popup->SetLabels({title});
  return popup;
}

engine::Popup* 看广告获取资源弹窗::ShowCurrency(economy::Currency type) {
  // Refused before anything is made, so the error reaches the caller and not the frame.
  if (type != economy::Currency::Gold && type != economy::Currency::Diamond)
    throw std::out_of_range("currency");
  engine::Popup* popup = Open(std::string("领取") + (type == economy::Currency::Gold ? "金币" : "钻石"));
  if (!popup) return nullptr;
  auto* view = popup->View<看广告获取资源弹窗>();
  // Set ahead of Show because Start picks the section and the button from the currency.
  view->_currency = type;
  view->_card = 通用不足看广告补充;
  popup->Show();
  return popup;
}

engine::Popup* 看广告获取资源弹窗::ShowStamina() {
  engine::Popup* popup = Open("领取体力");
  if (!popup) return nullptr;
  auto* view = popup->View<看广告获取资源弹窗>();
  // The currency stays unset here, and that is what leads Start to the stamina section.
  view->_staminaAmount = StaminaAmount;
  view->_card = 体力增加;
  popup->Show();
  return popup;
}

void 看广告获取资源弹窗::ShowFragment(int heroId) {
  const progression::HeroData* hero = progression::HeroConfig::GetHero(heroId);
  // A hero the table lacks still gets the general hint.
  Tip(std::string("碎片不足，") + (hero ? hero->HowToGet : progression::HeroData::HowToGetText), 1);
}

// Both buttons lie on the same rectangle, so only one may be active. Start turns on the one that
// fits the currency.
void 看广告获取资源弹窗::Awake() {
  if (GameObject* o = 获取金币.Get()) o->SetActive(false);
  if (GameObject* o = 获取钻石.Get()) o->SetActive(false);
}

// A currency wins over a stamina amount. With neither set, both sections stay as they were built.
void 看广告获取资源弹窗::Start() {
  auto show = [](const engine::ObjectRef& o, bool on) {
    if (GameObject* g = o.Get()) g->SetActive(on);
  };
  if (_currency) {
    show(货币, true);
    show(体力, false);
    const bool gold = *_currency == economy::Currency::Gold;
    GameObject* button = (gold ? 获取金币 : 获取钻石).Get();
    if (button) {
      button->SetActive(true);
      // The hook receives the button object itself, already active, and not the section around it.
      if (auto& shop = ShopButtons()) shop(button, *_currency);
    }
    if (engine::Image* i = 货币图标.Get()) i->sprite = gold ? 金币图标 : 钻石图标;
  } else if (_staminaAmount > 0) {
    show(货币, false);
    show(体力, true);
  }
}

void 看广告获取资源弹窗::Get() {
  engine::ViewManager& views = engine::ViewManager::Instance();
  views.Host().StartRoutine(BuyOnHost(_card, _staminaAmount, engine::Handle<看广告获取资源弹窗>(this)));
}

void 看广告获取资源弹窗::CostGet() {
  if (_staminaAmount > 0) {
    economy::PlayerAssetsManager& assets = economy::PlayerAssetsManager::Instance();
    // With 49 diamonds the tip appears and the popup stays open; 50 are enough.
    if (assets.GetFinancial(economy::Currency::Diamond) < StaminaDiamondPrice) {
      Tip("钻石不足", 1);
      return;
    }
    // A negative result counts as a refused payment: no stamina is given and the popup stays. The
    // grant below must follow the payment.
    if (assets.ChangeFinancial(economy::Currency::Diamond, -StaminaDiamondPrice,
                               economy::MoneyMethods::通用资源补充弹窗) < 0)
      return;
    AddStamina(_staminaAmount);
  }
  ClosePop();
}

void 看广告获取资源弹窗::ClosePop() {
  // The view sits on the popup's container, so the popup is found by searching upwards.
  if (auto* popup = GetGameObject()->GetComponentInParent<engine::Popup>()) popup->Hide();
}

engine::PopupTemplate 看广告获取资源弹窗::Template() {
  engine::PopupTemplate t;
  // Its buttons decide: a purchase must not be closed away by the tap that started it.
  t.close = {false, false, true, false, true};
  t.build = [](engine::Popup& p) {
    GameObject* c = p.Container();
    constexpr float W = 880, H = 900;
    c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {W, H});
    ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
    ShellUi::AddImage(c, "Ribbon", "ribbon", {120, -56, W - 240, 160});
    engine::Text* title = ShellUi::AddText(c, "Title", "", 56, {150, -44, W - 300, 120});
    title->bold = true;
    title->outline = Color::Rgb(0x7A2E12);
    // The only label added, so it takes the single title that Open passes to SetLabels.
    p.AddLabel(title);
    auto* view = c->AddComponent<看广告获取资源弹窗>();
    engine::Handle<看广告获取资源弹窗> v(view);
    // Turns a member function into a click callback that looks the view up at each click and does
    // nothing once it is gone.
    auto act = [v](void (看广告获取资源弹窗::*fn)()) {
      return [v, fn] {
        if (看广告获取资源弹窗* self = v.Get()) (self->*fn)();
      };
    };

    GameObject* currency = ShellUi::MakePanel(c, "货币", {0, 140, W, 700});
    view->货币图标 = ShellUi::AddImage(currency, "Icon", "icon_gold", {(W - 260) / 2, 40, 260, 260});
    engine::Text* say = ShellUi::AddText(currency, "Text", "观看一段视频即可获得补充", 42,
                                         {60, 330, W - 120, 80}, engine::TextAnchor::MiddleCenter, kInk);
    say->outline.reset();
    view->获取金币 = ShellUi::AddButton(currency, "获取金币", "btn_green", {(W - 420) / 2, 470, 420, 140},
                                        "看广告领取", act(&看广告获取资源弹窗::Get))
                         ->GetGameObject();
    view->获取钻石 = ShellUi::AddButton(currency, "获取钻石", "btn_green", {(W - 420) / 2, 470, 420, 140},
                                        "看广告领取", act(&看广告获取资源弹窗::Get))
                         ->GetGameObject();

    GameObject* stamina = ShellUi::MakePanel(c, "体力", {0, 140, W, 700});
    ShellUi::AddImage(stamina, "Icon", "icon_stamina", {(W - 260) / 2, 40, 260, 260});
    // Built from the constant that ShowStamina also puts on offer, so the text and the grant stay
    // equal.
    engine::Text* amount = ShellUi::AddText(stamina, "Amount", "体力 x" + std::to_string(StaminaAmount), 46,
                                            {60, 320, W - 120, 80}, engine::TextAnchor::MiddleCenter, kInk);
    amount->outline.reset();
    amount->bold = true;
    // The two buttons mirror each other in the width of 880: 70 to 420 and 460 to 810, with a gap
    // of 40.
    ShellUi::AddButton(stamina, "Get", "btn_green", {70, 470, 350, 140}, "看广告领取",
                       act(&看广告获取资源弹窗::Get));
    ShellUi::AddButton(stamina, "CostGet", "btn_yellow", {W - 420, 470, 350, 140},
                       std::to_string(StaminaDiamondPrice) + "钻石购买", act(&看广告获取资源弹窗::CostGet));
    view->货币 = currency;
    view->体力 = stamina;
    ShellUi::AddButton(c, "CloseBtn", "icon_close", {W - 110, -30, 130, 130}, "",
                       act(&看广告获取资源弹窗::ClosePop));
  };
  return t;
}

}  // namespace siege::shell
