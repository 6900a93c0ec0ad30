#pragma once

#include "engine/Component.h"
#include "engine/Engine.h"

namespace siege::shell {

// Editor-only helpers: hidden and removed as soon as the game runs.
class InActiveInGame : public engine::Component {
 public:
  void Awake() override {
    GetGameObject()->SetActive(false);
    GetEngine().Destroy(this);
  }
};

}  // namespace siege::shell
