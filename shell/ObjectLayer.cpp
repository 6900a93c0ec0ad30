/*
 * Looks the layer up through the object's ObjectLayer component; without one, the layer is 0.
 */
#include "shell/ObjectLayer.h"

#include "engine/GameObject.h"

namespace siege::shell {

int ObjectLayer::Of(const engine::GameObject& object) {
  const ObjectLayer* l = object.GetComponent<ObjectLayer>();
  return l ? l->layer : 0;
}

}  // namespace siege::shell
