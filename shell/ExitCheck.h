#pragma once

#include "engine/Component.h"

namespace siege::shell {

// Placed on a popup: the back key does not quit while the popup is shown.
// Guards do not count each other: the first one hidden lifts the ban.
class ExitCheck : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace siege::shell
