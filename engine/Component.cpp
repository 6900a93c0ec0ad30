/*
 * Keeps a component's life-cycle flags and passes enable, sleep and wake changes to its engine
 * when it has one. The setters return early if nothing would change, so repeated calls do not
 * reach the engine again. Revive sets the flags back to an enabled component that has not yet
 * awoken or started.
 */
#include "engine/Component.h"

#include "engine/Engine.h"

namespace siege::engine {

Component::~Component() {
  MarkDead();
  EndAllRoutines();
  if (engine_) engine_->Unregister(this);
}

const std::string& Component::Name() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string none;
  return object_ ? object_->Name() : none;
}

void Component::Revive() {
  Renew();
  enabled_ = true;
  awoken_ = false;
  enabledInWorld_ = false;
  started_ = false;
  destroying_ = false;
  asleep_ = false;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (engine_) engine_->Refresh(this);
}

void Component::SleepUpdates() {
  // Without an update asleep_ stays false, which makes a later WakeUpdates do nothing as well.
  if (asleep_ || !hasUpdate_) return;
  asleep_ = true;
  if (engine_) engine_->Sleep(this);
}

void Component::WakeUpdates() {
  // One being destroyed is about to leave the list for good.
  if (!asleep_ || destroying_) return;
  asleep_ = false;
  if (engine_) engine_->Wake(this);
}

std::string Component::RoutineOwnerName() const {
  return object_ ? object_->Path() : std::string("(detached)");
}

bool Component::CanRunRoutines() const {
  return object_ && !destroying_ && enabled_ && object_->ActiveInHierarchy();
}

}  // namespace siege::engine
