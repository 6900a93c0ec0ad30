/*
 * Checks the analytics side of QXHub: Init takes a list of adaptors, initialises them and opens
 * core::AnalyticsGate, through which core code can track without knowing the hub. An event is
 * logged and then passed to each adaptor. The first Init decides the adaptors until a reset.
 */
#include "hub/QXHub.h"

#include <gtest/gtest.h>

#include "core/AnalyticsGate.h"
#include "engine/Log.h"
#include "hub/RecordingAnalytics.h"

namespace siege::hub {
namespace {

class QXHubTest : public ::testing::Test {
 protected:
  // The adaptors and the gate are static and would leak from one test into the next, so they are
  // reset before and after.
  void SetUp() override { QXHub::ResetForTests(); }
  void TearDown() override { QXHub::ResetForTests(); }
};

TEST_F(QXHubTest, DisabledUntilInit) {
  EXPECT_FALSE(QXHub::IsAnalyticsEnabled());
  EXPECT_FALSE(core::AnalyticsGate::IsEnabled());
  auto sink = std::make_shared<RecordingAnalytics>();
  bool completed = false;
  QXHub::Init({sink}, [&] { completed = true; });
  EXPECT_TRUE(QXHub::IsAnalyticsEnabled());
  EXPECT_TRUE(core::AnalyticsGate::IsEnabled());
  EXPECT_TRUE(completed);
  EXPECT_EQ(sink->initCount, 1);
}

TEST_F(QXHubTest, TrackLogsAndSendsToEveryAdaptor) {
  auto a = std::make_shared<RecordingAnalytics>();
  auto b = std::make_shared<RecordingAnalytics>();
  QXHub::Init({a, b});
  engine::LogCapture log;
  QXHub::TrackCustomEvents("reward", std::vector<std::string>{"gold:500", "method:ad"});
  // A missing list and an empty list are different inputs and stay apart: the log shows (null) for
  // the first and () for the second.
  QXHub::TrackCustomEvents("open", std::nullopt);
  QXHub::TrackCustomEvents("empty", std::vector<std::string>{});
  EXPECT_TRUE(log.Contains("统计-自定义：reward - (gold:500,method:ad)"));
  EXPECT_TRUE(log.Contains("统计-自定义：open - (null)"));
  EXPECT_TRUE(log.Contains("统计-自定义：empty - ()"));
  for (auto& sink : {a, b}) {
    ASSERT_EQ(sink->events.size(), 3u);
    EXPECT_EQ(sink->events[0].eventId, "reward");
    EXPECT_EQ(sink->events[0].info, (std::vector<std::string>{"gold:500", "method:ad"}));
    // The missing list reaches the adaptor as missing, not turned into an empty one.
    EXPECT_FALSE(sink->events[1].info.has_value());
  }
}

TEST_F(QXHubTest, SecondInitKeepsFirstAdaptorsButStillCompletes) {
  auto first = std::make_shared<RecordingAnalytics>();
  auto second = std::make_shared<RecordingAnalytics>();
  QXHub::Init({first});
  int completions = 0;
  QXHub::Init({second}, [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  // Tracks through the core gate instead of the hub, to show that the gate too still leads to the
  // first adaptor after the second Init.
  core::AnalyticsGate::Track("via_core", std::nullopt);
  EXPECT_EQ(first->events.size(), 1u);
  EXPECT_TRUE(second->events.empty());
  EXPECT_EQ(second->initCount, 0);
}

}  // namespace
}  // namespace siege::hub
