#pragma once

#include <string>

#include "engine/Component.h"

namespace siege::shell {

// Plays one effect when its object starts, while the sound switch is on.
class OneSound : public engine::Component {
 public:
  // The effect to play; empty plays nothing.
  std::string m_AudioSourceStart;

  void Start() override;
};

}  // namespace siege::shell
