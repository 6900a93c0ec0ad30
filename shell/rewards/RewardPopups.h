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
  // One reward cell under parent, the one the reward popups list.
  static economy::RewardItem* BuildCell(engine::GameObject* parent);
};

}  // namespace siege::shell
