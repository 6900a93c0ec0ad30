/*
 * Checks that a LogCapture stores messages logged during its life, and that a new one works after
 * the first has gone.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"

using namespace siege::engine;

TEST(Log, CaptureSeesEveryLevelWhileAlive) {
  {
    LogCapture capture;
    Log::Debug("d");
    Log::Warning("没有key: id");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "没有key: id"));
    EXPECT_TRUE(capture.Contains(LogLevel::Debug, "d"));
    EXPECT_EQ(capture.Records().size(), 2u);
  }
  LogCapture later;
  Log::Info("x");
  EXPECT_EQ(later.Count("x"), 1);
}
