/*
 * Checks that Messenger delivers by event name and payload type together, while HasListener looks
 * at the name alone. AddListener returns the Subscription that RemoveListener needs to take that
 * one listener off. A broadcast that no listener matches does nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Messenger.h"

using namespace siege::engine;

TEST(Messenger, HasListenerFollowsAddAndRemove) {
  Messenger m;
  EXPECT_FALSE(m.HasListener("ads_number_evt"));
  Subscription a = m.AddListener("ads_number_evt", [] {});
  Subscription b = m.AddListener<int>("ads_number_evt", [](int) {});
  EXPECT_TRUE(m.HasListener("ads_number_evt"));
  EXPECT_FALSE(m.HasListener("ads_number_allInfo_evt"));
  m.RemoveListener(a);
  EXPECT_TRUE(m.HasListener("ads_number_evt"));  // any payload type counts
  m.RemoveListener(b);
  EXPECT_FALSE(m.HasListener("ads_number_evt"));
}

TEST(Messenger, BroadcastReachesMatchingListenersOnly) {
  Messenger m;
  std::vector<std::string> calls;
  Subscription plain = m.AddListener("HeroManagerEventHeroUpdated", [&] { calls.push_back("plain"); });
  Subscription withId = m.AddListener("HeroManagerEventHeroUpdated",
                                      [&](int id) { calls.push_back("id " + std::to_string(id)); });
  m.Broadcast("HeroManagerEventHeroUpdated");
  m.Broadcast("HeroManagerEventHeroUpdated", 1007);
  m.Broadcast("HeroManagerEventHeroUpdated", std::string("x"));  // no such listener: passes
  EXPECT_EQ(calls, (std::vector<std::string>{"plain", "id 1007"}));
}

TEST(Messenger, RemovingInsideABroadcastIsSafe) {
  Messenger m;
  int calls = 0;
  Subscription self;
  // The callback captures self by reference because the Subscription exists only once AddListener
  // has returned. It then removes the listener whose call is still running, so the second
  // broadcast finds none and calls stays at 1.
  self = m.AddListener("guide_refresh", [&] {
    ++calls;
    m.RemoveListener(self);
    EXPECT_FALSE(m.HasListener("guide_refresh"));
  });
  m.Broadcast("guide_refresh");
  m.Broadcast("guide_refresh");
  EXPECT_EQ(calls, 1);
}
