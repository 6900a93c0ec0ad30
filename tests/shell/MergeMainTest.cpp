/*
 * Drives the home scene's component through the fixture's world: the ad counter it keeps in the
 * store and the two messages it sends, its startup across repeated scene loads, and its time
 * string. Results are read back from the store, from message listeners and from the static
 * accessors of `shell::MergeMain`. Each scene load is followed by one `Frame()` before the
 * instance is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Messenger.h"
#include "hub/analytics/ReportManagers.h"
#include "shell/MergeMain.h"
#include "shell/ShellFixture.h"

using namespace siege;
using siege::shell::testing::ShellFixture;

namespace {

class MergeMainTest : public ShellFixture {};

TEST_F(MergeMainTest, SetAdsAddCountsAndBroadcastsOnlyToListeners) {
  struct Case {
    const char* name;
    bool countListener, allInfoListener;
  };
  for (const Case& c : {Case{"nobody listens", false, false}, Case{"counter only", true, false},
                        Case{"all info only", false, true}, Case{"both", true, true}}) {
    SCOPED_TRACE(c.name);
    // An empty store and a cleared messenger make each row count 1, 2 again, whatever the row
    // before it left behind.
    store.DeleteAll();
    engine::Messenger& m = world->Messages();
    m.Clear();
    int counts = 0, allInfos = 0;
    // Declared outside the `if`s so that a subscription outlives both `SetAdsAdd` calls.
    engine::Subscription onCount, onAllInfo;
    if (c.countListener) onCount = m.AddListener("ads_number_evt", [&] { ++counts; });
    if (c.allInfoListener) onAllInfo = m.AddListener("ads_number_allInfo_evt", [&] { ++allInfos; });
    shell::MergeMain::SetAdsAdd();
    EXPECT_EQ(store.GetInt("look_ads_number", -1), 1);
    shell::MergeMain::SetAdsAdd();
    EXPECT_EQ(store.GetInt("look_ads_number", -1), 2);
    EXPECT_EQ(counts, c.countListener ? 2 : 0);
    EXPECT_EQ(allInfos, c.allInfoListener ? 2 : 0);
  }
}

TEST_F(MergeMainTest, EveryHomeSetsTheInstanceButStartsReportsOnce) {
  // Each home is named by its visit: the new one may well sit where the old one was freed.
  int visits = 0;
  world->Scenes().Register("merge", [&visits](engine::Engine&) {
    engine::GameObject::Create("Home " + std::to_string(++visits))->AddComponent<shell::MergeMain>();
  });
  // The flag must still be down here, or the check after the first load would prove nothing.
  EXPECT_FALSE(shell::MergeMain::ProcessStartupDone());
  world->Scenes().LoadScene("merge");
  Frame();
  ASSERT_NE(shell::MergeMain::GetInstance(), nullptr);
  EXPECT_EQ(shell::MergeMain::GetInstance()->GetGameObject()->Name(), "Home 1");
  EXPECT_TRUE(shell::MergeMain::ProcessStartupDone());
  world->Scenes().LoadScene("merge");
  Frame();
  ASSERT_NE(shell::MergeMain::GetInstance(), nullptr);
  EXPECT_EQ(shell::MergeMain::GetInstance()->GetGameObject()->Name(), "Home 2");
  EXPECT_TRUE(shell::MergeMain::ProcessStartupDone());
  // The report managers started, and one play-time report runs across scenes.
  EXPECT_TRUE(hub::AdReportManager::Instance().IsInitiated());
  EXPECT_TRUE(hub::HeroReportManager::Instance().IsInitiated());
  EXPECT_EQ(world->FindObjectsOfType<hub::UserTimeReport>().size(), 1u);
  EXPECT_FALSE(store.GetString(hub::UserInfoReportManager::kRegisterTimeKey, "").empty());
}

// 1700028800 − 1700000000 = 28800 s, the 8 hours of the zone, so the string is not a UTC stamp.
TEST_F(MergeMainTest, GetTimesIsLocalWallClockSeconds) {
  // 1 700 000 000 s UTC in UTC+8.
  EXPECT_EQ(shell::MergeMain::getTimes(), "1700028800");
}

}  // namespace
