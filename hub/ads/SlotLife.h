#pragma once

#include <functional>
#include <memory>

namespace siege::hub {

// Hub delays outlive nothing: a slot gone before its delay ends is not touched.
class SlotLife {
 public:
  std::function<void()> Guard(std::function<void()> fn) const {
    return [alive = std::weak_ptr<int>(alive_), fn = std::move(fn)] {
      if (!alive.expired()) fn();
    };
  }

 private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace siege::hub
