#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::engine {
class Button;
}

namespace siege::battle_heroes {

class ExpeditionSceneGuide;

// The button of a hint: its click completes the hint's step. Each time the
// hint shows, the button waits 0.5 s of game time before it shows its tips
// and takes clicks, so a tap meant for the battle does not skip the hint.
class GuideButtonEnable : public engine::Component {
 public:
  static constexpr double kRevealSeconds = 0.5;

  engine::ObjectRef tips;
  engine::Button* button = nullptr;
  int index = -1;  // the step of the hint it sits in
  ExpeditionSceneGuide* sceneGuide = nullptr;

  void Awake() override;
  void OnEnable() override;

 private:
  void OnClick();
  engine::Routine Reveal();
};

}  // namespace siege::battle_heroes
