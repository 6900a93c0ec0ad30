/*
 * Tests the rules of the two-step buff choice without its screen: what is offered, what a purchase
 * or a close leads to, and when the battle starts. The fixture replaces the popup calls with
 * recorders and listens for the events that announce a taken buff and the start of the battle. A
 * test opens the first pick, buys, takes or closes, then advances time to see whether the second
 * pick follows. Offers are numbered from 1, while the list of offered ids starts at 0 and uses id
 * 0 for an empty place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuffTablesFixture.h"
#include "core/EventName.h"

namespace siege::battle_heroes {
namespace {

using battle::ExpeditionBuffConfig;
using core::EventName;
using progression::BuyResult;

// The choice with the events it raises and the popup calls recorded.
class BuffChoice : public testing::BuffChoiceFixture {
 protected:
  BuffChoice() {
    missions = world.Events().AddListener(EventName::OnShowMission, [this] { ++shownMissions; });
    taken = world.Events().AddListener<ExpeditionBuffData>(
        EventName::OnBuffGet, [this](const ExpeditionBuffData& b) { got.push_back(b.skill_uid); });
    // Nothing is drawn: the recorders keep the pick number of each show and count the hides.
    mgr->showPopup = [this](const BuffOffer&, int times) { popups.push_back(times); };
    mgr->hidePopup = [this] { ++hides; };
  }
  ~BuffChoice() override {
    // The manager outlives this part of the fixture: it must not call back.
    mgr->showPopup = nullptr;
    mgr->hidePopup = nullptr;
    // Both listeners capture this fixture, so they must be removed before its counters and vectors
    // are destroyed.
    world.Events().RemoveListener(missions);
    world.Events().RemoveListener(taken);
  }

  // Buys offer n and lets the ad end with result.
  void Buy(int n, BuyResult result) {
    // BuyOffer only starts the purchase. Frames run before the result is settled so that the
    // request gets through, and again afterwards so that its effects do. If the ASSERT fails, only
    // this helper returns and the test goes on.
    ASSERT_TRUE(mgr->BuyOffer(n));
    Frames();
    cards.Settle(result);
    Frames();
  }
  // Offer 1 is element 0, hence the subtraction.
  int OfferedId(int n) const { return mgr->OfferedIds()[static_cast<size_t>(n - 1)]; }

  engine::Subscription missions, taken;
  int shownMissions = 0, hides = 0;
  std::vector<int> got, popups;
};

TEST_F(BuffChoice, TwoPaidPicksThenTheBattleStarts) {
  mgr->ShowFirstBuffShow();
  ASSERT_TRUE(mgr->IsOpen());
  EXPECT_EQ(mgr->PickNumber(), 1);
  EXPECT_EQ(popups, std::vector<int>{1});
  // Read before buying, because OfferedIds describes the pick that is open and will change with
  // the second one.
  const int first = OfferedId(2);

  Buy(2, BuyResult::Success);
  EXPECT_EQ(cards.titles, std::vector<std::string>{"远征Buff选择"});
  EXPECT_EQ(got, std::vector<int>{first});
  const ExpeditionBuffData* firstBuff = ExpeditionBuffConfig::GetBuffById(first);
  ASSERT_NE(firstBuff, nullptr);
  const std::string firstText = firstBuff->name + std::to_string(firstBuff->quality);
  EXPECT_EQ(ExpeditionBuffMgr::LuckyTexts(), std::vector<std::string>{firstText})
      << "the start report's lucky1";
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(shownMissions, 0) << "the first pick does not start the battle";
  EXPECT_FALSE(mgr->IsOpen());

  // Closed after 0.4 s and open after 0.55 s, which brackets the 0.5 s delay.
  Seconds(0.4);
  EXPECT_FALSE(mgr->IsOpen());
  Seconds(0.15);
  ASSERT_TRUE(mgr->IsOpen()) << "the second pick opens 0.5 s after the first";
  EXPECT_EQ(mgr->PickNumber(), 2);
  EXPECT_EQ(popups, (std::vector<int>{1, 2}));
  // The strongest level of the first buff's type is on offer.
  const int strongest =
      ExpeditionBuffConfig::GetMaxBuffByType(ExpeditionBuffConfig::GetBuffById(first)->type)->skill_uid;
  const std::vector<int> ids = mgr->OfferedIds();
  // Without this check a missing id would turn into offer number 4, one past the last place.
  ASSERT_NE(std::find(ids.begin(), ids.end(), strongest), ids.end());
  // Turns a list position back into an offer number: position 2 becomes offer 3.
  const int n = static_cast<int>(std::find(ids.begin(), ids.end(), strongest) - ids.begin()) + 1;

  Buy(n, BuyResult::Success);
  EXPECT_EQ(cards.titles.back(), "远征Buff加倍");
  EXPECT_EQ(shownMissions, 1);
  EXPECT_EQ(got, (std::vector<int>{first, strongest}));
  // One owned buff per type: the stronger level replaced the first.
  ASSERT_EQ(mgr->m_CurrentBuff.size(), 1u);
  EXPECT_EQ(mgr->m_CurrentBuff[0].skill_uid, strongest);
  // The list of choices keeps both picks, even though the owned list holds one buff after the
  // replacement.
  EXPECT_EQ(mgr->选择的buff.size(), 2u);
  const ExpeditionBuffData* second = ExpeditionBuffConfig::GetBuffById(strongest);
  EXPECT_EQ(ExpeditionBuffMgr::LuckyTexts(),
            (std::vector<std::string>{firstText, second->name + std::to_string(second->quality)}));
  // Waits well past the 0.5 s delay to show that no third pick opens and the battle is not started
  // twice.
  Seconds(2);
  EXPECT_EQ(shownMissions, 1);
  EXPECT_FALSE(mgr->IsOpen());
}

TEST_F(BuffChoice, AFailedAdLeavesTheOfferAndClosingStartsWithoutBuffs) {
  mgr->ShowFirstBuffShow();
  const std::vector<int> offer = mgr->OfferedIds();
  Buy(1, BuyResult::Fail);
  EXPECT_TRUE(mgr->IsOpen());
  // A failed ad neither closes the pick nor draws new offers, so the player can try the same three
  // again.
  EXPECT_EQ(mgr->OfferedIds(), offer);
  EXPECT_TRUE(got.empty());

  mgr->Close();
  EXPECT_EQ(shownMissions, 1);
  EXPECT_EQ(hides, 1);
  // A second pick would have opened after 0.5 s, so a full second is enough to rule it out.
  Seconds(1);
  EXPECT_FALSE(mgr->IsOpen()) << "closing the first pick skips the second";
  EXPECT_EQ(popups.size(), 1u);
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(mgr->m_CurrentBuff.empty());
}

TEST_F(BuffChoice, ReRollReplacesTheSecondOffer) {
  std::string error;
  mgr->ShowFirstBuffShow();
  EXPECT_FALSE(mgr->BuyReRoll()) << "the first pick has no re-roll";
  EXPECT_FALSE(mgr->ReRoll(error));
  // Take hands over the offer directly, with no ad to settle, which is a shorter way to the second
  // pick than Buy.
  ASSERT_TRUE(mgr->Take(1, error)) << error;
  Seconds(0.6);
  ASSERT_EQ(mgr->PickNumber(), 2);

  std::vector<std::vector<int>> offers;
  // Set only once the second pick is open, so the recorded offers come from the re-roll alone.
  battle::IBuffChoice::onOffer = [&](int pick, const std::vector<int>& ids) {
    EXPECT_EQ(pick, 2);
    offers.push_back(ids);
  };
  ASSERT_TRUE(mgr->BuyReRoll());
  EXPECT_FALSE(mgr->BuyOffer(1)) << "one purchase at a time";
  Frames();
  cards.Settle(BuyResult::Success);
  Frames();
  // The hook is static and its lambda refers to local variables, so it must be cleared before they
  // go out of scope.
  battle::IBuffChoice::onOffer = nullptr;
  EXPECT_EQ(cards.titles.back(), "远征Buff更换");
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(mgr->OfferedIds(), offers[0]);
  EXPECT_EQ(mgr->PickNumber(), 2);
  // Exactly one of the re-rolled buffs must have quality 3.
  int fromThree = 0;
  for (int id : offers[0]) fromThree += ExpeditionBuffConfig::GetBuffById(id)->quality == 3 ? 1 : 0;
  EXPECT_EQ(fromThree, 1);
  EXPECT_EQ(shownMissions, 0);

  mgr->Close();
  EXPECT_EQ(shownMissions, 1) << "closing the second pick starts the battle";
  // The one buff is from the first pick; neither the re-roll nor the close grants another.
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(BuffChoice, TakeRefusesWhatIsNotOnOffer) {
  std::string error;
  EXPECT_FALSE(mgr->Take(1, error));
  EXPECT_EQ(error, "no buff choice is open");
  // A pool that runs out leaves an empty place.
  tables.CsvBuffPoolData[0] = testing::Pool(1, {{Id(BuffType::护盾, 1), 10}});
  // Each pool now holds a single buff. Two buffs cannot fill three places, so one id comes out as
  // 0.
  tables.CsvBuffPoolData[1] = testing::Pool(2, {{Id(BuffType::兵强马壮, 2), 10}});
  Use();
  mgr->ShowFirstBuffShow();
  const std::vector<int> ids = mgr->OfferedIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0), 1);
  const int empty = static_cast<int>(std::find(ids.begin(), ids.end(), 0) - ids.begin()) + 1;
  EXPECT_FALSE(mgr->Take(empty, error));
  EXPECT_EQ(error, "offer " + std::to_string(empty) + " is empty");
  // Both ways in refuse the empty place, so no ad is started for nothing.
  EXPECT_FALSE(mgr->BuyOffer(empty));
  EXPECT_FALSE(mgr->Take(4, error));
  EXPECT_EQ(error, "offer 4 is not one of 1..3");
  // Refusals change nothing: the pick stays open and no buff has been granted.
  EXPECT_TRUE(mgr->IsOpen());
  EXPECT_TRUE(got.empty());
}

// The offers of the last battle never reach the next: a stale second offer
// would stop the next battle's second pick from opening.
TEST_F(BuffChoice, OffersResetWithEachBattle) {
  // The offers are static and keyed by pick number, so they would outlast the manager if it did
  // not clear them.
  ExpeditionBuffMgr::showBuff[1] = {};
  ExpeditionBuffMgr::showBuff[2] = {};
  world.Destroy(mgr->GetGameObject());
  // Lets the destruction take effect before the map is checked.
  Frames();
  EXPECT_TRUE(ExpeditionBuffMgr::showBuff.empty());
  ExpeditionBuffMgr::showBuff[2] = {};  // left by a scene that ended oddly
  // The fixture's member has to point at the new manager, because the fixture's destructor still
  // uses it to clear the popup callbacks. The new manager starts without the recorders.
  mgr = world.CreateObject("Next")->AddComponent<ExpeditionBuffMgr>();
  EXPECT_TRUE(ExpeditionBuffMgr::showBuff.empty());
  EXPECT_EQ(battle::IBuffChoice::Current(), mgr);
  std::string error;
  mgr->ShowFirstBuffShow();
  ASSERT_TRUE(mgr->Take(3, error)) << error;
  Seconds(0.6);
  // Reaching pick 2 shows that the entry planted above no longer blocks it.
  EXPECT_EQ(mgr->PickNumber(), 2);
}

TEST_F(BuffChoice, OwnedBuffsSpeedAndArmThePlayersUnitsOnly) {
  using battle::BuildBelong;
  mgr->OnSelectBuff(testing::Buff(101, BuffType::士气高涨, 1, 0.25f));
  // The two buffs differ in type, so the second does not replace the first and both bonuses hold
  // at once: 0.25 on speed and 0.4 on attack.
  mgr->OnSelectBuff(testing::Buff(202, BuffType::全副武装, 2, 0.4f));
  EXPECT_FLOAT_EQ(mgr->OnGetExtraMoveSpeed(BuildBelong::Player), 0.25f);
  EXPECT_FLOAT_EQ(mgr->OnGetExtraAttack(BuildBelong::Player), 0.4f);
  EXPECT_FLOAT_EQ(mgr->OnGetExtraMoveSpeed(BuildBelong::Enemy), 0);
  EXPECT_FLOAT_EQ(mgr->OnGetExtraAttack(BuildBelong::YellowEnemy), 0);
  EXPECT_FALSE(mgr->isGetWeiJingSoldier());
}

}  // namespace
}  // namespace siege::battle_heroes
