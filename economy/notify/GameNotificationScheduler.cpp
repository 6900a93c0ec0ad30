/*
 * Computes which notification goes into which slot of the coming week, from the given inputs and
 * random source alone. Plan fills the slots in three passes of falling priority, and a slot taken
 * by an earlier pass is closed to the later ones. Times are local clock readings counted in
 * seconds, which FormatLocal turns into a date for the log.
 */
#include "economy/notify/GameNotificationScheduler.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/Log.h"
#include "engine/Random.h"

namespace siege::economy {

namespace {

// Rounds down where / rounds towards zero: -1 by 86400 gives -1, not 0, so times before 1970 fall
// on the right day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// With now 100000 and an offset of 28800, local time is 128800, whose day began at 86400; one day
// on at 12:15 is 86400 + 86400 + 43200 + 900 = 216900.
int64_t GameNotificationScheduler::GetDateTime(const Inputs& in, int dayAfter, int hour, int minute) {
  const int64_t local = in.now + in.zoneOffset;
  return FloorDiv(local, 86400) * 86400 + int64_t(dayAfter) * 86400 + hour * 3600 + minute * 60;
}

std::vector<GameNotificationScheduler::Planned> GameNotificationScheduler::Plan(const Inputs& in,
                                                                                engine::Random& random) {
  std::vector<Planned> plan;
  std::vector<int64_t> taken;
  auto free = [&](int64_t slot) { return std::find(taken.begin(), taken.end(), slot) == taken.end(); };
  auto add = [&](int64_t slot, const char* content) {
    plan.push_back({slot, content});
    taken.push_back(slot);
  };
  // Runs first so these nine slots belong to the daily text whatever the timers say.
  for (int day = 1; day <= 3; ++day)
    for (int hour : PushTime) add(GetDateTime(in, day, hour, PushMinute), NextDailyContent);

  const int64_t localNow = in.now + in.zoneOffset;
  for (int day = 0; day <= 6; ++day) {
    for (int hour : PushTime) {
      const int64_t slot = GetDateTime(in, day, hour, PushMinute);
      // Not a single reminder: the box text takes each free slot from the moment the box is ready,
      // and comes before the offline text in the same slot.
      if (in.boxCooldownLeft >= 1 && free(slot) && slot >= localNow + in.boxCooldownLeft)
        add(slot, BoxContent);
      // Two hours' grace after the income is full: at 10:00 with 14400 s gathered it is full at
      // 14:00, so 18:15 is the first slot that can qualify.
      if (OfflineTimeMax - in.offlineTime >= 1 && free(slot) &&
          slot >= localNow + (OfflineTimeMax - in.offlineTime) + 7200)
        add(slot, OfflineContent);
    }
  }
  for (int day = 0; day <= 6; ++day) {
    // Ordered by a key drawn per text, equal keys in their order.
    std::vector<std::pair<int, const char*>> keyed;
    for (const char* text : RandomContents) keyed.emplace_back(random.Range(0, 100), text);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each slot of a day uses up one text, so RandomContents must have at least as many entries as
    // PushTime.
    size_t next = 0;
    for (int hour : PushTime) {
      const int64_t slot = GetDateTime(in, day, hour, PushMinute);
      if (free(slot)) plan.push_back({slot, keyed[next++].second});
    }
  }
  return plan;
}

std::string GameNotificationScheduler::FormatLocal(int64_t t) {
  int64_t days = FloorDiv(t, 86400);
  const int64_t secs = t - days * 86400;
  // Civil date from days since 1970-01-01.
  days += 719468;
  // The shift makes years start on 1 March, which puts the leap day last. For t = 0, days is
  // 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, giving 1 January.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the year that began the March before, hence the 1: 369 + 1600 +
  // 1 = 1970.
  const long long y = yoe + era * 400 + (m <= 2);
  char out[40];
  std::snprintf(out, sizeof out, "%04lld-%02d-%02d %02d:%02d:%02d", y, m, d, int(secs / 3600),
                int(secs % 3600 / 60), int(secs % 60));
  return out;
}

void NotificationManager::ScheduleNotification(const std::string& title, const std::string& content,
                                               int64_t localTime) {
  engine::Log::Info("添加通知：" + title + ", " + content + " @ " +
                    GameNotificationScheduler::FormatLocal(localTime));
}

}  // namespace siege::economy
