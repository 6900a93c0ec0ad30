#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace siege::core {

// Wall-clock time of the device in Unix seconds, the UTC+8 daily boundaries and
// the countdown texts.
class TimeManger {
 public:
  static constexpr int64_t DayOffsetSeconds = 28800;  // UTC+8
  static constexpr int64_t DaySeconds = 86400;

  static int64_t GetTimeStamp();
  // The time point's seconds since the epoch, fraction cut off.
  static int64_t GetTimeStamp(std::chrono::system_clock::time_point time);
  static int64_t GetLiftTimes(int seconds);
  static int64_t OnAtGameTime();

  // Start of the current UTC+8 day (its 00:00), from the UTC clock alone.
  static int64_t OnGetActionTime();
  static int64_t OnGetEngitTime();
  static int64_t OnGetSixteenTime();
  // The next daily boundary: 00:00 of the next UTC+8 day.
  static int64_t OnGetTwoentyFourTime();

  static std::string OnDaoJiShi(int seconds);
  static std::string parseTimeSeconds(int t, int type);
  static std::string TimeToWords(int seconds);
};

}  // namespace siege::core
