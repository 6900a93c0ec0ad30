#include <gtest/gtest.h>

#include "engine/Log.h"
#include "hub/QXHub.h"
#include "hub/analytics/AnalyticsEventFile.h"
#include "hub/analytics/TrackingIOAdReport.h"
#include "shell/ApplicationManager.h"
#include "shell/ShellFixture.h"

using namespace siege;
using siege::shell::testing::ShellFixture;

namespace {

class ApplicationManagerTest : public ShellFixture {
 protected:
  ApplicationManagerTest() {
    world->Scenes().Register("First", [](engine::Engine&) {
      engine::GameObject::Create("ApplicationManager")->AddComponent<shell::ApplicationManager>();
    });
  }

  // How many lines of that event each vendor was handed.
  int Sent(const std::string& event, hub::AnalyticsVendor vendor) const {
    int n = 0;
    for (const auto& line : lines.Of(vendor)) n += line["event"] == event ? 1 : 0;
    return n;
  }

  hub::AnalyticsLinesCapture lines;
};

TEST_F(ApplicationManagerTest, SetsUpTheHubAndReportsAttributionFiveGameSecondsLater) {
  EXPECT_FALSE(hub::QXHub::IsAnalyticsEnabled());
  world->Scenes().LoadScene("First");
  Frame();
  shell::ApplicationManager* first = shell::ApplicationManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(hub::QXHub::IsAnalyticsEnabled());
  EXPECT_TRUE(hub::QXHub::IsAdsInitialized());
  // The shipped settings: the desktop mediator behind the Java-mediator provider.
  ASSERT_NE(hub::QXHub::NativeAds(), nullptr);
  EXPECT_EQ(hub::QXHub::NativeAds()->GetProvider(), "TouTiao");
  EXPECT_TRUE(hub::QXHub::IsAdsServiceEnabled());
  EXPECT_TRUE(hub::QXHub::IsRewardAdAvailable(0));

  // Game time: a slowed game reports later.
  world->Time().SetTimeScale(0.5f);
  Frames(9 * 60);  // 4.5 game seconds
  EXPECT_FALSE(first->ReportedTracking());
  Frames(61);
  EXPECT_TRUE(first->ReportedTracking());

  // No attribution endpoint on the desktop: the activation goes out, no
  // query does, so the install is not marked as answered.
  EXPECT_EQ(store.GetInt(hub::TrackingIOAdReport::ActivationSentKey, 0), 1);
  EXPECT_EQ(store.GetInt(hub::TrackingIOAdReport::ReportedKey, 0), 0);
  EXPECT_FALSE(hub::TrackingIOAdReport::QueryPending());
  for (auto vendor : {hub::AnalyticsVendor::DataRangers, hub::AnalyticsVendor::Sensors}) {
    EXPECT_EQ(Sent("app_enter", vendor), 1);
    EXPECT_EQ(Sent("reyun_activation", vendor), 1);
  }
  const auto dataRangers = lines.Of(hub::AnalyticsVendor::DataRangers);
  EXPECT_EQ(dataRangers.back()["properties"], nlohmann::ordered_json::array({"reyun_id:"}));
  const auto sensors = lines.Of(hub::AnalyticsVendor::Sensors);
  EXPECT_EQ(sensors.back()["event"], "reyun_activation");
  EXPECT_EQ(sensors.back()["properties"]["reyun_id"], "");
}

TEST_F(ApplicationManagerTest, ASecondOneInALaterSceneRemovesItself) {
  world->Scenes().LoadScene("First");
  Frame();
  shell::ApplicationManager* first = shell::ApplicationManager::Instance();
  ASSERT_NE(first, nullptr);
  // By name, not address: a copy made after the first was freed could reuse it.
  first->GetGameObject()->SetName("from the first scene");
  engine::LogCapture log;
  world->Scenes().LoadScene("First");  // the later scene brings its own copy
  Frame();
  Frame();
  ASSERT_NE(shell::ApplicationManager::Instance(), nullptr);
  EXPECT_EQ(shell::ApplicationManager::Instance()->GetGameObject()->Name(), "from the first scene");
  EXPECT_EQ(world->FindObjectsOfType<shell::ApplicationManager>().size(), 1u);
  EXPECT_EQ(log.Count("[QXHub] Init ads"), 0);  // not set up again
  Frames(6 * 60);
  EXPECT_EQ(Sent("app_enter", hub::AnalyticsVendor::Sensors), 1);
  EXPECT_EQ(Sent("reyun_activation", hub::AnalyticsVendor::Sensors), 1);
}

TEST_F(ApplicationManagerTest, AttributionIsReportedOncePerInstall) {
  world->Scenes().LoadScene("First");
  Frames(6 * 60);
  ASSERT_TRUE(shell::ApplicationManager::Instance()->ReportedTracking());
  shell::ApplicationManager::Instance()->ReportTracking();  // e.g. the next launch
  EXPECT_EQ(Sent("reyun_activation", hub::AnalyticsVendor::Sensors), 1);
}

}  // namespace
