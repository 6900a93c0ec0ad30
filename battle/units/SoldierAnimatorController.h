#pragma once

#include <functional>
#include <string>

#include "battle/data/BattleTypes.h"

namespace siege::battle {

// The animation state machine of a unit or hero model as plain state: the
// render pass reads it, the game writes it through the bridge below.
struct UnitAnimator {
  int status = 0;          // integer parameter "Status"
  int attackTriggers = 0;  // times the trigger "Attack" was fired
  float speed = 1;         // playback speed
  int layerCount = 1;
  int winPlays = 0;             // times the state "Win" was played
  bool deathParticles = false;  // the death particles were started
  bool attackParticles = false;
};

// Bridges AIState to the model's animator ("Status" 0..5, trigger "Attack")
// and stands in for the death state's exit hook: the death animation ends
// deathDuration game seconds after "Status" became 5.
class SoldierAnimatorController {
 public:
  static constexpr const char* Status = "Status";
  static constexpr const char* AttackIndex = "Attack";
  static constexpr float kDeathDuration = 0.5f;

  void SetAnimator(UnitAnimator* animator) { animator_ = animator; }
  UnitAnimator* GetAnimator() const { return animator_; }
  void SetDeadAction(std::function<void()> action) { action_ = std::move(action); }
  void SetSpeed(float speed);
  // False when there is no animator or "Status" already has that value.
  bool Set(int value);
  void SetAnimatorState(AIState state);
  // Calls the death callback, if any.
  void OnDeadEvent();
  void PlayAttackEffect();
  // Advances the death animation by the frame's game time step.
  void Tick(float deltaTime);
  // A death animation is running: a Tick may end it and call the death callback.
  bool DeathRunning() const { return deathLeft_ >= 0 && animator_; }

  float deathDuration = kDeathDuration;

 private:
  // First: a marching unit asks DeathRunning every frame, next to its walk's state.
  float deathLeft_ = -1;
  UnitAnimator* animator_ = nullptr;
  std::function<void()> action_;
};

}  // namespace siege::battle
