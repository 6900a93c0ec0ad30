#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::shell {

// Shows groups of objects one after another: each item waits its delay after
// the one before (the waits add up), then activates its objects. Runs once
// per enabling, the first time when started.
class DelayEnable : public engine::Component {
 public:
  struct Item {
    float delay = 0;
    std::vector<engine::Handle<engine::GameObject>> enable;
  };
  std::vector<Item> items;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  engine::Routine Walk();
  engine::Routine walk_;
};

}  // namespace siege::shell
