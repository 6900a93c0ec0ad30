#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::economy {

enum class ActivityType { 新春活动 = 0 };

// A dated window on the device's local calendar and clock (no time zone).
struct ActivityItem {
  ActivityType m_ActivityType = ActivityType::新春活动;
  int64_t m_StartDateTime = 0, m_EndDateTime = 0;  // local clock as seconds since 1970-01-01 00:00

  ActivityItem(ActivityType type, int64_t start, int64_t end)
      : m_ActivityType(type), m_StartDateTime(start), m_EndDateTime(end) {}
  static ActivityItem FromDays(ActivityType type, int64_t start, int days) {
    return {type, start, start + int64_t(days) * 86400};
  }
};

struct ActivityKey {
  static const std::vector<ActivityItem>& activityItems();
};

struct ActivityManager {
  // Strictly after the start and strictly before the end, on the local clock.
  static bool IsArriveActivityTime(ActivityType activityType);
  // The device's local date and time as seconds since 1970-01-01 00:00 local.
  static int64_t LocalNow();
};

// Shows its object exactly while the new-year window is open, checked each time it is enabled.
class 春节活动显示隐藏 : public engine::Component {
 public:
  engine::ObjectRef 对象;
  void OnEnable() override;
};

}  // namespace siege::economy
