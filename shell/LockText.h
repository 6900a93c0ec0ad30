#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Text.h"
#include "shell/MainTabs.h"

namespace siege::shell {

// The lock note of a tab: "通过第{0}关解锁{1}" with the level to clear (the
// unlock level) and the feature's name.
class LockText : public engine::Component {
 public:
  MainTabs tab = MainTabs::Unknown;
  engine::Handle<engine::Text> lockText, functionText;

  void Start() override;

 private:
  std::string _function;
  int _unlockLevel = 0;
};

}  // namespace siege::shell
