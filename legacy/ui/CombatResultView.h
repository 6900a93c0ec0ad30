#pragma once

#include "engine/Canvas2D.h"
#include "engine/Component.h"
#include "engine/RectF.h"

namespace siege::legacy {

class UIGameOver;
class UIGameOverCombat;
class UIGameOverChallenge;

// The army scene's result screen: opens the mode's result (combat or
// challenge) when the HUD completes the game, draws it and turns taps on
// its buttons into the result's entries.
class CombatResultView : public engine::Component {
 public:
  static constexpr engine::RectF Continue{340, 1500, 400, 120};
  static constexpr engine::RectF AdButton{340, 1340, 400, 120};
  static constexpr engine::RectF ChestOk{390, 1180, 300, 110};

  bool challenge = false;
  void Start() override;
  void Update() override;
  void Draw(engine::Canvas2D& canvas);
  UIGameOver* Screen() const { return screen_; }

 private:
  void Tap(engine::Vec2 p);
  UIGameOver* screen_ = nullptr;
  UIGameOverCombat* combat_ = nullptr;
  UIGameOverChallenge* challenge_ = nullptr;
};

}  // namespace siege::legacy
