#pragma once

namespace siege::economy {
class RewardItem;
}
namespace siege::engine {
class GameObject;
class ViewManager;
}  // namespace siege::engine

namespace siege::shell {

// The layouts of the reward popups ("RewardPopup", "开宝箱奖励弹窗") and of
// the not-enough-resource popup ("看广告获取资源弹窗").
struct RewardPopups {
  static void Register(engine::ViewManager& views);
  // Registers on the current engine what is not registered yet.
  static void EnsureRegistered();
  // One reward cell (200×240 at the parent's top-left): a framed tile with
  // the icon and the amount under it. Other screens that list rewards use it too.
  static economy::RewardItem* BuildCell(engine::GameObject* parent);
};

}  // namespace siege::shell
