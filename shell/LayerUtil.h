#pragma once

namespace siege::engine {
class GameObject;
}

namespace siege::shell {

struct LayerUtil {
  // The object and every descendant, inactive ones included.
  static void SetLayerRecursively(engine::GameObject* object, int layer);
};

}  // namespace siege::shell
