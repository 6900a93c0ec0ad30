#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "economy/Currency.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/ui/ViewManager.h"

namespace siege::shell {

// The popup that offers what the player lacks: gold or diamonds for an ad,
// or 15 stamina for an ad or 50 diamonds.
class 看广告获取资源弹窗 : public engine::Component {
 public:
  static constexpr const char* PopupName = "看广告获取资源弹窗";
  static constexpr const char* 通用不足看广告补充 = "通用不足看广告补充";
  static constexpr const char* 体力增加 = "体力增加";
  static constexpr int StaminaAmount = 15, StaminaDiamondPrice = 50;

  engine::Handle<engine::Image> 货币图标;
  engine::ObjectRef 货币, 体力;
  std::string 金币图标 = "icon_gold", 钻石图标 = "icon_diamond";
  // The shop's own ad buttons for gold and diamonds, sitting in the currency section.
  engine::ObjectRef 获取金币, 获取钻石;

  // Gold or diamonds; std::out_of_range naming "currency" for any other.
  static engine::Popup* ShowCurrency(economy::Currency type);
  static engine::Popup* ShowStamina();
  // No popup: the tip telling where the hero's fragments come from.
  static void ShowFragment(int heroId);

  // The ad: the card bought on the popup manager's host, so the grant
  // survives the popup closing while the ad plays.
  void Get();
  // Stamina for diamonds; without stamina on offer it only closes.
  void CostGet();
  void ClosePop();

  // The gold and diamond buttons of the shop, put into a new popup's
  // currency section by the shop once it is built; until then the section's
  // button buys the popup's card.
  static std::function<void(engine::GameObject* section, economy::Currency currency)>& ShopButtons();

  void Awake() override;
  void Start() override;

  static engine::PopupTemplate Template();

 private:
  static engine::Popup* Open(const std::string& title);
  std::optional<economy::Currency> _currency;
  int _staminaAmount = 0;
  std::string _card;
};

}  // namespace siege::shell
