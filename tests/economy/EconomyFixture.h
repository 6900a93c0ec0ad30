#pragma once

#include <memory>
#include <string>

#include "economy/BonusManager.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "hub/QXHub.h"
#include "hub/RecordingAnalytics.h"
#include "tests/progression/ProgressionFixture.h"

namespace siege::economy::testing {

// The progression fixture (hero tables, in-memory store, level) plus a seeded
// random, a recording analytics sink and fresh economy managers.
class EconomyTest : public progression::testing::ProgressionTest {
 protected:
  static constexpr uint64_t kSeed = 20261226;

  EconomyTest() : random(kSeed), scoped_(WithRandom(random)) {
    ResetEconomy();
    hub::QXHub::ResetForTests();
    sink = std::make_shared<hub::RecordingAnalytics>();
    hub::QXHub::Init({sink});
  }
  ~EconomyTest() override {
    hub::QXHub::ResetForTests();
    ResetEconomy();
  }

  static void ResetEconomy() {
    PlayerAssetsManager::ResetForTests();
    BonusManager::ResetForTests();
  }
  static engine::Services WithRandom(engine::Random& r) {
    engine::Services s = engine::Services::Current();
    s.random = &r;
    return s;
  }

  PlayerAssetsManager& Assets() { return PlayerAssetsManager::Instance(); }
  // The items of the only event sent, failing the test when there is not one.
  std::vector<std::string> OnlyEvent(const std::string& key) {
    EXPECT_EQ(sink->events.size(), 1u);
    if (sink->events.size() != 1u) return {};
    EXPECT_EQ(sink->events[0].eventId, key);
    return sink->events[0].info.value_or(std::vector<std::string>{});
  }

  engine::Random random;
  std::shared_ptr<hub::RecordingAnalytics> sink;

 private:
  engine::ScopedServices scoped_;
};

}  // namespace siege::economy::testing
