#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::shell {

// Holds the interface parent under which objects spawned from battle objects
// are placed.
class PrefabManager : public engine::Component {
 public:
  static PrefabManager* Instance();

  engine::ObjectRef UIParent;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace siege::shell
