#pragma once

namespace siege::engine {
class GameObject;
}

namespace siege::shell {

// Starts and stops a wiggle (UIWiggle) on an interface object.
struct ShakeUtils {
  // Adds one more wiggle on every call.
  static void Shake(engine::GameObject* gameObject);
  // Destroys the object's first wiggle (at the end of the frame); nothing when it has none.
  static void StopShake(engine::GameObject* gameObject);
};

}  // namespace siege::shell
