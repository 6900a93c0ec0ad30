#include <gtest/gtest.h>

#include <vector>

#include "engine/Text.h"
#include "hub/QXHub.h"
#include "hub/ads/ADS_Manager.h"
#include "shell/ApplicationManager.h"
#include "shell/ShellFixture.h"
#include "shell/ads/DesktopAds.h"
#include "shell/ads/SimulatedAdScreen.h"

using namespace siege;
using siege::shell::testing::ShellFixture;

namespace {

// The shipped settings and start-up, the desktop mediator's own thread and
// the simulated ad screen, through the rewarded road the reward cards use.
class SimulatedAdTest : public ShellFixture {
 protected:
  SimulatedAdTest() {
    world->Scenes().Register("First", [](engine::Engine&) {
      engine::GameObject::Create("ApplicationManager")->AddComponent<shell::ApplicationManager>();
    });
    world->Scenes().LoadScene("First");
    Frame();
  }
  // One hop of the mediator: its thread has answered, and a frame delivers it.
  void Hop() {
    if (auto m = shell::CurrentDesktopMediator()) m->WaitIdle();
    Frame();
  }
  shell::SimulatedAdScreen* OpenAd() {
    EXPECT_TRUE(hub::ADS_Manager::RequestRewardedAd(
        "card", [this](hub::RewardedOutcome o) { outcomes.push_back(o); }));
    for (int hop = 0; hop < 3 && !shell::SimulatedAdScreen::Current(); ++hop) Hop();
    return shell::SimulatedAdScreen::Current();
  }
  std::string Countdown() {
    auto* t = world->FindObject("SimulatedAd/Countdown")->GetComponent<engine::Text>();
    return t->text;
  }
  std::vector<hub::RewardedOutcome> outcomes;
};

TEST_F(SimulatedAdTest, AFullViewGrantsAndTheGameRunsAgain) {
  shell::SimulatedAdScreen* screen = OpenAd();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(world->Time().TimeScale(), 0);  // frozen under the ad
  EXPECT_EQ(Countdown(), "20 秒后获得奖励");
  Frames(10 * 60 + 1);  // its clock starts at its first frame
  EXPECT_EQ(Countdown(), "10 秒后获得奖励");
  Frames(10 * 60 + 2);
  Hop();  // the reward callback
  EXPECT_EQ(outcomes, std::vector<hub::RewardedOutcome>{hub::RewardedOutcome::Watched});
  EXPECT_EQ(world->Time().TimeScale(), 1);
  EXPECT_EQ(Countdown(), "奖励已发放，可关闭广告");
  shell::SimulatedAdScreen::Current()->Close();
  Hop();
  Frame();
  EXPECT_EQ(shell::SimulatedAdScreen::Current(), nullptr);
  EXPECT_EQ(world->FindObject("SimulatedAd"), nullptr);
  EXPECT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(store.GetInt("look_ads_number", 0), 1);
}

TEST_F(SimulatedAdTest, ClosingBeforeTheEndIsNotWatched) {
  ASSERT_NE(OpenAd(), nullptr);
  Frames(5 * 60);
  shell::SimulatedAdScreen::Current()->Close();
  Hop();
  EXPECT_EQ(outcomes, std::vector<hub::RewardedOutcome>{hub::RewardedOutcome::NotWatched});
  EXPECT_EQ(world->Time().TimeScale(), 1);
}

}  // namespace
