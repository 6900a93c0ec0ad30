#pragma once

namespace siege::engine {
class ViewManager;
}

namespace siege::shell {

// The layouts of the sign-in popups ("签到弹窗", "新春签到弹窗") and of the
// offline income popup ("OfflineRewardPopup").
struct DailyPopups {
  static void Register(engine::ViewManager& views);
  static void EnsureRegistered();
};

}  // namespace siege::shell
