#pragma once

#include "engine/Component.h"
#include "engine/Vec3.h"

namespace siege::engine {

class PhysicsWorld;

enum class ForceMode {
  Force,           // newtons, applied over the next step
  Acceleration,    // like Force, ignoring mass
  Impulse,         // momentum, applied at once
  VelocityChange,  // like Impulse, ignoring mass
};

// A point mass moved by the physics step (after the frame's updates): it
// integrates forces into velocity and velocity into its object's
// IWorldPosition. No collision response; gravity only when asked for, since
// nothing would hold a body up.
class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // Also spins the body: the torque is the lever from its position to the point.
  void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);

  float Mass() const { return mass_; }
  // Refuses a mass that is not a positive finite number, keeping the old one.
  bool SetMass(float mass);

  Vec3 velocity{};
  Vec3 angularVelocity{};  // radians per second around each axis
  float inertia = 1;       // scalar moment of inertia per unit mass
  bool useGravity = false;
  bool isKinematic = false;  // kinematic bodies ignore forces and are not moved

  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

 private:
  friend class PhysicsWorld;
  void Integrate(float dt, const Vec3& gravity);

  float mass_ = 1;
  Vec3 force_{}, torque_{};  // accumulated until the next step
  PhysicsWorld* world_ = nullptr;
};

}  // namespace siege::engine
