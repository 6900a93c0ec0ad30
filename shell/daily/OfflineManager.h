#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::engine {
class Popup;
}

namespace siege::shell {

// When the offline income popup comes up: from the home page's button once
// 3 % of the 8 hours have built up, by itself when the home page first shows
// in a launch and when the game regains focus once 20 % have (0.4 s later,
// one check for a burst of focus changes). A kept object of the app.
class OfflineManager : public engine::Component {
 public:
  static constexpr int64_t OfflineTimeMax = 28800;
  static constexpr float kButtonShare = 0.03f, kFocusShare = 0.2f;
  static constexpr float kFocusDelay = 0.4f;
  static constexpr int kLevel = 6;
  static constexpr const char* kNothingYet = "现在还没有收益，请等会再来吧";

  static OfflineManager* Instance();
  static int64_t OfflineTime();

  // No popup of ours is still there, level 6 or more, no tutorial step
  // showing, and at least percent of the 8 hours built up.
  bool CanShow(float percent);
  bool TryShow();
  void ShowPopup();
  // Only while the home page shows: a popup must not cover a battle.
  void TryShowAfterLaunch();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnFocus(bool focused);
  void Schedule();
  engine::Routine AfterDelay();
  engine::Handle<engine::Popup> _showing;
  engine::Routine pending_;
  engine::Subscription focus_;
  bool launchChecked_ = false;
};

}  // namespace siege::shell
