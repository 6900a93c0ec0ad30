/*
 * Checks how QXHubAnalytics passes launches, properties and events to several adaptors at once.
 * Recording adaptors keep what reached them, and a variant that refuses to start or throws shows
 * that a failure stays with the adaptor that caused it. Each test calls Init first, since that
 * decides which adaptors take part. The log is checked as well, because events are logged even
 * when analytics is off.
 */
#include "hub/analytics/QXHubAnalytics.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Application.h"
#include "engine/Log.h"
#include "hub/RecordingAnalytics.h"
#include "hub/analytics/AnalyticsFixture.h"

namespace siege::hub {
namespace {

using testing::AnalyticsFixture;
using Properties = std::vector<RecordingAnalytics::Property>;

// Records like RecordingAnalytics but claims a vendor and may refuse to start
// or throw on every call.
class VendorAnalytics : public RecordingAnalytics {
 public:
  VendorAnalytics(AnalyticsVendor vendor, bool needsEntry, bool throws = false)
      : vendor_(vendor), needsEntry_(needsEntry), throws_(throws) {}
  AnalyticsVendor Vendor() const override { return vendor_; }
  // Throws before the base class records anything, which is how a real adaptor behaves when its
  // vendor has no entry.
  void Init(const AnalyticsConfig::ConfigItem* config) override {
    if (needsEntry_ && !config) throw std::invalid_argument("no entry");
    if (config) appId = config->appId;
    RecordingAnalytics::Init(config);
  }
  // The throw comes first, so a broken adaptor records nothing; the tests tell from its neighbours
  // and the log that it was called.
  void CustomEvent(const std::string& id, const Info& info) override {
    if (throws_) throw std::runtime_error("vendor down");
    RecordingAnalytics::CustomEvent(id, info);
  }
  void UpdateCommonProperty(const std::string& k, const std::string& v) override {
    if (throws_) throw std::runtime_error("vendor down");
    RecordingAnalytics::UpdateCommonProperty(k, v);
  }
  void UpdateUserProperty(const std::string& k, const std::string& v) override {
    // A handler for std::exception does not catch an int, so the caller passes only with a
    // catch-all.
    if (throws_) throw 42;  // not even an exception type
    RecordingAnalytics::UpdateUserProperty(k, v);
  }
  // Shows which of several entries the adaptor was given; stays empty when there was none.
  std::string appId;

 private:
  AnalyticsVendor vendor_;
  bool needsEntry_;
  bool throws_;
};

using QXHubAnalyticsTest = AnalyticsFixture;

TEST_F(QXHubAnalyticsTest, FirstAndSecondLaunch) {
  auto sink = std::make_shared<RecordingAnalytics>();
  QXHubAnalytics::Init({sink}, &QXHubAnalytics::DesktopConfig());
  QXHubAnalytics::OnAppStarted();
  const std::string first = "2026-12-26 20:42:51";
  EXPECT_EQ(QXHubAnalytics::GetAppLaunchCount(), 1);
  EXPECT_EQ(sink->commonProperties, (Properties{{"AppName", QXHubAnalytics::kProductName},
                                                {"package_name", QXHubAnalytics::kPackageName},
                                                {"game_version", engine::Application::Version()}}));
  // On a first launch the registration and the current entry share one time, and there is no
  // earlier entry to report, so last_enter is sent empty.
  EXPECT_EQ(sink->userProperties,
            (Properties{{"register_time", first}, {"recent_enter", first}, {"last_enter", ""}}));
  ASSERT_EQ(sink->events.size(), 1u);
  EXPECT_EQ(sink->events[0].eventId, "app_enter");
  // The info is present but empty, which is not the same as std::nullopt.
  EXPECT_EQ(sink->events[0].info, std::vector<std::string>{});

  // The next launch, a day later, in a new process.
  QXHubAnalytics::ResetForTests();
  // 86400 seconds are one day, so the time of day stays 20:42:51 and only the date moves on.
  clock.AdvanceMillis(86400 * 1000);
  sink = std::make_shared<RecordingAnalytics>();
  QXHubAnalytics::Init({sink}, &QXHubAnalytics::DesktopConfig());
  QXHubAnalytics::OnAppStarted();
  EXPECT_EQ(QXHubAnalytics::GetAppLaunchCount(), 2);
  EXPECT_EQ(
      sink->userProperties,
      (Properties{{"register_time", first}, {"recent_enter", "2026-12-27 20:42:51"}, {"last_enter", first}}));
  // LastEnter gives the time of the current launch, not the value sent as last_enter, which is the
  // launch before.
  EXPECT_EQ(QXHubAnalytics::LastEnter(), "2026-12-27 20:42:51");
}

// Entries are matched by vendor and the first match wins. DataRangers has no entry, so its adaptor
// gets null, throws, and is dropped without keeping Sensors from starting.
TEST_F(QXHubAnalyticsTest, EachAdaptorGetsItsVendorsEntryAndOneThatCannotStartIsLeftOut) {
  AnalyticsConfig config;
  config.entries = {{AnalyticsVendor::Sensors, "first sensors"},
                    {AnalyticsVendor::Sensors, "second sensors"}};
  auto noEntry = std::make_shared<VendorAnalytics>(AnalyticsVendor::DataRangers, true);
  auto sensors = std::make_shared<VendorAnalytics>(AnalyticsVendor::Sensors, true);
  engine::LogCapture log;
  QXHubAnalytics::Init({noEntry, sensors}, &config);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "analytics DataRangers is off: no entry"));
  EXPECT_EQ(sensors->appId, "first sensors");
  // The left-out adaptor would record an event if it got one, so its empty list proves that it is
  // skipped rather than refusing.
  QXHubAnalytics::TrackCustomEvent("e", std::nullopt);
  EXPECT_TRUE(noEntry->events.empty());
  EXPECT_EQ(sensors->events.size(), 1u);
}

// With a null config no adaptor is initialised, yet TrackCustomEvent can still be called and
// writes its log line.
TEST_F(QXHubAnalyticsTest, WithoutAConfigAnalyticsStaysOffButTheEventIsStillLogged) {
  engine::LogCapture log;
  auto sink = std::make_shared<RecordingAnalytics>();
  QXHubAnalytics::Init({sink}, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "analytics is null!"));
  EXPECT_FALSE(QXHubAnalytics::IsEnabled());
  QXHubAnalytics::TrackCustomEvent("lonely", std::vector<std::string>{"a:1"});
  EXPECT_TRUE(log.Contains("统计-自定义：lonely - (a:1)"));
  EXPECT_EQ(sink->initCount, 0);
}

TEST_F(QXHubAnalyticsTest, AThrowingAdaptorIsLoggedAndTheOthersStillGetEverything) {
  auto before = std::make_shared<RecordingAnalytics>();
  // Placed between two working adaptors, so both the one served before the failure and the one
  // served after it are checked.
  auto broken = std::make_shared<VendorAnalytics>(AnalyticsVendor::DataRangers, false, true);
  auto after = std::make_shared<RecordingAnalytics>();
  QXHubAnalytics::Init({before, broken, after}, &QXHubAnalytics::DesktopConfig());
  engine::LogCapture log;
  QXHubAnalytics::TrackCustomEvent("ad_show", std::vector<std::string>{"ad_type:Reward"});
  QXHubAnalytics::UpdateCommonProperty("level", "3");
  QXHubAnalytics::UpdateUserProperty("gold_left", "10");
  for (auto& sink : {before, after}) {
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].eventId, "ad_show");
    EXPECT_EQ(sink->commonProperties, (Properties{{"level", "3"}}));
    EXPECT_EQ(sink->userProperties, (Properties{{"gold_left", "10"}}));
  }
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "analytics DataRangers failed on event ad_show: vendor down"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "failed on common property level: vendor down"));
  // The int carries no message, so unlike the two lines above nothing is expected after the
  // property name.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "failed on user property gold_left"));
}

// Hiding applies to the log text alone: the adaptor gets the full item, while the log keeps the
// name and replaces the value. The last check looks for the bare id, so it would also catch a leak
// in some other log line.
TEST_F(QXHubAnalyticsTest, TheDeviceIdIsSentButNeverLogged) {
  auto sink = std::make_shared<RecordingAnalytics>();
  QXHubAnalytics::Init({sink}, &QXHubAnalytics::DesktopConfig());
  engine::LogCapture log;
  QXHubAnalytics::TrackCustomEvent("reyun_activation", std::vector<std::string>{"reyun_id:A1B2-C3"});
  EXPECT_EQ(*sink->events.at(0).info, std::vector<std::string>{"reyun_id:A1B2-C3"});
  EXPECT_TRUE(log.Contains("统计-自定义：reyun_activation - (reyun_id:<hidden>)"));
  EXPECT_FALSE(log.Contains("A1B2-C3"));
}

}  // namespace
}  // namespace siege::hub
