#include "engine/WallClock.h"

#include <chrono>
#include <ctime>

namespace siege::engine {

int64_t IWallClock::NowUnixSeconds() const {
  int64_t ms = NowUnixMillis();
  // Floor, so that 0.9 s past a second is still that second (also before 1970).
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

int64_t SystemWallClock::NowUnixMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemWallClock::LocalOffsetSeconds(int64_t unixSeconds) const {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int32_t>(local.tm_gmtoff);
}

}  // namespace siege::engine
