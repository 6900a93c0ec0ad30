/*
 * Gathers forces between physics steps and turns them into motion. Lasting forces and their
 * torques add up in force_ and torque_, while impulses and velocity changes alter the velocities
 * at once. Integrate spends the sums, empties them and moves the object through IWorldPosition.
 */
#include "engine/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/IWorldPosition.h"
#include "engine/Log.h"
#include "engine/PhysicsWorld.h"

namespace siege::engine {
namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(this);
}

bool Rigidbody::SetMass(float mass) {
  // Written as a negated test so that NaN fails it too; AddForce and Integrate divide by mass_.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Error("Rigidbody " + Name() + ": mass " + std::to_string(mass) + " refused");
    return false;
  }
  mass_ = mass;
  return true;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic) return;
  if (!Finite(force)) {
    Log::Error("Rigidbody " + Name() + ": force is not finite; ignored");
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      // Integrate divides by the mass again: 3 on a mass of 2 is stored as 6 and comes out as 3.
      force_ += force * mass_;
      break;
    case ForceMode::Impulse:
      velocity += force / mass_;
      break;
    case ForceMode::VelocityChange:
      velocity += force;
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  if (isKinematic || !Finite(force) || !Finite(position)) {
    AddForce(force, mode);  // logs the bad value, or does nothing when kinematic
    return;
  }
  Vec3 origin{};
  if (auto* p = GetComponent<IWorldPosition>()) origin = p->GetWorldPosition();
  Vec3 torque = Cross(position - origin, force);
  AddForce(force, mode);
  float i = inertia > 0 ? inertia * mass_ : mass_;
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Acceleration:
      torque_ += torque * mass_;
      break;
    case ForceMode::Impulse:
      angularVelocity += torque / i;
      break;
    case ForceMode::VelocityChange:
      // Mass cancels out: with mass 2 and inertia 0.5, i is 1 and the factor is 2, which is 1 /
      // inertia.
      angularVelocity += torque * (mass_ / i);
      break;
  }
}

void Rigidbody::Integrate(float dt, const Vec3& gravity) {
  if (isKinematic) {
    force_ = torque_ = {};
    return;
  }
  float i = inertia > 0 ? inertia * mass_ : mass_;
  velocity += force_ * (dt / mass_);
  angularVelocity += torque_ * (dt / i);
  if (useGravity) velocity += gravity * dt;
  force_ = torque_ = {};
  // Uses the velocity just updated: from rest, a force of 10 on mass 2 over 0.1 s gives 0.5 and a
  // move of 0.05.
  if (auto* p = GetComponent<IWorldPosition>()) p->SetWorldPosition(p->GetWorldPosition() + velocity * dt);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(GetEngine()).Add(this); }

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(this);
}

void Rigidbody::OnDestroy() {
  if (world_) world_->Remove(this);
}

}  // namespace siege::engine
