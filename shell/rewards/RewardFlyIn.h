#pragma once

namespace siege::engine {
class GameObject;
}

namespace siege::shell {

class RecycleAnimator;

// The home scene's reward fly-in: the animator over the whole screen and the
// three places icons fly to (any may be missing).
struct RewardFlyIn {
  static RecycleAnimator* Install(engine::GameObject* root, engine::GameObject* gold,
                                  engine::GameObject* diamond, engine::GameObject* heroTab);
};

}  // namespace siege::shell
