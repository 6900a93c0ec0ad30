#include "engine/FrameTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace siege::engine {
namespace {

// Real time is what real-time intervals are measured on: a paused game still
// moves it, and no delta can send it back or make it unreadable.
TEST(FrameTime, RealTimeOnlyMovesForwardAndIgnoresTheScale) {
  struct Case {
    const char* name;
    double delta;
    double realAfter;
  };
  const Case cases[] = {
      {"a frame while paused", 0.25, 0.75},
      {"negative", -10, 0.75},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 0.75},
      {"infinite", std::numeric_limits<double>::infinity(), 0.75},
      {"the next frame", 0.125, 0.875},
  };
  FrameTime time;
  time.BeginFrame(0.5);
  time.SetTimeScale(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    time.BeginFrame(c.delta);
    EXPECT_DOUBLE_EQ(time.UnscaledTime(), c.realAfter);
    EXPECT_DOUBLE_EQ(time.Time(), 0.5);
    EXPECT_GE(time.UnscaledDeltaTime(), 0);
  }
}

}  // namespace
}  // namespace siege::engine
