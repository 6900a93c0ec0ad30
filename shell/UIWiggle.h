#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace siege::shell {

// Rocks its object about the depth axis while enabled (game time): a half
// swing to −3° in 0.05 s, then back and forth between +3° and −3°, 0.1 s a
// swing; when disabled it turns back to 0° in 0.1 s. Each swing starts when
// the one before has ended, so the swings reach their full angle.
class UIWiggle : public engine::Component {
 public:
  static constexpr float _tripTime = 0.05f;
  static constexpr float _rotation = 3;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void TurnTo(float degrees, float seconds);
  void SwingForever();

  std::shared_ptr<engine::Tween> _tween;
};

}  // namespace siege::shell
