#pragma once

namespace siege::engine {
class ViewManager;
}

namespace siege::shell {

// The layouts of the reward popups ("RewardPopup", "开宝箱奖励弹窗") and of
// the not-enough-resource popup ("看广告获取资源弹窗").
struct RewardPopups {
  static void Register(engine::ViewManager& views);
  // Registers on the current engine what is not registered yet.
  static void EnsureRegistered();
};

}  // namespace siege::shell
