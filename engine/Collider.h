#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Vec3.h"

namespace siege::engine {

class PhysicsWorld;

// World-space axis-aligned bounds.
struct Aabb {
  Vec3 min{}, max{};
};

enum class ColliderShape { Box, Sphere };

// A collider's on/off setting that the worlds watch: each keeps the colliders
// that listen for pairs at hand and looks again only after one of these
// switches changed, instead of reading every collider each step.
class ColliderSwitch {
 public:
  ColliderSwitch(bool on = false) : on_(on) {}  // NOLINT: reads and writes as a bool
  ColliderSwitch(const ColliderSwitch&) = default;
  ColliderSwitch& operator=(const ColliderSwitch& other) { return *this = static_cast<bool>(other); }
  ColliderSwitch& operator=(bool on) {
    if (on != on_) ++changes_;
    on_ = on;
    return *this;
  }
  operator bool() const { return on_; }  // NOLINT: reads as a bool
  // How many times any switch changed, in any world.
  static std::uint64_t Changes() { return changes_; }

 private:
  bool on_;
  static inline std::uint64_t changes_ = 0;
};

// Base of the shapes that ray casts, overlap queries and triggers see. A
// collider is in its engine's PhysicsWorld while it is active and enabled, so
// a disabled or inactive one is skipped by every query. Shapes are axis
// aligned: objects here have a position and no rotation or scale.
//
// The shape's origin is the position of the nearest IWorldPosition on the
// object or its ancestors (the world origin when there is none), unless a
// position source is set.
class Collider : public Component {
 public:
  ~Collider() override;

  virtual ColliderShape Shape() const = 0;
  // Centre of the shape in world space.
  Vec3 WorldCenter() const;
  virtual Aabb WorldBounds() const = 0;
  // Distance along the normalised direction to the entry point; none when
  // the ray misses or starts inside the shape.
  virtual std::optional<float> IntersectRay(const Ray& ray, Vec3* normal) const = 0;
  virtual bool OverlapsSphere(const Vec3& centre, float radius) const = 0;
  // Both shapes' current world placement; touching counts.
  static bool Overlap(const Collider& a, const Collider& b);

  // 0..31; anything else is refused with an error and the layer is kept.
  int Layer() const { return layer_; }
  bool SetLayer(int layer);
  // Overrides where the shape stands (e.g. a game transform the engine
  // cannot see). An empty function goes back to the IWorldPosition lookup.
  void SetPositionSource(std::function<Vec3()> source) { positionSource_ = std::move(source); }
  Vec3 Origin() const;

  // The world it is registered with while active and enabled, else nullptr.
  PhysicsWorld* World() const { return world_; }
  // Order of first registration (0 before it); breaks ties in query results.
  uint32_t Serial() const { return serial_; }

  Vec3 center{};  // relative to the origin
  ColliderSwitch isTrigger = false;
  // Solid pairs with this collider are reported to IContactListener.
  ColliderSwitch reportContacts = false;

  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

  // Puts every collider of the object and its descendants, inactive ones
  // included, on the layer; false (and nothing changed) for a bad layer.
  static bool SetLayerRecursively(GameObject* object, int layer);

 private:
  friend class PhysicsWorld;

  int layer_ = 0;
  std::function<Vec3()> positionSource_;
  PhysicsWorld* world_ = nullptr;
  uint32_t serial_ = 0;  // registration order, for stable ties
  Aabb bounds_{};        // cached by PhysicsWorld::Step
};

}  // namespace siege::engine
