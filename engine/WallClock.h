#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace siege::engine {

// The device's wall clock and time zone. Injected so tests can run at any
// date in any zone. For dates and for countdowns kept across restarts only:
// the user can set it back or forward at any moment, so intervals within a
// run use the frame clock's real time (FrameTime).
class IWallClock {
 public:
  virtual ~IWallClock() = default;
  virtual int64_t NowUnixMillis() const = 0;
  // Offset of local time from UTC, in seconds, at the given UTC instant.
  virtual int32_t LocalOffsetSeconds(int64_t unixSeconds) const = 0;

  int64_t NowUnixSeconds() const;
};

// Reads the system clock and the process time zone.
class SystemWallClock : public IWallClock {
 public:
  int64_t NowUnixMillis() const override;
  int32_t LocalOffsetSeconds(int64_t unixSeconds) const override;
};

// A clock that stands still until told otherwise.
class FixedWallClock : public IWallClock {
 public:
  explicit FixedWallClock(int64_t unixMillis = 0, int32_t offsetSeconds = 0)
      : millis_(unixMillis), offset_(offsetSeconds) {}
  int64_t NowUnixMillis() const override { return millis_; }
  int32_t LocalOffsetSeconds(int64_t) const override { return offset_; }

  void SetUnixMillis(int64_t millis) { millis_ = millis; }
  void SetUnixSeconds(int64_t seconds) { millis_ = seconds * 1000; }
  void AdvanceMillis(int64_t millis) { millis_ += millis; }
  void SetOffsetSeconds(int32_t offset) { offset_ = offset; }

 private:
  int64_t millis_;
  int32_t offset_;
};

}  // namespace siege::engine

namespace siege::engine {

// The device clock of one run: a base clock moved by an offset that grows
// when the clock jumps (the phone slept, or the player set the time), in a
// time zone of its own when one is given.
class MovedWallClock : public IWallClock {
 public:
  explicit MovedWallClock(const IWallClock& base, int64_t offsetMillis = 0,
                          std::optional<int32_t> zoneSeconds = std::nullopt)
      : base_(base), offset_(offsetMillis), zone_(zoneSeconds) {}
  int64_t NowUnixMillis() const override { return base_.NowUnixMillis() + offset_; }
  int32_t LocalOffsetSeconds(int64_t unixSeconds) const override {
    return zone_ ? *zone_ : base_.LocalOffsetSeconds(unixSeconds);
  }
  void JumpSeconds(int64_t seconds) { offset_ += seconds * 1000; }

 private:
  const IWallClock& base_;
  int64_t offset_;
  std::optional<int32_t> zone_;
};

// A moment written as ISO 8601 with its offset from UTC.
struct IsoTime {
  int64_t unixSeconds = 0;
  int32_t offsetSeconds = 0;
};

// "YYYY-MM-DDTHH:MM[:SS]" followed by "Z", "±HH:MM" or "±HHMM"; nullopt for
// anything else, an impossible date or time included.
std::optional<IsoTime> ParseIsoTime(std::string_view text);

}  // namespace siege::engine
