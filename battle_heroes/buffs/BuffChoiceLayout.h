#pragma once

namespace siege::engine {
class GameObject;
class Popup;
class ViewManager;
}  // namespace siege::engine

namespace siege::battle_heroes {

class BuffIconItem;
class ExpeditionBuffMgr;
class UIExpeditionBuffSelectMgr;

// The widgets of the buff choice: the popup "幸运祝福弹窗" (registered with
// the interface's popups) and the battle HUD's strip of owned buffs with its
// tooltip, in the look of the battle's other screens.
struct BuffChoiceLayout {
  static constexpr int kItemsPerReel = 4;
  static constexpr int kHudSortingOrder = 120;  // above the battle, below the result screen

  static void Register(engine::ViewManager& views);
  static void EnsureRegistered();
  // Builds the popup's content into popup.Container().
  static void BuildPopup(engine::Popup& popup);
  // The HUD strip of one battle scene: the owned-buff icons go under the
  // returned content, each made by MakeIcon.
  static engine::GameObject* BuildHud();
  static BuffIconItem* MakeIcon(engine::GameObject* content);
  // Gives the manager its screen: the HUD strip and the popup's show and hide.
  static void AttachScreen(ExpeditionBuffMgr& mgr);
};

}  // namespace siege::battle_heroes
