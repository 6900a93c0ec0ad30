#pragma once

#include "engine/Component.h"
#include "engine/EventBus.h"

namespace siege::engine {
class Engine;
}

namespace siege::shell {

// The daily loop of the home page: the sign-in popup and its button, the
// offline income, and the notifications planned when the game loses focus.
// Installed once by the app: fills the home page's seams and keeps the
// object that listens for focus changes.
struct DailyLoop {
  static void Install(engine::Engine& engine);
};

// Plans the notifications each time the game loses focus (the sink logs them).
class NotificationPlanning : public engine::Component {
 public:
  static constexpr const char* 神奇宝箱 = "神奇宝箱";
  void OnEnable() override;
  void OnDisable() override { focus_.Reset(); }
  void Plan();

 private:
  engine::Subscription focus_;
};

}  // namespace siege::shell
