/*
 * Checks the two pools that hand out reusable Units. Get takes a free object or asks the factory
 * for a new one, and Release puts it back; the pool keeps the objects throughout, so callers hold
 * plain references. ObjectPool can run hooks on the way out and in. KeyedObjectPool keeps a
 * separate stock for each key and takes the factory along with the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ObjectPool.h"

using namespace siege::engine;

namespace {
struct Unit {
  std::string name;
  bool visible = false;
  int made = 0;
};
}  // namespace

TEST(ObjectPool, ReleasedObjectIsHandedOutAgainWithHooks) {
  int made = 0;
  ObjectPool<Unit> pool(
      [&] {
        return std::make_unique<Unit>(Unit{"", false, ++made});
      },
      [](Unit& u) { u.visible = true; },
      [](Unit& u) {
        u.visible = false;
        u.name.clear();
      });
  Unit& a = pool.Get();
  a.name = "soldier7";
  Unit& b = pool.Get();
  EXPECT_NE(&a, &b);
  EXPECT_TRUE(a.visible);
  EXPECT_EQ(pool.ActiveCount(), 2u);

  EXPECT_TRUE(pool.Release(a));
  EXPECT_FALSE(a.visible);
  EXPECT_TRUE(a.name.empty());
  Unit& c = pool.Get();
  EXPECT_EQ(&c, &a) << "reused, not made anew";
  EXPECT_EQ(made, 2);
  EXPECT_EQ(pool.Count(), 2u);
}

TEST(ObjectPool, DoubleOrForeignReleaseIsRefused) {
  ObjectPool<Unit> pool([] { return std::make_unique<Unit>(); });
  Unit& a = pool.Get();
  EXPECT_TRUE(pool.Release(a));
  EXPECT_FALSE(pool.Release(a)) << "a second release would hand it to two users";
  Unit stranger;
  EXPECT_FALSE(pool.Release(stranger));
  EXPECT_EQ(pool.FreeCount(), 1u);
  // Had the second release been accepted, a would be free twice and x and y could be the same
  // object.
  Unit& x = pool.Get();
  Unit& y = pool.Get();
  EXPECT_NE(&x, &y);
}

TEST(ObjectPool, WarmMakesFreeObjectsUpFront) {
  int made = 0;
  ObjectPool<Unit> pool([&] {
    ++made;
    return std::make_unique<Unit>();
  });
  pool.Warm(10);
  EXPECT_EQ(made, 10);
  EXPECT_EQ(pool.FreeCount(), 10u);
  // Dropping the reference releases nothing: all ten stay in use, so the next Get has to make an
  // eleventh.
  for (int i = 0; i < 10; ++i) pool.Get();
  EXPECT_EQ(made, 10);
  pool.Get();
  EXPECT_EQ(made, 11);
}

TEST(KeyedObjectPool, ObjectsGoBackToTheirOwnTemplate) {
  KeyedObjectPool<Unit> pool({}, [](Unit& u) { u.visible = false; });
  auto player = [] { return std::make_unique<Unit>(Unit{"player", true}); };
  auto enemy = [] { return std::make_unique<Unit>(Unit{"enemy", true}); };
  pool.Warm("Map/SoldierPlayer", 2, player);
  Unit& e = pool.Get("Map/SoldierEnemy", enemy);
  EXPECT_EQ(e.name, "enemy");
  Unit& p = pool.Get("Map/SoldierPlayer", player);
  EXPECT_EQ(p.name, "player");
  EXPECT_EQ(pool.Count("Map/SoldierPlayer"), 2u);
  EXPECT_EQ(pool.ActiveCount("Map/SoldierPlayer"), 1u);
  EXPECT_EQ(pool.Count("Map/SoldierEnemy"), 1u);
  ASSERT_NE(pool.KeyOf(e), nullptr);
  EXPECT_EQ(*pool.KeyOf(e), "Map/SoldierEnemy");

  EXPECT_TRUE(pool.Release(e));
  EXPECT_FALSE(pool.Release(e));
  // A free enemy never answers a request for a player unit.
  Unit& p2 = pool.Get("Map/SoldierPlayer", player);
  EXPECT_EQ(p2.name, "player");
  Unit& e2 = pool.Get("Map/SoldierEnemy", enemy);
  EXPECT_EQ(&e2, &e);
  // Two warmed players, both now in use, and the one enemy that was released and handed out again.
  EXPECT_EQ(pool.TotalCount(), 3u);
  EXPECT_EQ(pool.Count("nothing"), 0u);
}

TEST(KeyedObjectPool, MissingFactoryIsAnError) {
  KeyedObjectPool<Unit> pool;
  EXPECT_THROW(pool.Get("x", {}), std::invalid_argument);
  // A factory that exists but returns null is a different error from an empty one, found only
  // after calling it.
  EXPECT_THROW(pool.Get("x", [] { return std::unique_ptr<Unit>(); }), std::runtime_error);
}
