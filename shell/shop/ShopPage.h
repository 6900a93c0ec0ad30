#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Text.h"
#include "shell/MainTabs.h"
#include "shell/shop/ShopCard.h"

namespace siege::engine {
class GameObject;
}

namespace siege::shell {

// The shop page's own behaviour: the daily counter of the free box card and
// the way out of the page.
class ShopUI : public engine::Component {
 public:
  static constexpr const char* FreeBoxTimes = "FreeBoxTimes";
  static constexpr const char* FreeBoxEndTimeRecord = "FreeBoxEndTimeRecord";
  static constexpr int maxTimes = 10;

  engine::Handle<ShopCard> m_GoldCard;
  engine::Handle<engine::Text> m_GoldTimesText;
  int64_t endTime = 0;

  static ShopUI* GetInstance();
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  void ResetEndTime();
  void InitFreeTimesText();
  void OnUpdateReduce();
  void Show(bool checkShopGuide);
  void Close(MainTabs selectTab);
  void OnCreateHero(int) {}
  // The shop page is the one the tab bar shows.
  static bool ShopTabSelected();
};

// Registers the shop page on the "商店" tab, its pictures, and the shop's
// gold and diamond buttons for the not-enough popup. The app calls it once.
void InstallShopPage();

// Builds the page under parent (the tab's body).
engine::GameObject* BuildShopPage(engine::GameObject& parent);

}  // namespace siege::shell
