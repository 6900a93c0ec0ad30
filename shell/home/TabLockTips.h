#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "shell/MainTabs.h"

namespace siege::engine {
class Text;
}

namespace siege::shell {

// The cover of a bottom tab: over the tab while its feature is locked (with
// the first level it opens at, "21关解锁") and while the tab has no page yet
// (a plain lock). A covered tab takes no taps.
class TabLockTips : public engine::Component {
 public:
  MainTabs tab = MainTabs::Unknown;
  engine::ObjectRef tips;
  engine::Handle<engine::Text> tipsText;
  // The level to clear; the arena and military tabs take theirs from the fixed unlock levels.
  int unlocklevel = 0;
  bool hasPage = true;

  void Awake() override;
  void Update() override;
  bool IsCovered() const;
  bool IsLevelLocked() const;

 private:
  bool triggersOff_ = false;
};

}  // namespace siege::shell
