#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::shell {

// Hides its object at once and shows it again after `delay` seconds (game
// time). The wait runs on the view manager's always-active host, since the
// object cannot run routines while it is hidden.
class DelayEnableSelf : public engine::Component {
 public:
  float delay = 0;

  void Awake() override;

 private:
  static engine::Routine ShowLater(engine::Handle<engine::GameObject> target, double seconds);
};

}  // namespace siege::shell
