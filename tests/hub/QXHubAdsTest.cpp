#include <gtest/gtest.h>

#include <memory>

#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "hub/QXHub.h"
#include "hub/TTAbuAndroidNativeAds.h"
#include "hub/analytics/AnalyticsDataRangers.h"
#include "hub/analytics/TrackingIOAdReport.h"

using namespace siege;

namespace {

class QXHubAdsTest : public ::testing::Test {
 protected:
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

TEST_F(QXHubAdsTest, InitSetsUpAdsOnceAndLaterCallsOnlyRunTheCallback) {
  auto first = std::make_shared<hub::TTAbuAndroidNativeAds>();
  int done = 0;
  hub::QXHub::Init({std::make_shared<hub::AnalyticsDataRangers>()}, first,
                   {std::make_shared<hub::TrackingIOAdReport>()}, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(hub::QXHub::IsAnalyticsEnabled());
  EXPECT_EQ(hub::QXHub::NativeAds(), first.get());
  hub::QXHub::Init({}, std::make_shared<hub::TTAbuAndroidNativeAds>(),
                   {std::make_shared<hub::TrackingIOAdReport>(), std::make_shared<hub::TrackingIOAdReport>()},
                   [&] { ++done; });
  EXPECT_EQ(done, 2);
  EXPECT_EQ(hub::QXHub::NativeAds(), first.get());
  EXPECT_EQ(hub::QXHub::AdReports().size(), 1u);
}

}  // namespace
