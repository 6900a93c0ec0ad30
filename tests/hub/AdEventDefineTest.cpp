/*
 * Pins down how AdEvent keeps and calls its listeners: in order of subscription, once per entry,
 * with removal from the back, and with Subscribe and Unsubscribe open to several threads. The
 * payload test alone goes through the shared AdEventDefine bus and takes its listener off again;
 * the others use local events.
 */
#include "hub/ads/AdEventDefine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace siege::hub {
namespace {

using Event = AdEvent<std::string, std::string>;

TEST(AdEventDefineTest, UnsubscribeRemovesTheLastEqualEntryAndTwiceAddedIsCalledTwice) {
  struct Case {
    const char* name;
    std::vector<char> subscribe;    // listeners by letter, in order
    std::vector<char> unsubscribe;  // then removed, in order
    std::string calls;              // who is called on a raise, in order
    std::vector<bool> removed;      // what each Unsubscribe answered
  };
  // With a, b, a subscribed, removing a drops the last entry and a raise gives "ab"; dropping the
  // first would give "ba". A second removal of a single entry answers false and changes nothing.
  const Case cases[] = {
      {"twice added, called twice", {'a', 'a'}, {}, "aa", {}},
      {"twice added, removed once", {'a', 'a'}, {'a'}, "a", {true}},
      {"the last equal entry goes", {'a', 'b', 'a'}, {'a'}, "ab", {true}},
      {"removed twice of one", {'a', 'b'}, {'a', 'a'}, "b", {true, false}},
      {"never added", {'b'}, {'a'}, "b", {false}},
  };
  for (const Case& c : cases) {
    Event event;
    std::string calls;
    // Make gives a handle without subscribing it, so the same listener can be added twice and
    // found again on removal.
    auto a = Event::Make([&](const std::string&, const std::string&) { calls += 'a'; });
    auto b = Event::Make([&](const std::string&, const std::string&) { calls += 'b'; });
    for (char l : c.subscribe) event.Subscribe(l == 'a' ? a : b);
    std::vector<bool> removed;
    for (char l : c.unsubscribe) removed.push_back(event.Unsubscribe(l == 'a' ? a : b));
    event.Raise("id", "pos");
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(removed, c.removed) << c.name;
  }
}

TEST(AdEventDefineTest, AThrowingListenerStopsTheRestAndReachesTheRaiser) {
  Event event;
  std::string calls;
  event.Subscribe([&](const std::string&, const std::string&) { calls += '1'; });
  event.Subscribe([&](const std::string&, const std::string&) { throw std::runtime_error("bad"); });
  event.Subscribe([&](const std::string&, const std::string&) { calls += '3'; });
  EXPECT_THROW(event.Raise("id", "pos"), std::runtime_error);
  // The exception leaves Raise at once: the first listener has run and the third is not reached.
  EXPECT_EQ(calls, "1");
  Event empty;
  EXPECT_NO_THROW(empty.Raise("id", "pos"));
}

TEST(AdEventDefineTest, ListenersArePassedThePayloadInOrder) {
  std::vector<std::string> got;
  auto l = AdEventDefine::OnRewardedVideoFailedToPlayEvent.Subscribe(
      [&](const std::string& id, const std::string& error, const std::string& pos) {
        got = {id, error, pos};
      });
  AdEventDefine::RaiseRewardedVideoFailedToPlayEvent("R0", "no fill", "card");
  // The event outlives this test and the listener writes to the local `got`, so it must be removed
  // here.
  AdEventDefine::OnRewardedVideoFailedToPlayEvent.Unsubscribe(l);
  EXPECT_EQ(got, (std::vector<std::string>{"R0", "no fill", "card"}));
}

// Subscribing and unsubscribing from several threads at once loses nothing.
TEST(AdEventDefineTest, SubscribingFromManyThreadsAtOnceKeepsEveryListener) {
  Event event;
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        auto keep = Event::Make([](const std::string&, const std::string&) {});
        // Each turn adds two listeners and removes one, so additions and removals interleave
        // across threads. 4 threads * 200 turns leave 800 entries.
        auto drop = event.Subscribe([](const std::string&, const std::string&) {});
        event.Subscribe(keep);
        event.Unsubscribe(drop);
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(event.Count(), kThreads * kEach);
}

}  // namespace
}  // namespace siege::hub
