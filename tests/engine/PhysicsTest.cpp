/*
 * Builds small scenes and checks what the physics world answers about them: ray and overlap
 * queries, trigger notices, rigidbody motion, screen picks and layer names. Objects are created
 * without naming an engine, so each test constructs its Engine before the first object and then
 * reaches that engine's world through PhysicsWorld::Of. Queries answer at once from the current
 * positions, while trigger pairs change with a step, run either directly or by RunFrames.
 * Listeners in a trigger test write to one shared log, which the test empties between checks, so
 * both the content and the order of notices are compared. Table-driven tests either rebuild the
 * scene for each row or let the rows build on one another.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/ITriggerListener.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Transform3D.h"
#include "support/AllocationCount.h"

using namespace siege::engine;

namespace {

// An object with a position and a box of the given size around it.
BoxCollider* Box(const char* name, Vec3 at, Vec3 size, GameObject* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<Transform3D>(at);
  return o->AddComponent<BoxCollider>(Vec3{}, size);
}

// Built like Box but always without a parent. The collider is returned because the tests mostly
// configure that, and the object stays reachable through GetGameObject().
SphereCollider* Ball(const char* name, Vec3 at, float radius) {
  GameObject* o = GameObject::Create(name);
  o->AddComponent<Transform3D>(at);
  return o->AddComponent<SphereCollider>(Vec3{}, radius);
}

// Writes the position field directly, so trigger pairs notice the move only at the next step. The
// object needs a Transform3D of its own, since the lookup result is dereferenced unchecked.
void MoveTo(Collider* c, Vec3 at) { c->GetGameObject()->GetComponent<Transform3D>()->position = at; }

// Logs "<own object>:<enter|exit>:<other object>".
class TriggerLog : public Component, public ITriggerListener {
 public:
  // Keeps a reference, so several listeners append to the same log and the order between them can
  // be checked.
  explicit TriggerLog(std::vector<std::string>& log) : log_(log) {}
  void OnTriggerEnter(Collider* other) override { log_.push_back(Name() + ":enter:" + other->Name()); }
  void OnTriggerExit(Collider* other) override { log_.push_back(Name() + ":exit:" + other->Name()); }

 private:
  std::vector<std::string>& log_;
};

// Swapping leaves the shared log empty, so the next check sees only the notices that came after
// this one.
std::vector<std::string> Take(std::vector<std::string>& log) {
  std::vector<std::string> out;
  out.swap(log);
  return out;
}

using Strings = std::vector<std::string>;

}  // namespace

#if defined(SIEGE_COUNTS_ALLOCATIONS)
// Steps of a busy battle (bodies moving, ranges holding their units) allocate nothing.
TEST(Physics, SteadyStepsDoNotAllocate) {
  using siege::testing::AllocationCount;
  // Without a working hook the zero expected further down would pass without proving anything.
  ASSERT_TRUE(AllocationCount::Installed());
  AllocationCount::Start();
  // The volatile pointer forces the result to be stored, so the compiler cannot drop the malloc
  // and free pair and leave the probe at zero.
  void* volatile probe = std::malloc(16);
  const int probed = AllocationCount::Stop();
  std::free(probe);
  ASSERT_EQ(probed, 1) << "the allocation hook counts";
  Engine engine;
  Strings log;
  // Ranges of radius 3 stand 10 apart, so they never touch each other and their pairs are all with
  // units.
  for (int i = 0; i < 10; ++i) {
    SphereCollider* range = Ball("range", {i * 10.0f, 0, 0}, 3);
    range->isTrigger = true;
    range->GetGameObject()->AddComponent<TriggerLog>(log);
  }
  for (int i = 0; i < 100; ++i) {
    // Units stand 1 apart along x, with z cycling through 0, 1 and 2. At 0.01 per second they
    // drift only about 0.005 over the 32 steps, enough to count as moving but too little to enter
    // or leave a range.
    BoxCollider* unit = Box("unit", {i * 1.0f, 0, static_cast<float>(i % 3)}, {1, 1, 1});
    unit->GetGameObject()->AddComponent<Rigidbody>()->velocity = {0, 0, 0.01f};
  }
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  // Two uncounted steps come first, so the initial enter notices and any buffers that grow with
  // them stay out of the measurement.
  world.Step(1.0f / 60);
  world.Step(1.0f / 60);
  // Guards against an empty scene, where a step without allocations would mean little.
  ASSERT_GT(world.TriggerPairCount(), 0);
  log.clear();
  AllocationCount::Start();
  for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
  EXPECT_EQ(AllocationCount::Stop(), 0);
  EXPECT_TRUE(log.empty()) << "nobody crossed a range border";
}
#endif

// The box is 2 on each side around the origin, so its top is at y = 1 and a ray falling from y =
// 10 travels 9. Each row gets a fresh engine and box, so no change made by one row reaches the
// next.
TEST(Physics, RayAgainstABox) {
  const Vec3 down{0, -1, 0};
  struct Case {
    const char* name;
    // The direction need not have unit length, as distances are in world units: (0, -5, 0) still
    // gives 9, not 1.8. The slanted ray covers 4 along x to the face at x = -1, and with direction
    // (1, 0.1, 0) that is 4 times its length, about 4.02.
    Ray ray;
    std::optional<float> distance;  // none: a miss
    Vec3 normal{};
    // The limit is inclusive: with the top 9 away, 9.0 hits, 8.99 misses, and a negative limit
    // finds nothing.
    float maxDistance = PhysicsWorld::kInfinity;
    // One bit per layer, so 1u << 7 admits layer 7 alone.
    uint32_t mask = PhysicsWorld::kDefaultRaycastLayers;
    // Runs on the finished box just before the ray is cast; null leaves the box as built.
    void (*prepare)(BoxCollider*) = nullptr;
    TriggerQuery triggers = TriggerQuery::Hit;
  } cases[] = {
      {"straight down onto the top", {{0, 10, 0}, down}, 9.0f, {0, 1, 0}},
      {"direction is normalised", {{0, 10, 0}, {0, -5, 0}}, 9.0f, {0, 1, 0}},
      {"slanted into a side", {{-5, 0, 0}, {1, 0.1f, 0}}, 4.0f * Vec3{1, 0.1f, 0}.Length(), {-1, 0, 0}},
      {"beside the box", {{5, 10, 0}, down}, std::nullopt},
      {"pointing away", {{0, 10, 0}, {0, 1, 0}}, std::nullopt},
      {"starting inside", {{0, 0, 0}, down}, std::nullopt},
      {"parallel outside the slab", {{0, 5, -10}, {0, 0, 1}}, std::nullopt},
      {"parallel inside the slab", {{0, 0.5f, -10}, {0, 0, 1}}, 9.0f, {0, 0, -1}},
      {"zero direction", {{0, 10, 0}, {0, 0, 0}}, std::nullopt},
      {"just short of max distance", {{0, 10, 0}, down}, std::nullopt, {}, 8.99f},
      {"exactly at max distance", {{0, 10, 0}, down}, 9.0f, {0, 1, 0}, 9.0f},
      {"negative max distance", {{0, 10, 0}, down}, std::nullopt, {}, -1.0f},
      {"layer outside the mask",
       {{0, 10, 0}, down},
       std::nullopt,
       {},
       PhysicsWorld::kInfinity,
       PhysicsWorld::kDefaultRaycastLayers,
       [](BoxCollider* c) { c->SetLayer(PhysicsWorld::kIgnoreRaycastLayer); }},
      {"layer inside an explicit mask",
       {{0, 10, 0}, down},
       9.0f,
       {0, 1, 0},
       PhysicsWorld::kInfinity,
       1u << 7,
       [](BoxCollider* c) { c->SetLayer(7); }},
      {"disabled",
       {{0, 10, 0}, down},
       std::nullopt,
       {},
       PhysicsWorld::kInfinity,
       PhysicsWorld::kDefaultRaycastLayers,
       [](BoxCollider* c) { c->SetEnabled(false); }},
      {"inactive object",
       {{0, 10, 0}, down},
       std::nullopt,
       {},
       PhysicsWorld::kInfinity,
       PhysicsWorld::kDefaultRaycastLayers,
       [](BoxCollider* c) { c->GetGameObject()->SetActive(false); }},
      {"inactive parent",
       {{0, 10, 0}, down},
       std::nullopt,
       {},
       PhysicsWorld::kInfinity,
       PhysicsWorld::kDefaultRaycastLayers,
       [](BoxCollider* c) {
         // Only the new parent is switched off. The box's own object keeps its active flag, so the
         // miss has to come from looking at the ancestors.
         GameObject* parent = GameObject::Create("parent");
         c->GetGameObject()->SetParent(parent);
         parent->SetActive(false);
       }},
      {"re-enabled",
       {{0, 10, 0}, down},
       9.0f,
       {0, 1, 0},
       PhysicsWorld::kInfinity,
       PhysicsWorld::kDefaultRaycastLayers,
       [](BoxCollider* c) {
         // Going off and on before the ray must leave the box as findable as if nothing had
         // happened.
         c->SetEnabled(false);
         c->SetEnabled(true);
       }},
      {"trigger hit by default",
       {{0, 10, 0}, down},
       9.0f,
       {0, 1, 0},
       PhysicsWorld::kInfinity,
       PhysicsWorld::kDefaultRaycastLayers,
       [](BoxCollider* c) { c->isTrigger = true; }},
      {"trigger ignored on request",
       {{0, 10, 0}, down},
       std::nullopt,
       {},
       PhysicsWorld::kInfinity,
       PhysicsWorld::kDefaultRaycastLayers,
       [](BoxCollider* c) { c->isTrigger = true; },
       TriggerQuery::Ignore},
      {"centre offset from the position",
       {{3, 10, 0}, down},
       9.0f,
       {0, 1, 0},
       PhysicsWorld::kInfinity,
       PhysicsWorld::kDefaultRaycastLayers,
       [](BoxCollider* c) {
         // The object stays at the origin while the box now spans x from 2 to 4, so a ray at x = 3
         // meets it only if the offset is added.
         c->center = {3, 0, 0};
       }},
      {"position from a source",
       {{-4, 10, 0}, down},
       9.0f,
       {0, 1, 0},
       PhysicsWorld::kInfinity,
       PhysicsWorld::kDefaultRaycastLayers,
       [](BoxCollider* c) { c->SetPositionSource([] {
                              // The source wins over the Transform3D at the origin: the box spans
                              // x from -5 to -3, and the ray at x = -4 would miss it otherwise.
                              return Vec3{-4, 0, 0};
                            }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    BoxCollider* box = Box("box", {0, 0, 0}, {2, 2, 2});
    if (c.prepare) c.prepare(box);
    auto hit = PhysicsWorld::Of(engine).Raycast(c.ray, c.maxDistance, c.mask, c.triggers);
    // Stops the test on a mismatch, so the code below can dereference both optionals once a hit
    // exists.
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (!hit) continue;
    EXPECT_EQ(hit->collider, box);
    EXPECT_NEAR(hit->distance, *c.distance, 1e-4);
    // The direction is normalised first because the distance is in world units; scaling the raw
    // vector would put the slanted case's point too far along.
    Vec3 expected = c.ray.origin + c.ray.direction.Normalized() * *c.distance;
    EXPECT_NEAR(Distance(hit->point, expected), 0, 1e-4);
    // Compared exactly, since a face of this box has a normal of whole numbers along one axis.
    EXPECT_EQ(hit->normal, c.normal);
  }
}

// The ball has radius 2. At x = 1.2 the surface is sqrt(4 - 1.44) = 1.6 above the centre, so the
// off-centre ray from y = 10 travels 8.4. As with the box, a ray starting inside misses, and a NaN
// origin is a plain miss too.
TEST(Physics, RayAgainstASphere) {
  struct Case {
    const char* name;
    Ray ray;
    std::optional<float> distance;
  } cases[] = {
      {"through the centre", {{0, 10, 0}, {0, -1, 0}}, 8.0f},
      {"off centre", {{1.2f, 10, 0}, {0, -1, 0}}, 10.0f - 1.6f},
      {"passing beside", {{2.1f, 10, 0}, {0, -1, 0}}, std::nullopt},
      {"pointing away", {{0, 10, 0}, {0, 1, 0}}, std::nullopt},
      {"starting inside", {{0, 1, 0}, {0, -1, 0}}, std::nullopt},
      {"NaN origin", {{NAN, 10, 0}, {0, -1, 0}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    SphereCollider* ball = Ball("ball", {0, 0, 0}, 2);
    auto hit = PhysicsWorld::Of(engine).Raycast(c.ray);
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (!hit) continue;
    EXPECT_EQ(hit->collider, ball);
    EXPECT_NEAR(hit->distance, *c.distance, 1e-4);
    EXPECT_NEAR(hit->normal.Length(), 1, 1e-5);
  }
}

TEST(Physics, ChildColliderFollowsTheNearestPositionUpTheTree) {
  Engine engine;
  GameObject* building = GameObject::Create("building");
  auto* at = building->AddComponent<Transform3D>(Vec3{10, 0, 0});
  GameObject* range = GameObject::Create("range", building);
  // The range has no Transform3D, so its position has to come from the building above it, which
  // puts the sphere at x = 10.
  auto* ball = range->AddComponent<SphereCollider>(Vec3{}, 1.0f);
  auto& world = PhysicsWorld::Of(engine);
  Ray down{{10, 10, 0}, {0, -1, 0}};
  ASSERT_TRUE(world.Raycast(down));
  EXPECT_EQ(world.Raycast(down)->collider, ball);
  EXPECT_NEAR(world.Raycast(down)->distance, 9, 1e-4);
  // No frame runs before the next ray, so the position must be read at query time. The sphere now
  // spans x from -1 to 1 and the ray at x = 10 passes it.
  at->position = {0, 0, 0};
  EXPECT_FALSE(world.Raycast(down)) << "moved with its parent";
}

TEST(Physics, RaycastAllIsNearestFirstWithTiesInRegistrationOrder) {
  Engine engine;
  // Along +z from z = -10: far, near, two tied, a ball in between, one off the ray.
  BoxCollider* far = Box("far", {0, 0, 8}, {2, 2, 2});
  // Creation order differs from distance order, so a list that was merely in registration order
  // would fail.
  BoxCollider* near = Box("near", {0, 0, -4}, {2, 2, 2});
  BoxCollider* tieA = Box("tieA", {0, 0, 2}, {2, 2, 2});
  // Larger across the ray than tieA but with the same front face at z = 1, so both are entered at
  // distance 11 and only registration order can separate them.
  BoxCollider* tieB = Box("tieB", {0, 0, 2}, {4, 4, 2});
  SphereCollider* ball = Ball("ball", {0, 0, -1}, 0.5f);
  Box("off", {5, 0, 0}, {1, 1, 1});
  auto& world = PhysicsWorld::Of(engine);
  // From z = -10 the front faces lie at 5 for near, 8.5 for ball, 11 for the two ties and 17 for
  // far.
  Ray ray{{0, 0, -10}, {0, 0, 1}};

  // Casts again on each call, so the same check can follow every switch below.
  auto names = [&] {
    Strings out;
    for (const RaycastHit& h : world.RaycastAll(ray)) out.push_back(h.collider->Name());
    return out;
  };
  EXPECT_EQ(names(), (Strings{"near", "ball", "tieA", "tieB", "far"}));
  auto all = world.RaycastAll(ray);
  EXPECT_NEAR(all[1].distance, 8.5f, 1e-4);
  EXPECT_EQ(world.Raycast(ray)->collider, near);

  // Re-enabling keeps the original place among ties.
  tieA->SetEnabled(false);
  EXPECT_EQ(names(), (Strings{"near", "ball", "tieB", "far"}));
  // Joining at the end of the list instead would put tieA behind tieB.
  tieA->SetEnabled(true);
  EXPECT_EQ(names(), (Strings{"near", "ball", "tieA", "tieB", "far"}));

  near->SetEnabled(false);
  EXPECT_EQ(world.Raycast(ray)->collider, ball);
  // With near off, the ball at 8.5 is within 10 while the ties at 11 are cut.
  EXPECT_EQ(world.RaycastAll(ray, 10.0f).size(), 1u) << "max distance cuts the list";
  (void)far;
  (void)tieB;
}

TEST(Physics, TriggerEnterStaysSilentThenExits) {
  Engine engine;
  Strings log;
  SphereCollider* range = Ball("range", {0, 0, 0}, 2);
  // The range reaches 2 and the unit's half width is 0.5, so along x they touch until the unit's
  // centre is at 2.5. At 2.4 it is in; at (3, 0, 3) its nearest corner is about 3.5 away and it is
  // out.
  range->isTrigger = true;
  range->GetGameObject()->AddComponent<TriggerLog>(log);
  BoxCollider* unit = Box("unit", {10, 0, 0}, {1, 1, 1});
  unit->GetGameObject()->AddComponent<TriggerLog>(log);
  auto& world = PhysicsWorld::Of(engine);

  // Steps run in order on one scene, and an empty optional leaves that setting alone, so each row
  // starts from the state the rows before it left.
  struct Step {
    const char* name;
    std::optional<Vec3> moveTo;
    std::optional<bool> enabled, active;
    // Switching a collider or its object off ends its pairs at once and tells only the other side.
    // Moving it or switching it on shows up first in afterFrame.
    Strings immediately;  // told before the frame runs
    Strings afterFrame;
  } steps[] = {
      {"far away", {}, {}, {}, {}, {}},
      {"moves in", Vec3{2.4f, 0, 0}, {}, {}, {}, {"range:enter:unit", "unit:enter:range"}},
      {"stays", {}, {}, {}, {}, {}},
      {"moves inside", Vec3{0, 0, 0}, {}, {}, {}, {}},
      {"moves out", Vec3{3, 0, 3}, {}, {}, {}, {"range:exit:unit", "unit:exit:range"}},
      {"back in", Vec3{1, 0, 0}, {}, {}, {}, {"range:enter:unit", "unit:enter:range"}},
      {"disabled inside", {}, false, {}, {"range:exit:unit"}, {}},
      {"enabled again", {}, true, {}, {}, {"range:enter:unit", "unit:enter:range"}},
      {"deactivated", {}, {}, false, {"range:exit:unit"}, {}},
      {"activated", {}, {}, true, {}, {"range:enter:unit", "unit:enter:range"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.moveTo) MoveTo(unit, *s.moveTo);
    if (s.enabled) unit->SetEnabled(*s.enabled);
    if (s.active) unit->GetGameObject()->SetActive(*s.active);
    // Taken before the frame, so a notice given too early is not mistaken for one the step gave.
    EXPECT_EQ(Take(log), s.immediately);
    engine.RunFrames(1);
    EXPECT_EQ(Take(log), s.afterFrame);
  }
  // The last row switched the unit on again inside the range, so one pair stands here.
  EXPECT_EQ(world.TriggerPairCount(), 1);

  // Two plain colliders never pair: turning the range off as a trigger ends it.
  range->isTrigger = false;
  engine.RunFrames(1);
  EXPECT_EQ(Take(log), (Strings{"range:exit:unit", "unit:exit:range"}));
  range->isTrigger = true;
  engine.RunFrames(1);
  EXPECT_EQ(Take(log), (Strings{"range:enter:unit", "unit:enter:range"}));

  // Destroyed: the exit comes with the end-of-frame destruction.
  engine.Destroy(unit->GetGameObject());
  // Destruction is deferred, so the request alone must not produce an exit.
  EXPECT_TRUE(log.empty());
  engine.RunFrames(1);
  // The unit's own listener stays silent as it goes away with its object.
  EXPECT_EQ(Take(log), (Strings{"range:exit:unit"}));
  // A further frame shows that the exit is not told a second time.
  engine.RunFrames(1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(world.TriggerPairCount(), 0);
  EXPECT_EQ(world.ColliderCount(), 1);
}

// A row of 40 boxes, each touching its neighbours; which of them are triggers
// decides the pairs. A few triggers among many boxes are tested against every
// box, many are swept: both give the same pairs, two triggers pair once, and
// plain boxes never pair.
TEST(Physics, TriggerPairsDoNotDependOnHowManyTriggersThereAre) {
  // Boxes 1.5 wide at a spacing of 1 overlap their direct neighbours by 0.5 and leave a gap of 0.5
  // to the next ones, so the row has 39 touching pairs. Those with a trigger at either end count:
  // box 5 alone gives 4-5 and 5-6, while boxes 5 and 6 give 4-5, 5-6 and 6-7, the shared one
  // counted once.
  struct Case {
    const char* name;
    bool (*isTrigger)(int);
    int pairs;
  } cases[] = {
      {"no trigger", [](int) { return false; }, 0},
      {"one trigger", [](int i) { return i == 5; }, 2},
      {"two far apart", [](int i) { return i == 5 || i == 30; }, 4},
      {"two side by side", [](int i) { return i == 5 || i == 6; }, 3},
      {"every other box", [](int i) { return i % 2 == 0; }, 39},
      {"every box", [](int) { return true; }, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    std::vector<BoxCollider*> row;
    for (int i = 0; i < 40; ++i) {
      row.push_back(Box("box", {static_cast<float>(i), 0, 0}, {1.5f, 1, 1}));
      row.back()->isTrigger = c.isTrigger(i);
    }
    engine.RunFrames(1);
    EXPECT_EQ(PhysicsWorld::Of(engine).TriggerPairCount(), c.pairs);
    // Taken out of the row, a box leaves its pairs.
    MoveTo(row[5], {0, 50, 0});
    engine.RunFrames(1);
    // Each bracket is one of the two links box 5 had and adds 1 if that link was a pair. With
    // triggers at 5 and 6 both links go, leaving 3 - 2 = 1.
    const int left = (c.isTrigger(4) || c.isTrigger(5)) + (c.isTrigger(5) || c.isTrigger(6));
    EXPECT_EQ(PhysicsWorld::Of(engine).TriggerPairCount(), c.pairs - left);
  }
}

// The world keeps its listening colliders between steps: a switch turned,
// copied or turned back, or a listener that comes or goes, counts at the very
// next step, with few listeners (tested against every box) or many (swept).
TEST(Physics, ListeningCollidersFollowEverySwitch) {
  Engine engine;
  std::vector<BoxCollider*> row;  // boxes 1 apart, each touching its neighbours
  for (int i = 0; i < 40; ++i) row.push_back(Box("box", {static_cast<float>(i), 0, 0}, {1.5f, 1, 1}));
  // Starts with a single listener; later changes raise the count to the whole row and bring it
  // down again.
  row[5]->isTrigger = true;
  // Every pair of enabled boxes touching along the row with a listener in it.
  auto expected = [&] {
    // Recounts from the live flags and positions by comparing every two boxes, so it shares no
    // remembered state with the world it checks.
    int pairs = 0;
    for (std::size_t a = 0; a < row.size(); ++a)
      for (std::size_t b = a + 1; b < row.size(); ++b) {
        const BoxCollider *x = row[a], *y = row[b];
        const bool listens = x->isTrigger || x->reportContacts || y->isTrigger || y->reportContacts;
        // The boxes differ only in x, so the gap between centres along x decides contact. It is a
        // whole number here: 0 and 1 touch, 2 does not.
        const float apart = std::abs(x->Origin().x - y->Origin().x);
        if (x->IsActiveAndEnabled() && y->IsActiveAndEnabled() && listens && apart <= 1.5f) ++pairs;
      }
    return pairs;
  };
  // Changes add up in table order and are never undone between rows. The joining trigger sits at x
  // = 12, right on box 12, so it also touches boxes 11 and 13 and brings three pairs.
  struct Change {
    const char* name;
    std::function<void()> apply;
  } changes[] = {
      {"first step", [] {}},
      {"a second trigger", [&] { row[20]->isTrigger = true; }},
      {"the first one off", [&] { row[5]->isTrigger = false; }},
      {"a contact reporter", [&] { row[30]->reportContacts = true; }},
      {"copied from another", [&] { row[8]->isTrigger = row[20]->isTrigger; }},
      {"on and off again", [&] { row[12]->isTrigger = true, row[12]->isTrigger = false; }},
      {"a trigger joins", [&] { row.push_back(Box("box", {12, 0, 0}, {1.5f, 1, 1})), row.back()->isTrigger = true; }},
      {"a trigger goes off", [&] { row[20]->SetEnabled(false); }},
      {"every box a trigger", [&] { for (auto* b : row) b->isTrigger = true; }},
      {"all but one off", [&] { for (auto* b : row) b->isTrigger = b == row[3]; }},
      {"the reporter quiet", [&] { row[30]->reportContacts = false; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply();
    // Exactly one frame follows each change, so a world that picked up a switch a step late would
    // fail.
    engine.RunFrames(1);
    EXPECT_EQ(PhysicsWorld::Of(engine).TriggerPairCount(), expected());
  }
  // A fixed number backs up the recount: box 3 is the only listener left, with pairs 2-3 and 3-4.
  EXPECT_EQ(PhysicsWorld::Of(engine).TriggerPairCount(), 2);  // box 3 with its neighbours
}

TEST(Physics, DestroyingTheTriggerTellsTheOtherSide) {
  Engine engine;
  Strings log;
  SphereCollider* range = Ball("range", {0, 0, 0}, 2);
  range->isTrigger = true;
  range->GetGameObject()->AddComponent<TriggerLog>(log);
  BoxCollider* unit = Box("unit", {0, 0, 0}, {1, 1, 1});
  unit->GetGameObject()->AddComponent<TriggerLog>(log);
  engine.RunFrames(1);
  EXPECT_EQ(Take(log), (Strings{"range:enter:unit", "unit:enter:range"}));
  engine.Destroy(range->GetGameObject());
  // The first frame carries out the destruction; the second would expose a repeated exit.
  engine.RunFrames(2);
  EXPECT_EQ(Take(log), (Strings{"unit:exit:range"}));
}

TEST(Physics, LayerMatrixAndDisabledListenersGateNotices) {
  Engine engine;
  Strings log;
  auto& world = PhysicsWorld::Of(engine);
  ASSERT_TRUE(world.SetLayerName(8, "PlayerHeroDefenseRange"));
  ASSERT_TRUE(world.SetLayerName(9, "PlayerSoldier"));
  ASSERT_TRUE(world.SetLayerName(10, "EnemySoldier"));
  // Silences the pair of layers 8 and 9 only, so layer 10 still meets the range.
  world.IgnoreLayerCollision(8, 9);

  SphereCollider* range = Ball("range", {0, 0, 0}, 2);
  range->isTrigger = true;
  range->SetLayer(world.NameToLayer("PlayerHeroDefenseRange"));
  auto* rangeLog = range->GetGameObject()->AddComponent<TriggerLog>(log);
  // Both boxes reach to within 0.5 of the range's centre, so the layers alone decide who is
  // noticed.
  BoxCollider* own = Box("own", {1, 0, 0}, {1, 1, 1});
  own->SetLayer(9);
  BoxCollider* foe = Box("foe", {-1, 0, 0}, {1, 1, 1});
  foe->SetLayer(10);
  engine.RunFrames(1);
  EXPECT_EQ(Take(log), (Strings{"range:enter:foe"})) << "own soldiers' layer is ignored";

  // Nothing moves here: allowing the layers again is enough to form the pair at the next step, and
  // foe, already inside, is not announced again.
  world.IgnoreLayerCollision(8, 9, false);
  engine.RunFrames(1);
  EXPECT_EQ(Take(log), (Strings{"range:enter:own"}));

  // A disabled listener hears nothing, and is not told later what it missed.
  rangeLog->SetEnabled(false);
  MoveTo(foe, {9, 0, 0});
  // The pair with foe ends in this frame while the listener is off, so the next frame has no exit
  // left to tell.
  engine.RunFrames(1);
  rangeLog->SetEnabled(true);
  engine.RunFrames(1);
  EXPECT_TRUE(log.empty());
  // The pair with own outlived the listener's pause, as pairs belong to colliders and not to
  // listeners.
  EXPECT_EQ(world.TriggerPairCount(), 1);
  (void)own;
}

// Switches a collider off from inside a notice.
class DisableOnEnter : public Component, public ITriggerListener {
 public:
  // Takes a reference to the pointer, so the test can name the victim after the listener has been
  // built. While it is null nothing is switched off.
  DisableOnEnter(Strings& log, Collider*& victim) : log_(log), victim_(victim) {}
  void OnTriggerEnter(Collider* other) override {
    log_.push_back(Name() + ":enter:" + other->Name());
    // Runs in the middle of the world handing out notices, so the set of live colliders changes
    // under that loop.
    if (victim_) victim_->SetEnabled(false);
  }
  void OnTriggerExit(Collider* other) override { log_.push_back(Name() + ":exit:" + other->Name()); }

 private:
  Strings& log_;
  Collider*& victim_;
};

TEST(Physics, NoticesStayPairedWhenAListenerDisablesAColliderMidStep) {
  Engine engine;
  Strings log;
  Collider* victim = nullptr;
  SphereCollider* range = Ball("range", {0, 0, 0}, 3);
  range->isTrigger = true;
  range->GetGameObject()->AddComponent<DisableOnEnter>(log, victim);
  // Created before b and equally inside the range; its enter is the first one told and the one
  // that switches b off.
  BoxCollider* a = Box("a", {1, 0, 0}, {1, 1, 1});
  BoxCollider* b = Box("b", {-1, 0, 0}, {1, 1, 1});
  b->GetGameObject()->AddComponent<TriggerLog>(log);
  // Set before the first frame, so the very first enter already finds a victim.
  victim = b;
  engine.RunFrames(1);
  // The first enter disables b before its own enter is told: b never hears an
  // enter, so nobody hears an exit for it either.
  EXPECT_EQ(Take(log), (Strings{"range:enter:a"}));
  // Only the pair of range and a remains; the one with b must not linger in the count.
  EXPECT_EQ(PhysicsWorld::Of(engine).TriggerPairCount(), 1);
  (void)a;
}

TEST(Physics, OverlapSphere) {
  Engine engine;
  // Extents along the axes: box -1 to 1 in x, ball 4 to 6 in x, trigger 4 to 6 in z, layered -6 to
  // -4 in x.
  Box("box", {0, 0, 0}, {2, 2, 2});
  Ball("ball", {5, 0, 0}, 1);
  BoxCollider* trigger = Box("trigger", {0, 0, 5}, {2, 2, 2});
  trigger->isTrigger = true;
  BoxCollider* layered = Box("layered", {-5, 0, 0}, {2, 2, 2});
  layered->SetLayer(4);
  auto& world = PhysicsWorld::Of(engine);

  struct Case {
    const char* name;
    Vec3 centre;
    // Touching counts: from (3, 0, 0) a radius of 2 just reaches the box face at x = 1. From (2,
    // 2, 2) the corner (1, 1, 1) is sqrt(3), about 1.732, away, so 1.7 falls short and 1.75
    // reaches it.
    float radius;
    // Compared in order, and the order is that of creation, not of distance.
    Strings expected;
    uint32_t mask = PhysicsWorld::kAllLayers;
    TriggerQuery triggers = TriggerQuery::Hit;
  } cases[] = {
      {"inside the box", {0, 0, 0}, 0.1f, {"box"}},
      {"touching the box face", {3, 0, 0}, 2.0f, {"box", "ball"}},
      {"short of the box corner", {2, 2, 2}, 1.7f, {}},
      {"reaching the box corner", {2, 2, 2}, 1.75f, {"box"}},
      {"everything, registration order", {0, 0, 0}, 10, {"box", "ball", "trigger", "layered"}},
      {"mask", {0, 0, 0}, 10, {"layered"}, 1u << 4},
      {"triggers ignored",
       {0, 0, 0},
       10,
       {"box", "ball", "layered"},
       PhysicsWorld::kAllLayers,
       TriggerQuery::Ignore},
      {"negative radius", {0, 0, 0}, -1, {}},
  };
  // The kept-buffer form answers the same, whatever the buffer held before.
  std::vector<Collider*> kept;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Strings got, gotKept;
    for (Collider* col : world.OverlapSphere(c.centre, c.radius, c.mask, c.triggers))
      got.push_back(col->Name());
    EXPECT_EQ(got, c.expected);
    // The buffer still holds the previous row's colliders here, so leftovers would show up in rows
    // that expect fewer or none.
    world.OverlapSphere(c.centre, c.radius, kept, c.mask, c.triggers);
    for (Collider* col : kept) gotKept.push_back(col->Name());
    EXPECT_EQ(gotKept, c.expected);
  }
}

TEST(Physics, ForcesChangeVelocityAndMoveTheBody) {
  const float dt = 1.0f / 60;
  // Force and Impulse divide by the mass of 2, Acceleration and VelocityChange do not; Force and
  // Acceleration also scale with dt. So 80 becomes 40 * dt, 80 * dt, 40 and 80 in turn.
  struct Case {
    const char* name;
    ForceMode mode;
    Vec3 velocityAfterFrame;
    Vec3 spinAfterFrame;
  } cases[] = {
      // Mass 2, 80 along +z, one unit above the body: torque (80, 0, 0).
      {"force", ForceMode::Force, {0, 0, 40 * dt}, {40 * dt, 0, 0}},
      {"acceleration", ForceMode::Acceleration, {0, 0, 80 * dt}, {80 * dt, 0, 0}},
      {"impulse", ForceMode::Impulse, {0, 0, 40}, {40, 0, 0}},
      {"velocity change", ForceMode::VelocityChange, {0, 0, 80}, {80, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    GameObject* o = GameObject::Create("soldier");
    auto* at = o->AddComponent<Transform3D>(Vec3{1, 0, 1});
    auto* body = o->AddComponent<Rigidbody>();
    ASSERT_TRUE(body->SetMass(2));
    // The point is (0, 1, 0) from the body at (1, 0, 1), and (0, 1, 0) x (0, 0, 80) = (80, 0, 0),
    // which is why the spin is about x only.
    body->AddForceAtPosition({0, 0, 80}, {1, 1, 1}, c.mode);
    engine.RunFrames(1, dt);
    EXPECT_NEAR(body->velocity.z, c.velocityAfterFrame.z, 1e-4);
    EXPECT_NEAR(body->angularVelocity.x, c.spinAfterFrame.x, 1e-4);
    // The body already moves in the frame that changes its velocity, by the new velocity times dt;
    // moving by the old one would leave it at z = 1.
    EXPECT_NEAR(at->position.z, 1 + c.velocityAfterFrame.z * dt, 1e-5);
    // A continuous force lasts one step; the velocity then holds.
    engine.RunFrames(1, dt);
    // A force kept for a second step would double this value.
    EXPECT_NEAR(body->velocity.z, c.velocityAfterFrame.z, 1e-4);
    EXPECT_NEAR(at->position.z, 1 + 2 * c.velocityAfterFrame.z * dt, 1e-5);
  }
}

TEST(Physics, RigidbodyGravityKinematicAndBadInput) {
  Engine engine;
  GameObject* o = GameObject::Create("body");
  auto* at = o->AddComponent<Transform3D>();
  auto* body = o->AddComponent<Rigidbody>();
  engine.RunFrames(1, 0.5);
  EXPECT_EQ(at->position, Vec3{}) << "no gravity unless asked";
  body->useGravity = true;
  engine.RunFrames(1, 0.5);
  // One frame of half a second adds the whole -9.81 * 0.5 = -4.905.
  EXPECT_NEAR(body->velocity.y, -9.81f * 0.5f, 1e-4);

  EXPECT_FALSE(body->SetMass(0));
  EXPECT_FALSE(body->SetMass(-3));
  // Refused masses leave the earlier value, here the default of 1.
  EXPECT_EQ(body->Mass(), 1);
  // Clears the fall speed so that the refused force can be checked against exact zero.
  body->velocity = {};
  body->AddForce({NAN, 0, 0}, ForceMode::Impulse);
  EXPECT_EQ(body->velocity, Vec3{}) << "a non-finite force is refused";

  body->useGravity = false;
  body->isKinematic = true;
  body->AddForce({0, 0, 10}, ForceMode::Impulse);
  // The body has fallen by now, so the kinematic check compares with this position instead of the
  // origin.
  Vec3 before = at->position;
  engine.RunFrames(1, 0.5);
  EXPECT_EQ(body->velocity, Vec3{});
  EXPECT_EQ(at->position, before);

  body->SetEnabled(false);
  // A disabled body leaves the world's count although its object still exists.
  EXPECT_EQ(PhysicsWorld::Of(engine).RigidbodyCount(), 0);
}

TEST(Physics, ScreenPickOfTheGroundThroughATopDownCamera) {
  Engine engine;
  // A map's ground box without a position of its own, and a building on it.
  GameObject* map = GameObject::Create("Main_001");
  GameObject* ground = GameObject::Create("对象023", map);
  // Neither the ground nor the map has a position, so the centre offset alone places the box: top
  // at y = 0, x from -44.5 to 44.5, z from -83.85 to 74.35. The corner case at (-44, -83) is just
  // inside, and x = 60 is outside.
  auto* groundBox = ground->AddComponent<BoxCollider>(Vec3{0, -0.5f, -4.75f}, Vec3{89, 1, 158.2f});
  BoxCollider* building = Box("Build_00", {-27.35f, 0, -46.37f}, {6, 5, 6}, map);
  // Half the height of 5, so the box stands from y = 0 to 5 and a pick meets its roof at 5.
  building->center = {0, 2.5f, 0};  // standing on the ground
  auto& world = PhysicsWorld::Of(engine);

  Camera camera;
  camera.focus = {0, 0, -4.75f};
  camera.orthoSize = 79.1f;
  camera.distance = 100;

  struct Case {
    const char* name;
    Vec3 aimedAt;  // world point whose screen position is tapped
    const Collider* expected;
    // Height of the surface hit first, which for the building is the roof and not the aimed point
    // at y = 0.
    float hitY;
  } cases[] = {
      {"open ground", {10, 0, 20}, groundBox, 0},
      {"map corner", {-44, 0, -83}, groundBox, 0},
      {"a building above the ground", {-27.35f, 0, -46.37f}, building, 5},
      {"off the map", {60, 0, 0}, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Goes to the screen and back through the pick ray, so the two conversions have to agree.
    Vec2 tap = camera.WorldToScreen(c.aimedAt);
    auto hit = world.PickScreen(camera, tap);
    ASSERT_EQ(hit.has_value(), c.expected != nullptr);
    if (!hit) continue;
    EXPECT_EQ(hit->collider, c.expected);
    // x and z come back unchanged even when the roof stops the ray 5 above the aimed point,
    // because this camera looks straight down.
    EXPECT_NEAR(hit->point.x, c.aimedAt.x, 1e-2);
    EXPECT_NEAR(hit->point.y, c.hitY, 1e-2);
    EXPECT_NEAR(hit->point.z, c.aimedAt.z, 1e-2);
  }

  // Picking everything under a building finds the ground by name behind it.
  auto all = world.PickScreenAll(camera, camera.WorldToScreen({-27.35f, 0, -46.37f}));
  // Stops here on a wrong count, as the next lines index both entries.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->Name(), "Build_00");
  EXPECT_EQ(all[1].collider->Name(), "对象023");
  // A mask without the building's layer sees only the ground.
  building->SetLayer(5);
  // The ground is still on layer 0, the only bit in this mask.
  auto groundOnly = world.PickScreen(camera, camera.WorldToScreen({-27.35f, 0, -46.37f}), 1u << 0);
  ASSERT_TRUE(groundOnly);
  EXPECT_EQ(groundOnly->collider, groundBox);
}

TEST(Physics, LayerNames) {
  Engine engine;
  auto& world = PhysicsWorld::Of(engine);
  EXPECT_EQ(world.NameToLayer("Default"), 0);
  EXPECT_EQ(world.LayerToName(2), "Ignore Raycast");
  // An unknown name gives -1, which is not a valid layer.
  EXPECT_EQ(world.NameToLayer("PlayerSoldier"), -1);
  EXPECT_TRUE(world.SetLayerName(12, "PlayerSoldier"));
  EXPECT_TRUE(world.SetLayerName(13, "EnemySoldier"));
  EXPECT_EQ(world.NameToLayer("PlayerSoldier"), 12);
  // Unknown names add no bit, so "Nope" leaves the mask at layers 12 and 13.
  EXPECT_EQ(world.GetMask({"PlayerSoldier", "EnemySoldier", "Nope"}), (1u << 12) | (1u << 13));
  EXPECT_FALSE(world.SetLayerName(14, "PlayerSoldier")) << "names are unique";
  // Valid layers run from 0 to 31, one for each bit of a 32-bit mask.
  EXPECT_FALSE(world.SetLayerName(32, "Beyond"));
  EXPECT_FALSE(world.SetLayerName(-1, "Before"));
  EXPECT_EQ(world.LayerToName(32), "");
  EXPECT_TRUE(world.SetLayerName(12, ""));
  EXPECT_EQ(world.NameToLayer("PlayerSoldier"), -1);

  BoxCollider* box = Box("box", {}, {1, 1, 1});
  EXPECT_FALSE(box->SetLayer(32));
  EXPECT_FALSE(box->SetLayer(-1));
  EXPECT_EQ(box->Layer(), 0);
  GameObject* unit = box->GetGameObject();
  GameObject* model = GameObject::Create("model", unit);
  auto* inner = model->AddComponent<SphereCollider>();
  // Switched off before the layers are set, so the recursive call has to visit inactive children
  // as well.
  model->SetActive(false);
  EXPECT_TRUE(Collider::SetLayerRecursively(unit, 12));
  EXPECT_EQ(box->Layer(), 12);
  EXPECT_EQ(inner->Layer(), 12) << "inactive descendants too";
  // A refused layer must leave the whole tree as it was.
  EXPECT_FALSE(Collider::SetLayerRecursively(unit, 33));
  EXPECT_EQ(inner->Layer(), 12);

  world.IgnoreLayerCollision(40, 1);  // refused, logged
  EXPECT_FALSE(world.GetIgnoreLayerCollision(40, 1));
}

TEST(Physics, EachEngineHasItsOwnWorldFreedWithIt) {
  // On the heap, so the engine can be destroyed halfway through the test.
  auto* first = new Engine;
  PhysicsWorld& a = PhysicsWorld::Of(*first);
  a.SetLayerName(20, "Temporary");
  Box("box", {}, {1, 1, 1});
  EXPECT_EQ(&PhysicsWorld::Current(), &a);
  {
    // Becomes the current engine while it lives. Its world starts empty although the first one
    // holds a box.
    Engine nested;
    EXPECT_NE(&PhysicsWorld::Current(), &a);
    EXPECT_EQ(PhysicsWorld::Current().ColliderCount(), 0);
  }
  EXPECT_EQ(a.ColliderCount(), 1);
  // The reference a dangles from here on, so the checks below go through the second engine only.
  delete first;
  // A new engine (possibly at the same address) starts from a clean world.
  Engine second;
  EXPECT_EQ(PhysicsWorld::Of(second).ColliderCount(), 0);
  EXPECT_EQ(PhysicsWorld::Of(second).NameToLayer("Temporary"), -1);
}
