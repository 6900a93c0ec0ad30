#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Camera.h"
#include "engine/RaycastHit.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace siege::engine {

class Collider;
class Engine;
struct Aabb;
class Rigidbody;

// A box cast's hit, with the tag of the object hit.
struct BoxCastHit : RaycastHit {
  std::string tag;
};

// Whether a query sees trigger colliders.
enum class TriggerQuery { Hit, Ignore };

// The colliders and rigid bodies of one engine, its 32 layers, ray casts,
// overlap queries and trigger notices.
//
// Each engine gets its world on first use (Of / Current); it steps at the end
// of every frame, after Update, routines and LateUpdate and before the
// frame's destructions: rigid bodies move, then trigger pairs are compared
// with the last step and ITriggerListener components are told of pairs that
// began or ended. Solid pairs where either collider has reportContacts set
// are compared too, and IContactListener components hear when they begin and
// end touching. A pair that turns from solid to trigger (or back) ends as one
// kind and begins as the other. A collider that is disabled, deactivated or destroyed ends
// its pairs at once: the other side is told of the exit right then.
class PhysicsWorld {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr uint32_t kAllLayers = 0xffffffffu;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
  static constexpr float kInfinity = INFINITY;

  // The engine's world, made on first use and freed with the engine.
  static PhysicsWorld& Of(Engine& engine);
  // The current engine's; throws std::logic_error when there is none.
  static PhysicsWorld& Current();

  // A world stepped by hand; colliders on objects register with their
  // engine's world, not with this one.
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  // Room for this many more colliders than registered now, so a crowd
  // arriving mid-battle grows no list.
  void Reserve(std::size_t colliders);

  // Layers: 0 "Default" and 2 "Ignore Raycast" are named from the start.
  // Refused (false, with an error) for an index outside 0..31 or a name
  // another layer already has; an empty name clears the layer's name.
  bool SetLayerName(int layer, std::string name);
  // "" for an unnamed layer or a bad index.
  const std::string& LayerToName(int layer) const;
  // -1 when no layer has the name.
  int NameToLayer(std::string_view name) const;
  // The mask of the named layers; unknown names add nothing and are logged.
  uint32_t GetMask(std::initializer_list<std::string_view> names) const;
  // The trigger matrix: pairs of ignored layers produce no trigger notices.
  // Every pair collides at first. Bad indices are refused with an error.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // Rays are normalised first (a zero direction hits nothing); distances are
  // world units. A ray does not hit a shape it starts inside.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                    uint32_t layerMask = kDefaultRaycastLayers,
                                    TriggerQuery triggers = TriggerQuery::Hit) const;
  // Every hit, nearest first; equal distances in registration order.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                     uint32_t layerMask = kDefaultRaycastLayers,
                                     TriggerQuery triggers = TriggerQuery::Hit) const;
  // Sweeps a box of halfExtents (axis aligned) from centre along direction;
  // the first collider it meets, nearest first, with its object's tag. Like a
  // ray, it does not hit a shape the box already touches at the start.
  // Spheres are swept against as their bounding boxes.
  std::optional<BoxCastHit> BoxCast(const Vec3& centre, const Vec3& halfExtents, const Vec3& direction,
                                    float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                                    TriggerQuery triggers = TriggerQuery::Hit) const;
  // Colliders touching the ball, in registration order.
  std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, uint32_t layerMask = kAllLayers,
                                       TriggerQuery triggers = TriggerQuery::Hit) const;
  // The same into out (cleared first), for callers that keep its room.
  void OverlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out,
                     uint32_t layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::Hit) const;
  // A ray from the camera through a screen point (the camera's viewport
  // pixels, y down).
  std::optional<RaycastHit> PickScreen(const Camera& camera, Vec2 screenPoint,
                                       uint32_t layerMask = kDefaultRaycastLayers,
                                       float maxDistance = kInfinity) const;
  std::vector<RaycastHit> PickScreenAll(const Camera& camera, Vec2 screenPoint,
                                        uint32_t layerMask = kDefaultRaycastLayers,
                                        float maxDistance = kInfinity) const;

  // One step: the engine calls it each frame with the scaled frame time.
  void Step(float dt);

  int ColliderCount() const { return static_cast<int>(colliders_.size()); }
  int RigidbodyCount() const { return static_cast<int>(bodies_.size()); }
  // Pairs currently overlapping (entered and not yet left).
  int TriggerPairCount() const { return static_cast<int>(pairs_.size()); }

  Vec3 gravity{0, -9.81f, 0};

 private:
  friend class Collider;
  friend class Rigidbody;

  struct Pair {
    uint64_t key;  // lower serial << 32 | higher serial
    Collider* a;
    Collider* b;
    bool told;     // the enter notice went out
    bool contact;  // two solid colliders: contact notices, not trigger ones
  };
  struct Notice {
    uint64_t key;
    Collider* a;
    Collider* b;
    bool enter;
    bool contact;
  };

  void Add(Collider* c);
  void Remove(Collider* c);
  // Drops a collider that is being torn down without telling anyone.
  void Forget(Collider* c);
  void Add(Rigidbody* b);
  void Remove(Rigidbody* b);
  bool Pairs(const Collider& a, const Collider& b) const;
  void FindPairs();
  void Tell(Collider* self, Collider* other, bool enter, bool contact);

  std::vector<Collider*> colliders_;  // registration order is not kept here
  std::vector<Collider*> sweep_;      // by bounds.min.x after a sweep (kept roughly so)
  std::vector<Collider*> triggers_;   // the triggers and contact reporters, in sweep order
  // triggers_ stands while no collider came, went or moved in sweep_ and no
  // switch changed since it was listed.
  bool triggersKnown_ = false;
  uint64_t switchChanges_ = 0;
  std::vector<Aabb> triggerBounds_;   // theirs, side by side
  // Up to one trigger in this many colliders, each trigger is tested against
  // every collider instead of sweeping them all.
  static constexpr std::size_t kFewTriggers = 8;
  std::vector<Rigidbody*> bodies_;
  std::vector<Pair> pairs_, found_;  // sorted by key
  std::vector<Notice> notices_;
  std::array<std::string, kLayerCount> layerNames_;
  std::array<uint32_t, kLayerCount> ignore_{};  // bit b of row a: a and b ignore each other
  uint32_t nextSerial_ = 1;
  bool stepping_ = false;
};

}  // namespace siege::engine
