/*
 * Tells whether a dated activity is running by testing the device's local clock against a fixed
 * table of windows, and switches an object on or off by the answer when its component is enabled.
 */
#include "economy/signin/ActivityManager.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/WallClock.h"

namespace siege::economy {

const std::vector<ActivityItem>& ActivityKey::activityItems() {
  // 2021-02-10 00:00:00 to 2021-02-17 00:00:00, local.
  static const std::vector<ActivityItem> items = {
      ActivityItem(ActivityType::新春活动, engine::ParseIsoTime("2021-02-10T00:00:00Z")->unixSeconds,
                   engine::ParseIsoTime("2021-02-17T00:00:00Z")->unixSeconds)};
  return items;
}

int64_t ActivityManager::LocalNow() {
  const engine::IWallClock* clock = engine::Services::Current().wallClock;
  if (!clock) throw std::logic_error("ActivityManager: no wall clock in the services");
  const int64_t now = clock->NowUnixSeconds();
  // The offset turns UTC seconds into the local clock's reading, the form in which the table's Z
  // times are parsed, so with an offset of 28800 the window still turns on local midnight.
  return now + clock->LocalOffsetSeconds(now);
}

bool ActivityManager::IsArriveActivityTime(ActivityType activityType) {
  const int64_t now = LocalNow();
  for (const ActivityItem& item : ActivityKey::activityItems())
    if (item.m_ActivityType == activityType && item.m_StartDateTime < now && now < item.m_EndDateTime)
      return true;
  return false;
}

void 春节活动显示隐藏::OnEnable() {
  if (engine::GameObject* o = 对象.Get())
    o->SetActive(ActivityManager::IsArriveActivityTime(ActivityType::新春活动));
}

}  // namespace siege::economy
