/*
 * Keeps one world per engine in a shared map and steps it at the end of each frame from a routine
 * on the engine's host. A step moves the bodies, finds the overlapping pairs, compares them with
 * the pairs of the step before and tells listeners what began or ended. Both pair lists are sorted
 * by key, which the comparison and the later lookup depend on. Colliders and bodies point back at
 * their world, and that pointer decides whether an add, a removal or a notice still applies.
 * Queries walk the whole collider list and change nothing.
 */
#include "engine/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/IContactListener.h"
#include "engine/ITriggerListener.h"
#include "engine/Log.h"
#include "engine/Rigidbody.h"
#include "engine/Routine.h"

namespace siege::engine {
namespace {

// A function-local static, so the map exists by the first call. It holds plain pointers; the
// worlds belong to their WorldOwner.
std::unordered_map<const Engine*, PhysicsWorld*>& Worlds() {
  static std::unordered_map<const Engine*, PhysicsWorld*> worlds;
  return worlds;
}

// Owned by the stepping routine on the engine's host, so the world goes when
// the engine ends its host routines on destruction.
struct WorldOwner {
  const Engine* engine;
  std::unique_ptr<PhysicsWorld> world;
  // The destructor body runs before the members go, so the map entry is erased before the world it
  // points to is freed.
  ~WorldOwner() { Worlds().erase(engine); }
};

// The owner is a parameter and so lives in the coroutine's frame: destroying the routine destroys
// the world. The wait comes before the first step, so making a world does not step it.
Routine DriveWorld(Engine* engine, std::unique_ptr<WorldOwner> owner) {
  while (true) {
    co_await WaitEndOfFrame();
    try {
      owner->world->Step(engine->Time().DeltaTime());
    } catch (const std::exception& e) {
      Log::Error(std::string("Physics step failed: ") + e.what());
    }
  }
}

// Equal distances fall back to the serial, so the result does not depend on the order of
// colliders_.
bool EarlierHit(const RaycastHit& a, const RaycastHit& b) {
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.collider->Serial() < b.collider->Serial();
}

bool GoodLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::kLayerCount; }

bool BoundsOverlap(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  auto& worlds = Worlds();
  if (auto it = worlds.find(&engine); it != worlds.end()) return *it->second;
  auto owner = std::make_unique<WorldOwner>();
  owner->engine = &engine;
  owner->world = std::make_unique<PhysicsWorld>();
  // Taken before the owner is moved into the routine, as owner is empty after that.
  PhysicsWorld* world = owner->world.get();
  worlds[&engine] = world;
  engine.Host().StartRoutine(DriveWorld(&engine, std::move(owner)));
  return *world;
}

PhysicsWorld& PhysicsWorld::Current() { return Of(Engine::Current()); }

PhysicsWorld::PhysicsWorld() {
  layerNames_[0] = "Default";
  layerNames_[kIgnoreRaycastLayer] = "Ignore Raycast";
}

PhysicsWorld::~PhysicsWorld() {
  // Colliders and bodies can outlive the world; a null world_ keeps them from calling back into
  // freed memory.
  for (Collider* c : colliders_) c->world_ = nullptr;
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

bool PhysicsWorld::SetLayerName(int layer, std::string name) {
  if (!GoodLayer(layer)) {
    Log::Error("SetLayerName: layer " + std::to_string(layer) + " is not in 0..31");
    return false;
  }
  // Clearing a name skips the duplicate test, since many layers may be unnamed. Giving a layer the
  // name it already has is accepted.
  if (!name.empty()) {
    int owner = NameToLayer(name);
    if (owner >= 0 && owner != layer) {
      Log::Error("SetLayerName: \"" + name + "\" already names layer " + std::to_string(owner));
      return false;
    }
  }
  layerNames_[static_cast<std::size_t>(layer)] = std::move(name);
  return true;
}

const std::string& PhysicsWorld::LayerToName(int layer) const {
  static const std::string none;
  return GoodLayer(layer) ? layerNames_[static_cast<std::size_t>(layer)] : none;
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
  // Without this an empty name would match the first unnamed layer.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (layerNames_[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

// Each known name sets the bit of its layer: "Default" and "Ignore Raycast" are layers 0 and 2,
// which gives 1 | 4 = 5.
uint32_t PhysicsWorld::GetMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    if (layer < 0)
      Log::Warning("GetMask: no layer is named \"" + std::string(n) + "\"");
    else
      mask |= 1u << layer;
  }
  return mask;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!GoodLayer(a) || !GoodLayer(b)) {
    Log::Error("IgnoreLayerCollision: layers " + std::to_string(a) + ", " + std::to_string(b) +
               " are not in 0..31");
    return;
  }
  // Both rows are written, so a lookup needs only one of them: for layers 3 and 5, bit 5 of row 3
  // and bit 3 of row 5. A pair already overlapping ends at the next step, when Pairs turns it
  // down.
  auto set = [&](int row, int col) {
    uint32_t& bits = ignore_[static_cast<std::size_t>(row)];
    bits = ignore ? bits | (1u << col) : bits & ~(1u << col);
  };
  set(a, b);
  set(b, a);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (!GoodLayer(a) || !GoodLayer(b)) return false;
  return (ignore_[static_cast<std::size_t>(a)] >> b) & 1u;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                TriggerQuery triggers) const {
  std::optional<RaycastHit> best;
  Vec3 dir = ray.direction.Normalized();
  // Written as a negated comparison so that a NaN distance is refused along with a negative one.
  if (!(maxDistance >= 0) || dir.LengthSquared() == 0) return best;
  Ray r{ray.origin, dir};
  for (Collider* c : colliders_) {
    if (!((layerMask >> c->layer_) & 1u) || (triggers == TriggerQuery::Ignore && c->isTrigger)) continue;
    Vec3 n{};
    auto t = c->IntersectRay(r, &n);
    if (!t || !(*t <= maxDistance)) continue;
    RaycastHit hit{c, r.origin + r.direction * *t, *t, n};
    if (!best || EarlierHit(hit, *best)) best = hit;
  }
  return best;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                 TriggerQuery triggers) const {
  std::vector<RaycastHit> hits;
  Vec3 dir = ray.direction.Normalized();
  if (!(maxDistance >= 0) || dir.LengthSquared() == 0) return hits;
  Ray r{ray.origin, dir};
  for (Collider* c : colliders_) {
    if (!((layerMask >> c->layer_) & 1u) || (triggers == TriggerQuery::Ignore && c->isTrigger)) continue;
    Vec3 n{};
    auto t = c->IntersectRay(r, &n);
    if (t && *t <= maxDistance) hits.push_back({c, r.origin + r.direction * *t, *t, n});
  }
  std::sort(hits.begin(), hits.end(), EarlierHit);
  return hits;
}

std::optional<BoxCastHit> PhysicsWorld::BoxCast(const Vec3& centre, const Vec3& halfExtents,
                                                const Vec3& direction, float maxDistance, uint32_t layerMask,
                                                TriggerQuery triggers) const {
  std::optional<BoxCastHit> best;
  const Vec3 dir = direction.Normalized();
  if (!(maxDistance >= 0) || dir.LengthSquared() == 0) return best;
  // A negative extent would shrink the target's bounds below instead of growing them.
  const Vec3 h{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  for (Collider* c : colliders_) {
    if (!((layerMask >> c->layer_) & 1u) || (triggers == TriggerQuery::Ignore && c->isTrigger)) continue;
    // The box meets the shape where its centre meets the shape grown by the box.
    Aabb b = c->WorldBounds();
    // Example: a box of half width 1 starting at x = 0 and moving along +x towards bounds 5..7.
    // The grown bounds are 4..8, so the centre enters at distance 4, just as the box's front face
    // reaches 5.
    b.min = b.min - h;
    b.max = b.max + h;
    const float o[3] = {centre.x, centre.y, centre.z}, d[3] = {dir.x, dir.y, dir.z};
    const float lo[3] = {b.min.x, b.min.y, b.min.z}, hi[3] = {b.max.x, b.max.y, b.max.z};
    float enter = -kInfinity, leave = kInfinity;
    int axis = -1;
    bool miss = false;
    for (int i = 0; i < 3 && !miss; ++i) {
      // Travel parallel to this pair of faces never crosses them, so the start must already lie
      // between them; this also avoids dividing by zero.
      if (d[i] == 0) {
        miss = o[i] < lo[i] || o[i] > hi[i];
        continue;
      }
      float t0 = (lo[i] - o[i]) / d[i], t1 = (hi[i] - o[i]) / d[i];
      if (t0 > t1) std::swap(t0, t1);
      // The box is in contact only once it is between the faces on all three axes, so the latest
      // entry counts, and its axis gives the face that was hit. If that entry comes after the
      // earliest exit, the path passes by.
      if (t0 > enter) {
        enter = t0;
        axis = i;
      }
      leave = std::min(leave, t1);
      miss = enter > leave;
    }
    // A negative entry means the start is already past it: the box overlaps the shape or has it
    // behind.
    if (miss || axis < 0 || enter < 0 || enter > maxDistance) continue;
    Vec3 n{};
    (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = d[axis] > 0 ? -1.0f : 1.0f;
    BoxCastHit hit;
    hit.collider = c;
    // This is the centre of the swept box at the moment of contact, not a point on the surface
    // hit. The normal is that of the face met and points against the travel.
    hit.point = centre + dir * enter;
    hit.distance = enter;
    hit.normal = n;
    if (!best || EarlierHit(hit, *best)) best = hit;
  }
  // The tag is fetched once for the winner, not for every candidate on the way.
  if (best && best->collider->GetGameObject()) best->tag = best->collider->GetGameObject()->Tag();
  return best;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, uint32_t layerMask,
                                                   TriggerQuery triggers) const {
  std::vector<Collider*> out;
  OverlapSphere(centre, radius, out, layerMask, triggers);
  return out;
}

void PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out,
                                 uint32_t layerMask, TriggerQuery triggers) const {
  out.clear();
  if (!(radius >= 0)) {
    Log::Error("OverlapSphere: radius " + std::to_string(radius) + " refused");
    return;
  }
  for (Collider* c : colliders_) {
    if (!((layerMask >> c->layer_) & 1u) || (triggers == TriggerQuery::Ignore && c->isTrigger)) continue;
    if (c->OverlapsSphere(centre, radius)) out.push_back(c);
  }
  // A collider that was removed and added again sits at the end of colliders_ but keeps its old
  // serial, so the list has to be sorted.
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->serial_ < b->serial_; });
}

std::optional<RaycastHit> PhysicsWorld::PickScreen(const Camera& camera, Vec2 screenPoint, uint32_t layerMask,
                                                   float maxDistance) const {
  // The trigger argument is left at its default, so picking also hits trigger colliders.
  return Raycast(camera.ScreenPointToRay(screenPoint), maxDistance, layerMask);
}

std::vector<RaycastHit> PhysicsWorld::PickScreenAll(const Camera& camera, Vec2 screenPoint,
                                                    uint32_t layerMask, float maxDistance) const {
  return RaycastAll(camera.ScreenPointToRay(screenPoint), maxDistance, layerMask);
}

// triggers_ and triggerBounds_ get the full size too, which covers the case where each collider is
// a trigger. With 100 registered, Reserve(50) makes room for 150.
void PhysicsWorld::Reserve(std::size_t colliders) {
  const std::size_t n = colliders_.size() + colliders;
  colliders_.reserve(n);
  sweep_.reserve(n);
  triggers_.reserve(n);
  triggerBounds_.reserve(n);
}

void PhysicsWorld::Add(Collider* c) {
  if (c->world_ == this) return;
  if (c->world_) c->world_->Remove(c);
  // The serial is given once and survives removal, so a collider that is switched off and on keeps
  // its place in sorted results and pair keys.
  if (c->serial_ == 0) c->serial_ = nextSerial_++;
  c->world_ = this;
  c->bounds_ = c->WorldBounds();
  colliders_.push_back(c);
  // Steps without a sweep leave the list unsorted; the next sweep sorts it.
  sweep_.push_back(c);
  triggersKnown_ = false;
}

void PhysicsWorld::Remove(Collider* c) {
  if (c->world_ != this) return;
  c->world_ = nullptr;  // first, so c's own side hears nothing more
  if (auto it = std::find(colliders_.begin(), colliders_.end(), c); it != colliders_.end())
    colliders_.erase(it);
  if (auto it = std::find(sweep_.begin(), sweep_.end(), c); it != sweep_.end()) sweep_.erase(it);
  triggersKnown_ = false;
  // Each exit notice may remove more colliders, so rescan after every one.
  for (bool again = true; again;) {
    again = false;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
      // A copy, because the erase below would leave a reference pointing at another pair.
      Pair p = pairs_[i];
      if (p.a != c && p.b != c) continue;
      pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i));
      if (p.told) {
        // Only the other collider is told; c has left the world, and Tell passes over a collider
        // whose world_ is not this one. A pair whose enter notice never went out is dropped
        // silently.
        Tell(p.a == c ? p.b : p.a, c, false, p.contact);
        again = true;
        break;
      }
      // The erase moved the next pair into this slot. At i = 0 the unsigned value wraps and the
      // loop's ++i brings it back to 0.
      --i;
    }
  }
}

void PhysicsWorld::Forget(Collider* c) {
  if (c->world_ != this) return;
  c->world_ = nullptr;
  std::erase(colliders_, c);
  std::erase(sweep_, c);
  triggersKnown_ = false;
  // Unlike Remove, the colliders paired with c get no exit notice. Erasing keeps the rest in key
  // order.
  std::erase_if(pairs_, [c](const Pair& p) { return p.a == c || p.b == c; });
}

void PhysicsWorld::Add(Rigidbody* b) {
  if (b->world_ == this) return;
  if (b->world_) b->world_->Remove(b);
  b->world_ = this;
  bodies_.push_back(b);
}

void PhysicsWorld::Remove(Rigidbody* b) {
  if (b->world_ != this) return;
  b->world_ = nullptr;
  if (auto it = std::find(bodies_.begin(), bodies_.end(), b); it != bodies_.end()) bodies_.erase(it);
}

// The cheap tests come first and the exact shape test last. Colliders of the same object never
// pair, and comparing the pointers also rules out two colliders that both have no object.
bool PhysicsWorld::Pairs(const Collider& a, const Collider& b) const {
  if (!a.isTrigger && !b.isTrigger && !a.reportContacts && !b.reportContacts) return false;
  if (a.GetGameObject() == b.GetGameObject()) return false;
  if (GetIgnoreLayerCollision(a.layer_, b.layer_)) return false;
  return BoundsOverlap(a.bounds_, b.bounds_) && Collider::Overlap(a, b);
}

// Fills found_ with the pairs overlapping now, sorted by key. With no trigger or reporter it stays
// empty, and Step then ends the pairs still open.
void PhysicsWorld::FindPairs() {
  found_.clear();
  if (!triggersKnown_ || switchChanges_ != ColliderSwitch::Changes()) {
    triggers_.clear();
    for (Collider* c : sweep_)
      if (c->isTrigger || c->reportContacts) triggers_.push_back(c);
    triggersKnown_ = true;
    switchChanges_ = ColliderSwitch::Changes();
  }
  // Only a pair with a trigger or a contact reporter counts: a world of plain
  // boxes (marching soldiers, buildings) has nothing to compare.
  if (triggers_.empty()) return;
  for (Collider* c : sweep_) c->bounds_ = c->WorldBounds();
  const auto add = [this](Collider* a, Collider* b) {
    // The lower serial goes first, so a pair has the same key whichever way round it was found:
    // serials 5 and 3 give 3 << 32 | 5.
    Collider* lo = a->serial_ < b->serial_ ? a : b;
    Collider* hi = lo == a ? b : a;
    found_.push_back({(uint64_t{lo->serial_} << 32) | hi->serial_, lo, hi, false, !a->isTrigger && !b->isTrigger});
  };
  // With a limit of 8, 2 triggers among 16 colliders are tested directly (16 <= 16), while 3 among
  // 20 are swept (24 > 20).
  if (triggers_.size() * kFewTriggers <= sweep_.size()) {
    // A few triggers among many boxes: every box against each trigger's
    // bounds, which stay at hand.
    triggerBounds_.clear();
    for (Collider* t : triggers_) triggerBounds_.push_back(t->bounds_);
    for (Collider* c : sweep_)
      for (std::size_t k = 0; k < triggers_.size(); ++k) {
        if (!BoundsOverlap(triggerBounds_[k], c->bounds_)) continue;
        Collider* t = triggers_[k];
        // Two listening colliders are paired once, from the earlier one.
        if (c == t || ((c->isTrigger || c->reportContacts) && c->serial_ < t->serial_)) continue;
        if (Pairs(*t, *c)) add(t, c);
      }
  } else {
    // Insertion sort: objects move little between frames, so this is near linear.
    triggersKnown_ = false;
    for (std::size_t i = 1; i < sweep_.size(); ++i) {
      Collider* c = sweep_[i];
      std::size_t j = i;
      for (; j > 0 && c->bounds_.min.x < sweep_[j - 1]->bounds_.min.x; --j) sweep_[j] = sweep_[j - 1];
      sweep_[j] = c;
    }
    for (std::size_t i = 0; i < sweep_.size(); ++i) {
      Collider* a = sweep_[i];
      // Later colliders start no further left, so the first one starting beyond a's right edge
      // ends the search. If a spans x 0..2 and the next ones start at 1 and 3, only the first is
      // tested.
      for (std::size_t j = i + 1; j < sweep_.size() && sweep_[j]->bounds_.min.x <= a->bounds_.max.x; ++j)
        if (Pairs(*a, *sweep_[j])) add(a, sweep_[j]);
    }
  }
  std::sort(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

void PhysicsWorld::Step(float dt) {
  // A listener may call Step; a nested step would overwrite the pair and notice lists in use here.
  if (stepping_) {
    Log::Error("PhysicsWorld::Step called during a step; ignored");
    return;
  }
  stepping_ = true;
  // A negative, NaN or infinite time becomes 0, and the pairs are still compared.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->Integrate(dt, gravity);

  FindPairs();
  notices_.clear();
  std::size_t i = 0, j = 0;
  // Merges the two sorted lists. Old keys {1, 2} against found {2, 3}: 1 ends, 2 goes on and keeps
  // its told flag, 3 begins. A key in both lists whose kind changed ends as the old kind and
  // begins as the new.
  while (i < pairs_.size() || j < found_.size()) {
    if (j == found_.size() || (i < pairs_.size() && pairs_[i].key < found_[j].key)) {
      const Pair& p = pairs_[i++];
      if (p.told) notices_.push_back({p.key, p.a, p.b, false, p.contact});
    } else if (i == pairs_.size() || found_[j].key < pairs_[i].key) {
      const Pair& p = found_[j++];
      notices_.push_back({p.key, p.a, p.b, true, p.contact});
    } else if (found_[j].contact != pairs_[i].contact) {
      const Pair& old = pairs_[i++];
      if (old.told) notices_.push_back({old.key, old.a, old.b, false, old.contact});
      const Pair& p = found_[j++];
      notices_.push_back({p.key, p.a, p.b, true, p.contact});
    } else {
      found_[j++].told = pairs_[i++].told;
    }
  }
  // Done before any notice goes out, so a Remove called by a listener works on the current pairs.
  // The old list's storage is reused by the next FindPairs.
  pairs_.swap(found_);

  // Listeners may disable or remove colliders; a notice checks the pair again.
  for (std::size_t n = 0; n < notices_.size(); ++n) {
    Notice note = notices_[n];
    if (note.enter) {
      auto it = std::lower_bound(pairs_.begin(), pairs_.end(), note.key,
                                 [](const Pair& p, uint64_t k) { return p.key < k; });
      // An earlier listener may have removed a collider and its pairs, in which case the enter
      // notice is dropped.
      if (it == pairs_.end() || it->key != note.key || it->told) continue;
      // Set before the listeners run: if one of them removes a collider of this pair, Remove sees
      // the flag and sends the exit.
      it->told = true;
    }
    Tell(note.a, note.b, note.enter, note.contact);
    Tell(note.b, note.a, note.enter, note.contact);
  }
  stepping_ = false;
}

namespace {

// Tells every active listener of L on the object; a listener that throws is logged.
template <class L, class Call>
void TellListeners(GameObject* object, const char* what, Call call) {
  for (L* l : object->GetComponents<L>()) {
    // The listener interface is looked up apart from Component, so the cast is needed to ask for
    // the enabled state. It is asked right before the call, so a listener switched off by an
    // earlier one is skipped.
    auto* c = dynamic_cast<Component*>(l);
    if (!c || !c->IsActiveAndEnabled() || c->IsDestroying()) continue;
    try {
      call(*l);
    } catch (const std::exception& e) {
      Log::Error(std::string(what) + " of " + c->RoutineOwnerName() + " failed: " + e.what());
    } catch (...) {
      Log::Error(std::string(what) + " of " + c->RoutineOwnerName() + " failed");
    }
  }
}

}  // namespace

void PhysicsWorld::Tell(Collider* self, Collider* other, bool enter, bool contact) {
  // A collider that left this world after the notice was queued hears nothing.
  if (self->world_ != this) return;
  GameObject* object = self->GetGameObject();
  if (!object) return;
  if (contact)
    TellListeners<IContactListener>(object, enter ? "OnContactBegin" : "OnContactEnd", [&](IContactListener& l) {
      if (enter)
        l.OnContactBegin(other);
      else
        l.OnContactEnd(other);
    });
  else
    TellListeners<ITriggerListener>(object, enter ? "OnTriggerEnter" : "OnTriggerExit", [&](ITriggerListener& l) {
      if (enter)
        l.OnTriggerEnter(other);
      else
        l.OnTriggerExit(other);
    });
}

}  // namespace siege::engine
