#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace siege::shell {

// Rocks its object about the depth axis between −3° and +3° while enabled
// (game time); when disabled it turns back to 0° in 0.1 s.
class UIWiggle : public engine::Component {
 public:
  static constexpr float _tripTime = 0.05f;
  static constexpr float _rotation = 3;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Wiggle();
  void TurnTo(float degrees, float seconds);

  std::shared_ptr<engine::Tween> _tween;
  engine::Routine routine_;
};

}  // namespace siege::shell
