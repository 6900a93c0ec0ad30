/*
 * Checks that the attribution report goes out once per settings store. ReportSensor stores a flag,
 * puts the device id into the common properties of the analytics adaptor and sends one event; a
 * later call finds the flag and sends nothing. The hub must be initialised with the adaptor first,
 * since the report reaches it through the hub.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/FrameTime.h"
#include "engine/RoutineHost.h"
#include "engine/RoutineScheduler.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "hub/AnalyticsDataRangers.h"
#include "hub/AnalyticsSensors.h"
#include "hub/QXHub.h"
#include "hub/TrackingIOAdReport.h"

using namespace siege;

namespace {

class QXHubAdsTest : public ::testing::Test {
 protected:
  // Only a store is supplied, as these tests need no world. The store is declared before the scope
  // and so outlives it, and the reset in the destructor body runs while both still exist.
  QXHubAdsTest() {
    engine::Services s;
    s.store = &store;
    scope = std::make_unique<engine::ScopedServices>(s);
    hub::QXHub::ResetAdsForTests();
  }
  ~QXHubAdsTest() override { hub::QXHub::ResetAdsForTests(); }

  engine::MemorySettingsStore store;
  std::unique_ptr<engine::ScopedServices> scope;
};

TEST_F(QXHubAdsTest, AttributionReportSetsTheFlagFirstAndSendsNoQueryOnDesktop) {
  auto sensors = std::make_shared<hub::AnalyticsSensors>();
  // Both maps start empty, so the reyun_id found later must come from the report.
  EXPECT_TRUE(sensors->commonProperties.empty());
  EXPECT_TRUE(sensors->userProperties.empty());
  hub::QXHub::Init({sensors}, nullptr, {});
  engine::FrameTime time;
  engine::RoutineScheduler scheduler{time};
  engine::RoutineHost host{scheduler};
  hub::TrackingIOAdReport::ReportSensor(host);
  EXPECT_EQ(store.GetInt("TrackingIOAdReport.Reported", 0), 1);
  EXPECT_EQ(sensors->commonProperties.at("reyun_id"), hub::TrackingIOAdReport::DeviceId());
  EXPECT_FALSE(hub::TrackingIOAdReport::SendsAttributionQuery());
  // With no query to send on desktop, no routine is left running on the host.
  EXPECT_EQ(host.RunningRoutineCount(), 0);
  ASSERT_EQ(sensors->events.size(), 1u);
  hub::TrackingIOAdReport::ReportSensor(host);
  EXPECT_EQ(sensors->events.size(), 1u);
}

}  // namespace
