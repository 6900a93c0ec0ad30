#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "shell/MainTabs.h"

namespace siege::engine {
class CanvasGroup;
}

namespace siege::shell {

class TabButton;
class TabGroup;
class TopPanel;
class UIPageChangeTween;

// Slides the home pages in and out on every tab change: the new page comes
// from the right when its tab lies further right, the old one leaves the
// other way.
class MainEntranceUI : public engine::Component {
 public:
  engine::Handle<TabGroup> tabGroup;
  engine::ObjectRef mainPanel, shopPanel, heroPanel, militaryPanel, arenaPanel;
  engine::Handle<TopPanel> topPanel;
  engine::Handle<UIPageChangeTween> mainTween, shopTween, heroTween, militaryTween, arenaTween;

  void Start() override;
  UIPageChangeTween* GetTweenByType(MainTabs tab) const;
  void OnSelectionChanged(TabButton* previous, TabButton* now);

 private:
  int listener_ = 0;
};

// The cloud transition over the chapter map, played on "云特效播放".
class CloudTransition : public engine::Component {
 public:
  static constexpr float kInSeconds = 0.35f, kHoldSeconds = 0.15f, kOutSeconds = 0.5f;

  engine::Handle<engine::CanvasGroup> view;

  void Awake() override;
  void OnDestroy() override;
  void 云特效播放();
  int Plays() const { return plays_; }

 private:
  engine::Routine Play();
  engine::Subscription sub_;
  engine::Routine running_;
  int plays_ = 0;
};

// The play button's look when the battle would be sped up; nothing sets it yet.
class StartWarButton : public engine::Component {
 public:
  std::string normalBg = "btn_yellow", speedUpBg = "btn_orange";
  bool speedUp() const { return _speedUp; }
  void SetSpeedUp(bool value);

 private:
  bool _speedUp = false;
};

}  // namespace siege::shell
