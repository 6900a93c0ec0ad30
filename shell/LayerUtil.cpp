/*
 * Stores a layer number on a whole object tree, depth first, in ObjectLayer components that are
 * added where absent.
 */
#include "shell/LayerUtil.h"

#include "engine/GameObject.h"
#include "shell/ObjectLayer.h"

namespace siege::shell {

void LayerUtil::SetLayerRecursively(engine::GameObject* object, int layer) {
  if (!object) return;
  ObjectLayer* l = object->GetComponent<ObjectLayer>();
  if (!l) l = object->AddComponent<ObjectLayer>();
  // Overwrites any layer set earlier.
  l->layer = layer;
  for (int i = 0; i < object->ChildCount(); ++i) SetLayerRecursively(object->GetChild(i), layer);
}

}  // namespace siege::shell
