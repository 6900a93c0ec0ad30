/*
 * Gives analytics tests an in-memory store and a fixed clock, installed as the current services
 * while the fixture lives, plus a capture of the written event lines.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/WallClock.h"
#include "hub/QXHub.h"
#include "hub/analytics/AnalyticsEventFile.h"

namespace siege::hub::testing {

// A store, a clock standing at 2026-12-26 20:42:51.250 UTC+8 and a hub with
// nothing started.
class AnalyticsFixture : public ::testing::Test {
 protected:
  static constexpr int64_t kNowMillis = 1798288971250;  // 2026-12-26 12:42:51.250 UTC
  static constexpr int32_t kOffset = 8 * 3600;

  AnalyticsFixture() : clock(kNowMillis, kOffset) {
    engine::Services s;
    s.store = &store;
    s.wallClock = &clock;
    scope = std::make_unique<engine::ScopedServices>(s);
    QXHub::ResetAdsForTests();
  }
  // The body runs before the members go, so the hub is reset while its services still exist.
  ~AnalyticsFixture() override { QXHub::ResetAdsForTests(); }

  // Declared before scope, so store and clock outlive it.
  engine::MemorySettingsStore store;
  engine::FixedWallClock clock;
  std::unique_ptr<engine::ScopedServices> scope;
  AnalyticsLinesCapture lines;
};

}  // namespace siege::hub::testing
