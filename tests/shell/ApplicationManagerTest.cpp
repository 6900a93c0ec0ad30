/*
 * Runs the application manager in a small scene and checks hub setup, the delayed attribution
 * report and what happens when the scene is loaded twice. Loading "First" creates the manager, a
 * frame lets it start, and further frames move game time past the five second delay. The report
 * leaves two traces that the tests read: a flag in the store and an event in the sensors.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "hub/AnalyticsSensors.h"
#include "hub/QXHub.h"
#include "hub/TrackingIOAdReport.h"
#include "shell/ApplicationManager.h"
#include "shell/ShellFixture.h"

using namespace siege;
using siege::shell::testing::ShellFixture;

namespace {

class ApplicationManagerTest : public ShellFixture {
 protected:
  ApplicationManagerTest() {
    // The scene creates a manager on each load, which is how a duplicate comes about in the second
    // test.
    world->Scenes().Register("First", [](engine::Engine&) {
      engine::GameObject::Create("ApplicationManager")->AddComponent<shell::ApplicationManager>();
    });
  }
};

TEST_F(ApplicationManagerTest, SetsUpTheHubAndReportsAttributionFiveGameSecondsLater) {
  // The hub must start out disabled, otherwise the checks after the load would prove nothing.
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
  // At half speed 61 frames add about 0.51 game seconds to the 4.5 before, which just passes five.
  // At full speed the report would already have come during the first 540 frames.
  Frames(61);
  EXPECT_TRUE(first->ReportedTracking());

  EXPECT_EQ(store.GetInt(hub::TrackingIOAdReport::ReportedKey, 0), 1);
  hub::AnalyticsSensors* sensors = hub::AnalyticsSensors::Current();
  ASSERT_NE(sensors, nullptr);
  // The id has to be in both property sets, the common ones and the user's, and in the event below
  // as well.
  EXPECT_EQ(sensors->commonProperties.count("reyun_id"), 1u);
  EXPECT_EQ(sensors->userProperties.count("reyun_id"), 1u);
  ASSERT_EQ(sensors->events.size(), 1u);
  EXPECT_EQ(sensors->events[0].eventId, "reyun_activation");
  ASSERT_TRUE(sensors->events[0].info.has_value());
  EXPECT_EQ(*sensors->events[0].info, std::vector<std::string>{"reyun_id:"});
}

TEST_F(ApplicationManagerTest, ASecondOneInALaterSceneRemovesItself) {
  world->Scenes().LoadScene("First");
  Frame();
  shell::ApplicationManager* first = shell::ApplicationManager::Instance();
  ASSERT_NE(first, nullptr);
  // By name, not address: a copy made after the first was freed could reuse it.
  first->GetGameObject()->SetName("from the first scene");
  // Capturing starts after the first load, so that load's own setup message is not counted.
  engine::LogCapture log;
  world->Scenes().LoadScene("First");  // the later scene brings its own copy
  // Two frames give the second copy time to start and to be gone again before the objects are
  // counted.
  Frame();
  Frame();
  ASSERT_NE(shell::ApplicationManager::Instance(), nullptr);
  EXPECT_EQ(shell::ApplicationManager::Instance()->GetGameObject()->Name(), "from the first scene");
  EXPECT_EQ(world->FindObjectsOfType<shell::ApplicationManager>().size(), 1u);
  EXPECT_EQ(log.Count("[QXHub] Init ads"), 0);  // not set up again
  // Six seconds at normal speed pass the delay of the surviving manager and would also bring out a
  // second report from the duplicate, had it lived on.
  Frames(6 * 60);
  ASSERT_NE(hub::AnalyticsSensors::Current(), nullptr);
  EXPECT_EQ(hub::AnalyticsSensors::Current()->events.size(), 1u);
}

TEST_F(ApplicationManagerTest, AttributionIsReportedOncePerInstall) {
  world->Scenes().LoadScene("First");
  Frames(6 * 60);
  ASSERT_TRUE(shell::ApplicationManager::Instance()->ReportedTracking());
  // Called directly on a manager that has already reported, so the count stays at one even without
  // the delay in between.
  shell::ApplicationManager::Instance()->ReportTracking();  // e.g. the next launch
  EXPECT_EQ(hub::AnalyticsSensors::Current()->events.size(), 1u);
}

}  // namespace
