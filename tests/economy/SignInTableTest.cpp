/*
 * Checks the sign-in track against a table with a gap and a stray row, and the New Year activity
 * against its time window. The fixture writes that table before a test opens the popup, whose
 * cells are then filled from it. Signing in is driven by the stored count of days: the count picks
 * today's cell, the cell's row decides the reward, and the gold balance shows what was granted.
 * The window test needs no popup and moves just the clock and its zone offset.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/signin/ActivityManager.h"
#include "economy/signin/SignInItem.h"
#include "economy/signin/SignInManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/WallClock.h"
#include "tests/economy/EconomyFixture.h"

namespace siege::economy {
namespace {

// A first week with no row for day 7 and one for a day 9 the track has no cell for.
constexpr const char* kBrokenWeek =
    "id,signin,day,type,prop\n编号,周,天,类型,内容\nint,int,int,int,string\n"
    "1,1,1,1,100\n2,1,2,1,200\n3,1,3,1,300\n4,1,4,1,400\n5,1,5,1,500\n6,1,6,1,600\n7,1,9,1,900\n";

class SignInTableTest : public testing::EconomyTest {
 protected:
  SignInTableTest() { WriteTable(BonusManager::SignInTable, kBrokenWeek); }

  // The popup's manager over plain cells, started.
  SignInManager* Open() {
    // Builds the popup without real prefabs: the two item fields get functions that create bare
    // cells under the given parent. They are assigned before the frame runs, since the manager
    // creates its cells when it starts.
    engine::GameObject* root = world.CreateObject("签到弹窗");
    auto* manager = root->AddComponent<SignInManager>();
    manager->signInContent = world.CreateObject("Content", root);
    auto cell = [](engine::GameObject* parent) {
      engine::GameObject* o = engine::GameObject::Create("Cell", parent);
      auto* item = o->AddComponent<SignInItem>();
      item->text_Count = engine::GameObject::Create("Count", o)->AddComponent<engine::Text>();
      return o;
    };
    manager->signInItem = cell;
    manager->signInSevenDayItem = [](engine::GameObject* parent) {
      engine::GameObject* o = engine::GameObject::Create("Seventh", parent);
      o->AddComponent<SignInSevenDayItem>();
      return o;
    };
    world.RunFrames(1);
    return manager;
  }
  std::string CountOf(SignInManager* m, int day) {
    // Days count from 1 and the list from 0. Valid for days 1 to 6, because the seventh cell is
    // built without a count text.
    return dynamic_cast<SignInItem*>(m->signInItems[size_t(day - 1)].Get())->text_Count.Get()->text;
  }

  engine::Engine world;
};

// Six days taken makes today the seventh cell, which has no row. There is then no item, Take
// refuses, and the popup's claim leaves both the day count at 6 and the gold at 0. With five days
// taken, today is day 6, and its 600 doubled gives 1200.
TEST_F(SignInTableTest, RowsOutsideTheTrackAreSkippedAndADayWithoutARowGrantsNothing) {
  SignInManager* m = Open();
  ASSERT_EQ(m->signInItems.size(), 7u);
  EXPECT_EQ(CountOf(m, 6), "x600");
  store.SetInt(SignInManager::SignInDaysKey, 6);  // today is the seventh cell
  EXPECT_EQ(SignInManager::InCycleDay(false), 7);
  EXPECT_EQ(m->GetSignInBonusItem(), nullptr);
  EXPECT_FALSE(SignInManager::Take(false, 1));
  m->GetReward(1);
  EXPECT_EQ(store.GetInt(SignInManager::SignInDaysKey, 0), 6) << "nothing to take: the day is not used up";
  EXPECT_EQ(Assets().GetFinancial(Currency::Gold), 0);
  store.SetInt(SignInManager::SignInDaysKey, 5);
  ASSERT_TRUE(SignInManager::Take(false, 2));
  EXPECT_EQ(Assets().GetFinancial(Currency::Gold), 1200) << "day 6 doubled";
}

// Both ends are excluded: midnight on 10 February is still closed, one second later is open, and
// midnight on 17 February is closed again. The offsets vary to show that local time decides, not
// UTC.
TEST_F(SignInTableTest, TheNewYearWindowIsOpenStrictlyBetweenItsEndsOnTheLocalClock) {
  struct Case {
    const char* local;
    int32_t zone;
    bool open;
  };
  for (const Case& c : {Case{"2021-02-10T00:00:00", 28800, false}, Case{"2021-02-10T00:00:01", 28800, true},
                        Case{"2021-02-16T23:59:59", -18000, true}, Case{"2021-02-17T00:00:00", 0, false},
                        Case{"2026-12-26T10:00:00", 28800, false}}) {
    SCOPED_TRACE(std::string(c.local) + " at " + std::to_string(c.zone));
    // Reads the local time as if it were UTC and then takes the zone offset off. Midnight on 10
    // February at 28800 becomes 16:00 UTC on the 9th; a negative offset moves the instant later.
    const int64_t utc = engine::ParseIsoTime(std::string(c.local) + "Z")->unixSeconds - c.zone;
    clock.SetUnixSeconds(utc);
    clock.SetOffsetSeconds(c.zone);
    EXPECT_EQ(ActivityManager::IsArriveActivityTime(ActivityType::新春活动), c.open);
  }
}

}  // namespace
}  // namespace siege::economy
