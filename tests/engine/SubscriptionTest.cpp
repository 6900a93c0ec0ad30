#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EventBus.h"
#include "engine/Messenger.h"

using namespace siege::engine;

namespace {

// What is done to a live handle, and what is left on the bus after it.
struct HandleCase {
  const char* name;
  // sub holds the listener under test; keeper outlives the raise.
  std::function<void(EventBus&, Subscription& sub, Subscription& keeper)> act;
  int callsAfter;  // calls of the listener by one raise
  int listenersAfter;
  bool handleHolds;  // sub or keeper still holds a listener
};

class HandleLife : public ::testing::TestWithParam<HandleCase> {};

TEST_P(HandleLife, TheListenerLivesExactlyAsLongAsItsHandle) {
  EventBus bus;
  int calls = 0;
  Subscription keeper;
  Subscription sub = bus.AddListener("OnGameStart", [&] { ++calls; });
  GetParam().act(bus, sub, keeper);
  bus.Raise("OnGameStart");
  EXPECT_EQ(calls, GetParam().callsAfter);
  EXPECT_EQ(bus.ListenerCount("OnGameStart"), GetParam().listenersAfter);
  EXPECT_EQ(sub.Valid() || keeper.Valid(), GetParam().handleHolds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandleLife,
    ::testing::Values(
        HandleCase{"Kept", [](EventBus&, Subscription&, Subscription&) {}, 1, 1, true},
        HandleCase{"Destroyed",
                   [](EventBus&, Subscription& sub, Subscription&) { Subscription gone = std::move(sub); }, 0,
                   0, false},
        HandleCase{"Reset",
                   [](EventBus&, Subscription& sub, Subscription&) {
                     sub.Reset();
                     sub.Reset();  // twice is harmless
                   },
                   0, 0, false},
        HandleCase{"MovedAndTheEmptyOneDropped",
                   [](EventBus&, Subscription& sub, Subscription& keeper) {
                     keeper = std::move(sub);
                     sub.Reset();
                     sub = Subscription();
                   },
                   1, 1, true},
        HandleCase{"MovedTwice",
                   [](EventBus&, Subscription& sub, Subscription& keeper) {
                     Subscription between(std::move(sub));
                     keeper = std::move(between);
                   },
                   1, 1, true},
        HandleCase{"AssignedOver",
                   [](EventBus& bus, Subscription& sub, Subscription&) {
                     sub = bus.AddListener("OnGameStart", [] {});  // the old listener goes
                   },
                   0, 1, true},
        HandleCase{"ForeverThenDropped",
                   [](EventBus&, Subscription& sub, Subscription&) {
                     sub.Forever();
                     sub.Reset();
                   },
                   1, 1, false},
        HandleCase{"RemovedThroughTheBus",
                   [](EventBus& bus, Subscription& sub, Subscription&) {
                     EXPECT_TRUE(bus.RemoveListener(sub));
                     EXPECT_FALSE(bus.RemoveListener(sub));
                     sub.Reset();  // then dropped: nothing left to remove
                   },
                   0, 0, false},
        HandleCase{"BusCleared", [](EventBus& bus, Subscription&, Subscription&) { bus.Clear(); }, 0, 0,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Ways a listener goes while a raise of its key is under way.
struct DuringRaiseCase {
  const char* name;
  std::function<void(EventBus&, Subscription&)> remove;
};

class RemovedDuringARaise : public ::testing::TestWithParam<DuringRaiseCase> {};

TEST_P(RemovedDuringARaise, IsNotCalledAfterItsRemoval) {
  EventBus bus;
  std::vector<std::string> calls;
  Subscription first, second, third;
  first = bus.AddListener<bool>("OnCompletedGame", [&](bool) {
    calls.push_back("first");
    GetParam().remove(bus, first);   // itself, while it runs
    GetParam().remove(bus, second);  // one not yet called
  });
  second = bus.AddListener<bool>("OnCompletedGame", [&](bool) { calls.push_back("second"); });
  third = bus.AddListener<bool>("OnCompletedGame", [&](bool) { calls.push_back("third"); });
  bus.Raise("OnCompletedGame", true);
  bus.Raise("OnCompletedGame", true);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
  EXPECT_EQ(bus.ListenerCount("OnCompletedGame"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemovedDuringARaise,
    ::testing::Values(
        DuringRaiseCase{"ThroughTheBus", [](EventBus& bus, Subscription& s) { bus.RemoveListener(s); }},
        DuringRaiseCase{"Reset", [](EventBus&, Subscription& s) { s.Reset(); }},
        DuringRaiseCase{"AssignedEmpty", [](EventBus&, Subscription& s) { s = Subscription(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Subscription, HandleOutlivingItsBusIsHarmless) {
  Subscription fromBus, fromMessenger;
  {
    EventBus bus;
    Messenger messenger;
    fromBus = bus.AddListener("OnGameStart", [] {});
    fromMessenger = messenger.AddListener("guide_refresh", [] {});
    EXPECT_TRUE(fromBus.Valid());
    EXPECT_TRUE(fromMessenger.Valid());
  }
  EXPECT_FALSE(fromBus.Valid());
  EXPECT_FALSE(fromMessenger.Valid());
  fromBus.Reset();
  fromMessenger = Subscription();
}

TEST(Subscription, AnotherBusCannotRemoveIt) {
  // Both buses number their listeners from one: only the owner's table counts.
  EventBus a, b;
  int calls = 0;
  Subscription onA = a.AddListener("OnGameStart", [&] { ++calls; });
  Subscription onB = b.AddListener("OnGameStart", [] {});
  EXPECT_FALSE(b.RemoveListener(onA));
  EXPECT_EQ(b.ListenerCount("OnGameStart"), 1);
  a.Raise("OnGameStart");
  EXPECT_EQ(calls, 1);
}

// A listener may own handles of its own bus (a capture holding a component,
// say): dropping the listener drops them, from inside the bus's own bookkeeping.
struct OwnedCase {
  const char* name;
  std::function<void(std::unique_ptr<EventBus>&, Subscription& outer)> drop;
  bool dropsAll;  // the self-owning listener goes too
};

class ListenerOwningHandles : public ::testing::TestWithParam<OwnedCase> {};

TEST_P(ListenerOwningHandles, IsDroppedCleanly) {
  auto bus = std::make_unique<EventBus>();
  int innerCalls = 0;
  auto inner = std::make_shared<Subscription>(bus->AddListener("OnSkill", [&] { ++innerCalls; }));
  auto self = std::make_shared<Subscription>();
  std::weak_ptr<Subscription> innerAlive = inner, selfAlive = self;
  Subscription outer = bus->AddListener("OnGameStart", [inner, self] {});
  *self = bus->AddListener("OnGameStart", [self] {});  // owns its own handle
  inner.reset();
  self.reset();
  GetParam().drop(bus, outer);
  EXPECT_TRUE(innerAlive.expired());
  if (bus) {
    bus->Raise("OnSkill");
    EXPECT_EQ(innerCalls, 0);
    EXPECT_EQ(bus->ListenerCount("OnSkill"), 0);
  }
  EXPECT_EQ(selfAlive.expired(), GetParam().dropsAll);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListenerOwningHandles,
    ::testing::Values(
        OwnedCase{"OwnerReset", [](std::unique_ptr<EventBus>&, Subscription& s) { s.Reset(); }, false},
        OwnedCase{"ResetDuringARaise",
                  [](std::unique_ptr<EventBus>& bus, Subscription& s) {
                    Subscription during = bus->AddListener("OnGameStart", [&] { s.Reset(); });
                    bus->Raise("OnGameStart");
                  },
                  false},
        OwnedCase{"BusCleared", [](std::unique_ptr<EventBus>& bus, Subscription&) { bus->Clear(); }, true},
        OwnedCase{"BusDestroyed", [](std::unique_ptr<EventBus>& bus, Subscription&) { bus.reset(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Units come and go by the thousand: after any mix of additions and removals,
// inside raises and out, a raise calls exactly the listeners still there, in
// the order they were added.
TEST(Subscription, ManyComingAndGoingKeepTheirOrder) {
  EventBus bus;
  std::vector<int> calls;
  std::vector<Subscription> subs;
  std::vector<int> live;  // the live listeners' numbers in the order added
  std::vector<int> dropDuringRaise;
  // The first listener, which removes listeners after it while a raise is under way.
  Subscription dropper = bus.AddListener<int>("OnX", [&](int) {
    for (int n : dropDuringRaise) subs[static_cast<std::size_t>(n)].Reset();
  });
  uint32_t draw = 7;
  auto next = [&draw](std::size_t below) {
    draw = draw * 1103515245u + 12345u;
    return static_cast<std::size_t>((draw >> 16) % below);
  };
  int made = 0;
  for (int round = 0; round < 60; ++round) {
    for (int i = 0; i < 40; ++i, ++made) {
      subs.push_back(bus.AddListener<int>("OnX", [&calls, n = made](int) { calls.push_back(n); }));
      live.push_back(made);
    }
    // Most go, in a scattered order, as soldiers do.
    for (int i = 0; i < 36; ++i) {
      const int n = live[next(live.size())];
      subs[static_cast<std::size_t>(n)].Reset();
      std::erase(live, n);
    }
    dropDuringRaise.clear();
    if (round % 5 == 2)
      for (std::size_t i = 0; i < live.size(); i += 3) dropDuringRaise.push_back(live[i]);
    calls.clear();
    bus.Raise("OnX", 0);
    for (int n : dropDuringRaise) std::erase(live, n);
    ASSERT_EQ(calls, live) << "round " << round;
    ASSERT_EQ(bus.ListenerCount("OnX"), static_cast<int>(live.size()) + 1);
  }
  dropDuringRaise.clear();
  calls.clear();
  bus.Raise("OnX", 0);
  EXPECT_EQ(calls, live);
}
