/*
 * Checks the shell's small helpers against a real engine world: singleton lookup, lazy shuffling,
 * recursive layers, cached component lookup, camera mapping and the prefab manager's lifetime. The
 * fixture supplies the world, the random generator and Frame. Tests that destroy objects or load a
 * scene run a Frame before checking the outcome, and pointers to destroyed components are at most
 * compared, not followed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "shell/CoordinateUtil.h"
#include "shell/IEnunerableUtils.h"
#include "shell/LayerUtil.h"
#include "shell/LazyComponent.h"
#include "shell/ObjectLayer.h"
#include "shell/PrefabManager.h"
#include "shell/ShellFixture.h"
#include "shell/Singleton.h"

using namespace siege;
using siege::shell::testing::ShellFixture;

namespace {

class ObjectPoolStandIn : public shell::Singleton<ObjectPoolStandIn> {
 public:
  int pooled = 0;
};

// Has no behaviour; it only gives LazyComponent a host on the object to search from.
class Marker : public engine::Component {};

class UtilitiesTest : public ShellFixture {};

TEST_F(UtilitiesTest, SingletonTakesTheOnlyOneAndRenamesIt) {
  // The object is deliberately named differently from the class, so the check below can see
  // Instance rename it.
  auto* only = engine::GameObject::Create("pool")->AddComponent<ObjectPoolStandIn>();
  EXPECT_EQ(ObjectPoolStandIn::Instance(), only);
  EXPECT_EQ(only->GetGameObject()->Name(), "ObjectPoolStandIn");
  EXPECT_EQ(ObjectPoolStandIn::Instance(), only);
}

TEST_F(UtilitiesTest, SingletonWithTwoCopiesLogsOnceDestroysBothAndMakesAFreshOne) {
  auto* a = engine::GameObject::Create("a")->AddComponent<ObjectPoolStandIn>();
  auto* b = engine::GameObject::Create("b")->AddComponent<ObjectPoolStandIn>();
  // Capturing starts before the first Instance call, since that is the call that finds the two
  // copies and logs.
  engine::LogCapture log;
  ObjectPoolStandIn* made = ObjectPoolStandIn::Instance();
  EXPECT_EQ(log.Count("Class ObjectPoolStandIn exists multiple times in violation of singleton pattern. "
                      "Destroying all copies"),
            1);
  EXPECT_NE(made, a);
  EXPECT_NE(made, b);
  Frame();
  EXPECT_EQ(world->FindObjectsOfType<ObjectPoolStandIn>().size(), 1u);
  EXPECT_EQ(ObjectPoolStandIn::Instance(), made);
  // Still one after the second Instance call, which found a single copy and had nothing to report.
  EXPECT_EQ(log.Count("exists multiple times"), 1);
}

TEST_F(UtilitiesTest, SingletonMakesOneWhenNoneExistsAndForgetsItWithTheScene) {
  ObjectPoolStandIn* made = ObjectPoolStandIn::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGameObject()->Name(), "ObjectPoolStandIn");
  world->Scenes().Register("Next", [](engine::Engine&) {});
  world->Scenes().LoadScene("Next");
  Frame();
  ObjectPoolStandIn* again = ObjectPoolStandIn::Instance();  // not kept across loads
  // One object means the old one went with its scene and one was made anew. The two pointers are
  // not compared, because the new object may get the freed address.
  EXPECT_EQ(world->FindObjectsOfType<ObjectPoolStandIn>().size(), 1u);
  EXPECT_EQ(again->pooled, 0);
}

TEST_F(UtilitiesTest, ShuffledIsLazyAndRedrawsOnEveryEnumeration) {
  // A single element has only one order, so the result is certain whatever the generator draws.
  std::vector<int> one{7};
  EXPECT_EQ(shell::IEnunerableUtils::Shuffled(one).ToVector(), std::vector<int>{7});
  std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  auto shuffled = shell::IEnunerableUtils::Shuffled(items);
  items.push_back(11);  // the shuffle took its own copy
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 5; ++i) {
    std::vector<int> order = shuffled.ToVector();
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Sorting removes the order, so equality proves each draw holds every item exactly once,
    // without the 11 added later.
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    orders.insert(order);
  }
  // Ten items have 3,628,800 orders, so five independent draws all agreeing is practically
  // impossible; a single order would mean the first draw was kept.
  EXPECT_GT(orders.size(), 1u);
  int seen = 0;
  for (int v : shuffled) seen += v;  // range-for works
  // 1 to 10 add up to 55; with the late 11 it would be 66.
  EXPECT_EQ(seen, 55);
}

TEST_F(UtilitiesTest, ShuffledFollowsTheSeed) {
  std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
  random.Seed(9);
  auto first = shell::IEnunerableUtils::Shuffled(items).ToVector();
  // The first enumeration used up random numbers, so the generator must be seeded again to repeat
  // the order. This also shows that Shuffled draws from the fixture's generator.
  random.Seed(9);
  EXPECT_EQ(shell::IEnunerableUtils::Shuffled(items).ToVector(), first);
}

TEST_F(UtilitiesTest, LayerChangeReachesInactiveDescendants) {
  engine::GameObject* root = engine::GameObject::Create("root");
  engine::GameObject* child = engine::GameObject::Create("child", root);
  engine::GameObject* grandchild = engine::GameObject::Create("grandchild", child);
  // Switching off the child makes the grandchild inactive in the hierarchy too, so a walk that
  // skipped inactive objects would miss both.
  child->SetActive(false);
  shell::LayerUtil::SetLayerRecursively(root, 5);
  for (auto* o : {root, child, grandchild}) EXPECT_EQ(shell::ObjectLayer::Of(*o), 5) << o->Name();
  // Starting lower down changes the child and what hangs below it, while the root keeps 5.
  shell::LayerUtil::SetLayerRecursively(child, 2);
  EXPECT_EQ(shell::ObjectLayer::Of(*root), 5);
  EXPECT_EQ(shell::ObjectLayer::Of(*grandchild), 2);
}

TEST_F(UtilitiesTest, LazyComponentCachesAndLooksAgainOnceGone) {
  engine::GameObject* o = engine::GameObject::Create("o");
  auto* host = o->AddComponent<Marker>();
  shell::LazyComponent<shell::ObjectLayer> lazy;
  // A miss must not be remembered: the same lazy object has to find the component added on the
  // next line.
  EXPECT_EQ(lazy.Get(*host), nullptr);
  auto* first = o->AddComponent<shell::ObjectLayer>();
  EXPECT_EQ(lazy.Get(*host), first);
  world->Destroy(first);
  Frame();
  // Gone is gone even before a new one comes (which may reuse its address).
  EXPECT_EQ(lazy.Get(*host), nullptr);
  auto* second = o->AddComponent<shell::ObjectLayer>();
  EXPECT_EQ(lazy.Get(*host), second);
}

TEST_F(UtilitiesTest, WorldToCanvasWithOneTopDownCameraKeepsGroundPoints) {
  engine::Camera camera;
  // The focus and the point both lie at height 0, so mapping through the same camera should give
  // the point back. The point is 2 and -6 away from the focus in x and z, so an answer that merely
  // returned the focus would fail.
  camera.focus = {3, 0, 4};
  engine::Vec3 world{5, 0, -2};
  engine::Vec3 on = shell::CoordinateUtil::WorldToScreenCamera(world, camera, camera.focus);
  EXPECT_NEAR(on.x, 5, 1e-3);
  EXPECT_NEAR(on.z, -2, 1e-3);
  EXPECT_NEAR(on.y, 0, 1e-3);
}

TEST_F(UtilitiesTest, PrefabManagerInstanceLivesWithItsObject) {
  engine::GameObject* o = engine::GameObject::Create("PrefabManager");
  auto* pm = o->AddComponent<shell::PrefabManager>();
  EXPECT_EQ(shell::PrefabManager::Instance(), pm);
  world->Destroy(o);
  Frame();
  // Unlike the Singleton above, this Instance makes no replacement when its object is gone, so
  // callers must expect null.
  EXPECT_EQ(shell::PrefabManager::Instance(), nullptr);
}

}  // namespace
