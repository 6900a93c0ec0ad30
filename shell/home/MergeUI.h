#pragma once

#include "economy/MoneyMethods.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "shell/MainTabs.h"

namespace siege::engine {
class Text;
}

namespace siege::shell {

class GMControl;
class TabGroup;

// The frame of the home scene "merge": the bottom tabs, the overlays, the
// gold and diamond entry points of the home scene, and the level text that
// leads to the debug panel. A new player (GameLevel 2 or lower) goes straight
// on into the battle.
class MergeUI : public engine::Component {
 public:
  static MergeUI* GetInstance();

  engine::Handle<TabGroup> tab;
  engine::Handle<engine::Text> txt_gameLevel;
  engine::Handle<engine::Text> txt_goldnumber;  // may be empty
  // A page other than the camp page, or a settings dialog, covers the home screen.
  bool isOpenTwoUI = false;
  engine::ObjectRef ui_Shop, ui_Hero;  // may be empty
  engine::Handle<GMControl> GmControl;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Changes the stored gold by a signed amount and refreshes the gold text.
  // False when the economy refused it (it would go below zero): nothing was
  // taken, so the caller must grant nothing.
  bool OnChangeGold(int gold, economy::MoneyMethods method);
  bool OnChangeDiamond(int diamondCount, economy::MoneyMethods method);
  void ShowShopUi(bool checkShopGuide);
  void ShowHeroUI(bool checkShopGuide);
  void CloseShopUi(MainTabs selectTab);
  void CloseHeroUI(MainTabs selectTab);
  void OnGoldNumber();

 private:
  engine::Routine Opening();
  engine::Routine CheckGuideSeven();
  void ShowOverlay(const engine::ObjectRef& overlay);
  void CloseOverlay(const engine::ObjectRef& overlay, MainTabs selectTab);
  int levelTapListener_ = 0;
};

}  // namespace siege::shell
