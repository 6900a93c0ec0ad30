/*
 * Turns unit states into animator status values and times the death animation. Entering Die arms a
 * countdown, Tick runs it down, and its end calls the death callback once.
 */
#include "battle/units/SoldierAnimatorController.h"

namespace siege::battle {

void SoldierAnimatorController::SetSpeed(float speed) {
  if (animator_) animator_->speed = speed;
}

bool SoldierAnimatorController::Set(int value) {
  if (!animator_ || animator_->status == value) return false;
  animator_->status = value;
  return true;
}

void SoldierAnimatorController::SetAnimatorState(AIState state) {
  switch (state) {
    case AIState::Idle:
      Set(0);
      break;
    case AIState::Run:
      Set(1);
      break;
    case AIState::Attack:
      Set(2);
      // Counts even when Set changed nothing, so repeated strikes each fire.
      if (animator_) ++animator_->attackTriggers;
      break;
    case AIState::Skill:
      Set(3);
      break;
    case AIState::Win:
      // Layer 1 too when the model has one.
      if (Set(4)) animator_->winPlays += animator_->layerCount >= 2 ? 2 : 1;
      break;
    case AIState::Die:
      // A repeated Die changes no status and so can't restart the countdown.
      if (Set(5)) deathLeft_ = deathDuration;
      if (animator_) animator_->deathParticles = true;
      break;
  }
}

void SoldierAnimatorController::OnDeadEvent() {
  if (action_) action_();
}

void SoldierAnimatorController::PlayAttackEffect() {
  if (animator_) animator_->attackParticles = true;
}

void SoldierAnimatorController::Tick(float deltaTime) {
  if (deathLeft_ < 0 || !animator_) return;
  // Scaled by playback speed: at 0.01, a 0.5 second death lasts 50 game seconds.
  deathLeft_ -= deltaTime * animator_->speed;
  if (deathLeft_ > 0) return;
  // Disarmed before the callback, so a death armed inside it isn't wiped.
  deathLeft_ = -1;
  OnDeadEvent();
}

}  // namespace siege::battle
