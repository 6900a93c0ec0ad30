#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Toggle.h"

namespace siege::shell {

// An older result view kept in the scenes; it does nothing.
class GameOverView : public engine::Component {
 public:
  engine::Handle<engine::GameObject> 胜利视图, 失败视图;
  engine::Handle<engine::Toggle> 双倍领取;

  void 领取奖励() {}
};

}  // namespace siege::shell
