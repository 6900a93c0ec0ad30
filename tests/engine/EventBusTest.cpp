/*
 * Pins down two sets of rules of the event bus. A listener is called only if both the key and the
 * exact payload types match, which a table of raises checks against six listeners on one key. The
 * later tests change the listener list, or raise again, from inside a running raise and check who
 * is still called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventBus.h"

using namespace siege::engine;

namespace {

// A scoped enum never converts to int by itself, so it makes a payload type of its own.
enum class BuildBelong { None = -1, Player = 0, Enemy = 1 };

struct Received {
  std::vector<std::string> calls;
};

// All listeners share the key OnX, so the payload types alone decide who is called. They keep a
// reference to got, which must outlive every raise.
std::vector<Subscription> Subscribe(EventBus& bus, Received& got) {
  std::vector<Subscription> subs;
  subs.push_back(bus.AddListener("OnX", [&] { got.calls.push_back("()"); }));
  subs.push_back(bus.AddListener<bool>("OnX", [&](bool) { got.calls.push_back("(bool)"); }));
  subs.push_back(bus.AddListener<int>("OnX", [&](int) { got.calls.push_back("(int)"); }));
  subs.push_back(bus.AddListener<int, BuildBelong>(
      "OnX", [&](int, BuildBelong) { got.calls.push_back("(int,BuildBelong)"); }));
  subs.push_back(
      bus.AddListener("OnX", [&](const std::string&) { got.calls.push_back("(string)"); }));  // deduced
  subs.push_back(bus.AddListener<int, float, BuildBelong>(
      "OnX", [&](int, float, BuildBelong) { got.calls.push_back("(int,float,Belong)"); }));
  return subs;
}

struct RaiseCase {
  const char* name;
  std::function<void(EventBus&)> raise;
  // An empty list means the raise must reach nobody.
  std::vector<std::string> expected;
};

class ExactTypes : public ::testing::TestWithParam<RaiseCase> {};

TEST_P(ExactTypes, OnlyTheMatchingPayloadIsCalled) {
  EventBus bus;
  Received got;
  auto subs = Subscribe(bus, got);
  GetParam().raise(bus);
  EXPECT_EQ(got.calls, GetParam().expected);
}

// The near misses matter most: 7L and a float 7 would both convert to int in an ordinary call, yet
// here they must reach no listener. The last lambda names the cases, and GoogleTest allows no
// spaces in such names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExactTypes,
    ::testing::Values(
        RaiseCase{"NoPayload", [](EventBus& b) { b.Raise("OnX"); }, {"()"}},
        RaiseCase{"Bool", [](EventBus& b) { b.Raise("OnX", true); }, {"(bool)"}},
        RaiseCase{"Int", [](EventBus& b) { b.Raise("OnX", 7); }, {"(int)"}},
        RaiseCase{"FloatIsNotInt", [](EventBus& b) { b.Raise<float>("OnX", 7); }, {}},
        RaiseCase{"LongIsNotInt", [](EventBus& b) { b.Raise("OnX", 7L); }, {}},
        RaiseCase{
            "IntAndSide", [](EventBus& b) { b.Raise("OnX", 3, BuildBelong::Enemy); }, {"(int,BuildBelong)"}},
        RaiseCase{"SideAndIntSwapped", [](EventBus& b) { b.Raise("OnX", BuildBelong::Enemy, 3); }, {}},
        RaiseCase{"LiteralReachesString", [](EventBus& b) { b.Raise("OnX", "-12"); }, {"(string)"}},
        RaiseCase{"ThreeArgs",
                  [](EventBus& b) { b.Raise("OnX", 1, 0.5f, BuildBelong::Player); },
                  {"(int,float,Belong)"}},
        RaiseCase{"OtherKey", [](EventBus& b) { b.Raise("OnY", 7); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(EventBus, PayloadArrivesIntact) {
  EventBus bus;
  int gotNo = 0;
  BuildBelong gotSide = BuildBelong::None;
  Subscription sub = bus.AddListener("AIGetAttackEvent", [&](int no, BuildBelong side) {
    gotNo = no;
    gotSide = side;
  });
  bus.Raise("AIGetAttackEvent", 4, BuildBelong::Enemy);
  EXPECT_EQ(gotNo, 4);
  EXPECT_EQ(gotSide, BuildBelong::Enemy);
}

TEST(EventBus, ListenerAddedDuringARaiseWaitsForTheNextOne) {
  EventBus bus;
  int late = 0, early = 0;
  Subscription lateSub;
  Subscription earlySub = bus.AddListener("OnGameStart", [&] {
    ++early;
    // Adds the second listener on the first raise only. Two raises therefore give early 2 and late
    // 1.
    if (early == 1) lateSub = bus.AddListener("OnGameStart", [&] { ++late; });
  });
  bus.Raise("OnGameStart");
  EXPECT_EQ(late, 0);
  bus.Raise("OnGameStart");
  EXPECT_EQ(late, 1);
  EXPECT_EQ(early, 2);
}

TEST(EventBus, ListenerRemovedDuringARaiseIsNotCalledAfter) {
  EventBus bus;
  std::vector<std::string> calls;
  Subscription second;
  // The lambda refers to first and second, which are both filled in before the raise. The first
  // raise calls first and third, because second is removed before its turn; the second raise calls
  // only third.
  Subscription first = bus.AddListener<bool>("OnCompletedGame", [&](bool) {
    calls.push_back("first");
    bus.RemoveListener(first);   // itself
    bus.RemoveListener(second);  // one not yet called
  });
  second = bus.AddListener<bool>("OnCompletedGame", [&](bool) { calls.push_back("second"); });
  Subscription third = bus.AddListener<bool>("OnCompletedGame", [&](bool) { calls.push_back("third"); });
  bus.Raise("OnCompletedGame", true);
  bus.Raise("OnCompletedGame", true);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
  EXPECT_FALSE(bus.RemoveListener(first));  // already gone
  EXPECT_EQ(bus.ListenerCount("OnCompletedGame"), 1);
}

TEST(EventBus, NestedRaiseOfTheSameKey) {
  EventBus bus;
  int depth = 0, calls = 0;
  Subscription sub = bus.AddListener<int>("OnHurtEnemyBuild", [&](int n) {
    ++calls;
    // Raising 5 leads to nested raises of 4 and 3. The third call brings depth to 3 and stops, so
    // calls ends at 3.
    if (n > 0 && ++depth < 3) bus.Raise("OnHurtEnemyBuild", n - 1);
  });
  bus.Raise("OnHurtEnemyBuild", 5);
  EXPECT_EQ(calls, 3);
}
