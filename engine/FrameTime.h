#pragma once

#include <cstdint>

namespace siege::engine {

// The frame clock. Sampled once per frame: every routine and component of a
// frame sees the same values.
//
// Its real time is the game's one clock for real-time intervals (double taps,
// real-second waits, notices that hide themselves): it never goes back, a
// headless run advances it by exactly the fixed step, and the window feeds it
// from the monotonic performance counter. Dates, daily boundaries and
// countdowns kept across restarts read IWallClock instead.
class FrameTime {
 public:
  // Starts a new frame that took realDelta seconds of real time; a negative or
  // non-finite delta counts as none, so neither clock can go back or be lost.
  void BeginFrame(double realDelta);

  float DeltaTime() const { return delta_; }                  // scaled
  float UnscaledDeltaTime() const { return unscaledDelta_; }  // real
  double Time() const { return time_; }                       // scaled seconds since start
  double UnscaledTime() const { return unscaledTime_; }       // real seconds since start
  int64_t FrameCount() const { return frames_; }

  float TimeScale() const { return scale_; }
  void SetTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }

  void Reset() { *this = FrameTime{}; }

 private:
  float delta_ = 0, unscaledDelta_ = 0, scale_ = 1;
  double time_ = 0, unscaledTime_ = 0;
  int64_t frames_ = 0;
};

}  // namespace siege::engine
