/*
 * Gives arena tests a clean start: in-memory services, a clock driven by hand and freshly loaded
 * tables. The constructor puts the clock over the base's services, clears the managers' static
 * state and then loads the tables; the destructor clears that state again so nothing leaks into
 * the next test. Tests steer the managers through the stored score and the clock.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "arena/ArenaManager.h"
#include "arena/ArenaMatchingInfoManager.h"
#include "battle/data/ExpeditionConfig.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/InMemoryServices.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/WallClock.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"
#include "progression/MilitaryManager.h"

namespace siege::arena::testing {

// The run's services in memory (store, encrypted values, seeded random, the
// shipped assets) with a wall clock that moves only when told, and the
// shipped tables.
class ArenaTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  static constexpr int64_t kStart = 1'780'000'000;  // a fixed Unix second

  ArenaTest()
      : InMemoryServices(7, std::filesystem::path(SIEGE_SOURCE_DIR) / "assets"),
        clock_(kStart * 1000),
        scoped_(WithClock()),
        store_(store),
        random_(*engine::Services::Current().random) {
    // Has to precede the load, since Reset also resets ExpeditionConfig and would drop the tables.
    Reset();
    battle::ExpeditionConfig::LoadFromAssets(std::filesystem::path(SIEGE_SOURCE_DIR) / "assets");
  }
  ~ArenaTest() override { Reset(); }

  void SetScore(int score) { store_.SetInt(economy::PlayerAssetsManager::PrefDan, score); }
  void SetNow(int64_t unixSeconds) { clock_.SetUnixSeconds(unixSeconds); }
  int64_t Now() const { return clock_.NowUnixSeconds(); }

 private:
  // Copies the services current at this point, so the base's store and random stay in use and only
  // the clock changes.
  engine::Services WithClock() {
    engine::Services s = engine::Services::Current();
    s.wallClock = &clock_;
    return s;
  }
  static void Reset() {
    battle::ExpeditionConfig::ResetForTests();
    economy::PlayerAssetsManager::ResetForTests();
    progression::HeroManager::ResetForTests();
    progression::MilitaryManager::ResetForTests();
    ArenaMatchingInfoManager::ResetForTests();
    ArenaManager::autoChooseArena = false;
  }

  // Declared before scoped_: members initialise in this order, and WithClock takes this object's
  // address.
  engine::FixedWallClock clock_;
  engine::ScopedServices scoped_;

 protected:
  engine::MemorySettingsStore& store_;
  engine::Random& random_;
};

}  // namespace siege::arena::testing
