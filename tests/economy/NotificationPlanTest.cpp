/*
 * Checks the week of notifications that the scheduler plans from a snapshot of the time, the zone
 * and two pending timers. Plan takes its inputs and random as arguments, so each case is a plain
 * function of the two and needs no fixture. ByDayAndHour turns the list into a map by day and
 * hour, on which the tests compare what won each slot.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "economy/notify/GameNotificationScheduler.h"
#include "engine/Random.h"
#include "engine/WallClock.h"

namespace siege::economy {
namespace {

using Scheduler = GameNotificationScheduler;

// 2026-12-26 10:00 local in UTC+8.
Scheduler::Inputs At10(int64_t boxLeft, int64_t offline) {
  Scheduler::Inputs in;
  in.now = engine::ParseIsoTime("2026-12-26T10:00:00+08:00")->unixSeconds;
  in.zoneOffset = 28800;
  // Both values are in seconds. A box value of 0 plans no box note, and an offline value of 28800,
  // the full eight hours, plans no offline note.
  in.boxCooldownLeft = boxLeft;
  in.offlineTime = offline;
  return in;
}

// Slot (day after today, hour) → what is planned there.
std::map<std::pair<int, int>, std::string> ByDayAndHour(const Scheduler::Inputs& in, uint64_t seed) {
  engine::Random random(seed);
  std::map<std::pair<int, int>, std::string> slots;
  const int64_t today = Scheduler::GetDateTime(in, 0, 0, 0);
  for (const auto& n : Scheduler::Plan(in, random)) {
    // Both times are local seconds, so plain division gives the slot. Day 1 at 12:15 is 130500
    // seconds after midnight: 130500 / 86400 = 1, the remaining 44100 / 3600 = 12, and 900 seconds
    // are left over, which is minute 15.
    const int64_t since = n.localTime - today;
    EXPECT_EQ(since % 3600, 15 * 60) << "every slot is at minute 15";
    const auto key = std::make_pair(static_cast<int>(since / 86400), static_cast<int>(since % 86400 / 3600));
    EXPECT_TRUE(slots.emplace(key, n.content).second) << "one notification a slot";
  }
  return slots;
}

bool IsFlavour(const std::string& text) {
  for (const char* f : Scheduler::RandomContents)
    if (text == f) return true;
  return false;
}

TEST(NotificationPlanTest, EachSlotOfTheWeekGetsTheFirstTextThatWantsIt) {
  struct Case {
    const char* name;
    int64_t boxLeft, offline;
    // The first day and hour from which the box (or the offline note) fills every free slot; -1: never.
    int boxFromDay, boxFromHour, offlineFromDay, offlineFromHour;
  };
  const Case cases[] = {
      {"nothing pending", 0, 28800, -1, 0, -1, 0},
      {"the box ready at 13:00", 3 * 3600, 28800, 0, 18, -1, 0},
      // Full at 10:00 + 8 h + 2 h = 20:00 today.
      {"the income just claimed", 0, 0, -1, 0, 0, 21},
      {"both: the box first where both want a slot", 3 * 3600, 0, 0, 18, 0, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto slots = ByDayAndHour(At10(c.boxLeft, c.offline), 7);
    // Seven days with three slots each.
    ASSERT_EQ(slots.size(), 21u);
    for (const auto& [slot, text] : slots) {
      const auto [day, hour] = slot;
      SCOPED_TRACE("day " + std::to_string(day) + " " + std::to_string(hour) + ":15");
      // Pairs compare by day first and then by hour, so once a text is due it also holds for later
      // days, whatever the hour.
      const bool box =
          c.boxFromDay >= 0 && std::make_pair(day, hour) >= std::make_pair(c.boxFromDay, c.boxFromHour);
      const bool offline = c.offlineFromDay >= 0 &&
                           std::make_pair(day, hour) >= std::make_pair(c.offlineFromDay, c.offlineFromHour);
      // Days 1 to 3 carry the daily text even when the box or the offline income is due, so this
      // check must come before the other two.
      if (day >= 1 && day <= 3) {
        EXPECT_EQ(text, Scheduler::NextDailyContent);
      } else if (box) {
        EXPECT_EQ(text, Scheduler::BoxContent);
      } else if (offline) {
        EXPECT_EQ(text, Scheduler::OfflineContent);
      } else {
        EXPECT_TRUE(IsFlavour(text)) << text;
      }
    }
  }
}

TEST(NotificationPlanTest, FlavourTextsDifferWithinADayAndFollowTheSeed) {
  const auto a = ByDayAndHour(At10(0, 28800), 1), b = ByDayAndHour(At10(0, 28800), 1);
  EXPECT_EQ(a, b);
  // These are the days without the daily text; with nothing pending, all three of their slots hold
  // filler texts.
  for (int day : {0, 4, 5, 6}) {
    std::set<std::string> texts;
    for (int hour : Scheduler::PushTime) texts.insert(a.at({day, hour}));
    EXPECT_EQ(texts.size(), 3u) << "day " << day;
  }
  bool differs = false;
  // One other seed could happen to give the same order, so ten are tried and a single difference
  // is enough.
  for (uint64_t seed = 2; seed < 12 && !differs; ++seed) differs = ByDayAndHour(At10(0, 28800), seed) != a;
  EXPECT_TRUE(differs) << "the fillers are shuffled";
}

TEST(NotificationPlanTest, SlotsAreLocalTimesOfTheDevicesZone) {
  Scheduler::Inputs in = At10(0, 28800);
  EXPECT_EQ(Scheduler::FormatLocal(Scheduler::GetDateTime(in, 1, 12, 15)), "2026-12-27 12:15:00");
  in.zoneOffset = -5 * 3600;  // the same instant is 2026-12-25 21:00 in UTC-5
  EXPECT_EQ(Scheduler::FormatLocal(Scheduler::GetDateTime(in, 1, 12, 15)), "2026-12-26 12:15:00");
  EXPECT_EQ(Scheduler::FormatLocal(Scheduler::GetDateTime(in, 6, 21, 15)), "2026-12-31 21:15:00");
}

}  // namespace
}  // namespace siege::economy
