#pragma once

#include <string>

#include "engine/Component.h"

namespace siege::shell {

// Plays a sound effect each time its object shows.
class PlayOnEnable : public engine::Component {
 public:
  std::string clipName;

  void OnEnable() override;
};

}  // namespace siege::shell
