#include <algorithm>

#include "HeroScreensFixture.h"
#include "battle/data/ExpeditionConfig.h"
#include "economy/rewards/RewardItem.h"
#include "engine/ScrollView.h"
#include "progression/ArenaLineup.h"
#include "progression/HeroManager.h"
#include "shell/ShellUi.h"
#include "shell/UIWiggle.h"
#include "shell/arena/ArenaDanControl.h"
#include "shell/arena/ArenaUpHeroPopup.h"
#include "shell/arena/RankRewardPopup.h"
#include "shell/heroes/HeroSlot.h"

namespace siege::shell::testing {
namespace {

using progression::ArenaLineup;
using progression::HeroLevel;
using progression::HeroManager;

class ArenaLineUpEditorTest : public HeroScreensTest {
 protected:
  ArenaUpHeroPopup* Open() {
    ArenaUpHeroPopup* popup = ArenaUpHeroPopup::ShowArenaUpHeroPopup();
    Frames(2);
    return popup;
  }
  static std::vector<int> Ids(const std::vector<ArenaHeroCardItem*>& cards) {
    std::vector<int> ids;
    for (ArenaHeroCardItem* c : cards) ids.push_back(c->heroId);
    return ids;
  }
  static ArenaHeroCardItem* CardOf(const std::vector<ArenaHeroCardItem*>& cards, int heroId) {
    auto it = std::find_if(cards.begin(), cards.end(), [&](auto* c) { return c->heroId == heroId; });
    EXPECT_NE(it, cards.end()) << "no card of " << heroId;
    return it == cards.end() ? nullptr : *it;
  }
  void SetUpFromList(ArenaUpHeroPopup* popup, int heroId) {
    ArenaHeroCardItem* card = CardOf(popup->ListCards(), heroId);
    ASSERT_NE(card, nullptr);
    Tap(card->GetGameObject());
    ASSERT_TRUE(card->Expanded());
    Tap(card->GetGameObject()->Find("ExpandPanel/上阵面板/上阵"));
  }
  void OwnAll(std::initializer_list<int> ids) {
    for (int id : ids) Own(id, HeroLevel::One);
  }
};

TEST_F(ArenaLineUpEditorTest, AFourthHeroFillsTheLastSlotAndAFifthReplacesTheTappedCard) {
  OwnAll({101, 102, 103, 104, 201});
  for (int i = 0; i < 3; ++i) HeroManager::SetArenaUpHeroId(std::vector{101, 102, 103}[size_t(i)], i);
  ArenaUpHeroPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Ids(popup->SlotCards()), (std::vector<int>{101, 102, 103}));
  EXPECT_EQ(Ids(popup->ListCards()), (std::vector<int>{104, 201}));
  EXPECT_EQ(TextOf(CardOf(popup->ListCards(), 104)->武将战力->GetGameObject()).rfind("战力 ", 0), 0u);

  SetUpFromList(popup, 104);
  EXPECT_EQ(ArenaLineup::Slots(), (std::vector<int>{101, 102, 103, 104}));
  EXPECT_EQ(Ids(popup->ListCards()), std::vector<int>{201}) << "rebuilt without the hero";
  EXPECT_EQ(store.GetInt("HeroUp", 0), 0) << "the campaign's line-up is its own";
  EXPECT_TRUE(Screenshot("arena_lineup.png"));

  SetUpFromList(popup, 201);
  EXPECT_EQ(popup->State(), ArenaUpHeroPopup::PanelState::SetUpHero);
  EXPECT_EQ(popup->HoldingHeroId(), 201);
  EXPECT_TRUE(popup->heroSetupPanel->ActiveInHierarchy());
  for (ArenaHeroCardItem* c : popup->SlotCards()) EXPECT_NE(c->GetComponent<UIWiggle>(), nullptr);
  Seconds(0.6);
  EXPECT_TRUE(Screenshot("arena_lineup_replace.png"));

  Tap(popup->SlotCards()[2]->GetGameObject());
  EXPECT_EQ(ArenaLineup::Slots(), (std::vector<int>{101, 102, 201, 104}));
  Seconds(0.5);
  EXPECT_EQ(popup->State(), ArenaUpHeroPopup::PanelState::Normal);
  EXPECT_EQ(Ids(popup->ListCards()), std::vector<int>{103}) << "the former hero is back in the list";
  for (ArenaHeroCardItem* c : popup->SlotCards()) EXPECT_EQ(c->GetComponent<UIWiggle>(), nullptr);
}

TEST_F(ArenaLineUpEditorTest, InReplaceModeATapOnTheListChangesNothingAndEndsIt) {
  OwnAll({101, 102, 103, 104, 201});
  for (int i = 0; i < 4; ++i) HeroManager::SetArenaUpHeroId(std::vector{101, 102, 103, 104}[size_t(i)], i);
  ArenaUpHeroPopup* popup = Open();
  SetUpFromList(popup, 201);
  ASSERT_EQ(popup->State(), ArenaUpHeroPopup::PanelState::SetUpHero);
  // The held hero's own card in the replace panel is not in the line-up.
  Tap(popup->pendingCardHolder->GetComponentInChildren<ArenaHeroCardItem>()->GetGameObject());
  EXPECT_EQ(ArenaLineup::Slots(), (std::vector<int>{101, 102, 103, 104}));
  Seconds(0.5);
  EXPECT_EQ(popup->State(), ArenaUpHeroPopup::PanelState::Normal);
  EXPECT_TRUE(popup->scroll_have->ActiveInHierarchy());
}

TEST_F(ArenaLineUpEditorTest, OnlyListCardsOpenTheirStripAndAScrollClosesIt) {
  OwnAll({101, 102, 103, 104, 201, 202, 203, 205, 301, 302});
  HeroManager::SetArenaUpHeroId(101, 0);
  ArenaUpHeroPopup* popup = Open();
  ArenaHeroCardItem* up = popup->SlotCards().front();
  Tap(up->GetGameObject());
  EXPECT_FALSE(up->Expanded()) << "a line-up card has no strip";

  ArenaHeroCardItem* listed = CardOf(popup->ListCards(), 102);
  Tap(listed->GetGameObject());
  ASSERT_TRUE(listed->Expanded());
  popup->_scrollRect->SetVerticalNormalizedPosition(0.95f);
  Frames(1);
  EXPECT_TRUE(listed->Expanded()) << "a nudge of 0.05 keeps it";
  popup->_scrollRect->SetVerticalNormalizedPosition(0.5f);
  Frames(1);
  EXPECT_FALSE(listed->Expanded());
}

TEST_F(ArenaLineUpEditorTest, WithEveryOwnedHeroUpTheListIsHiddenAndAShortRowIsPadded) {
  OwnAll({101, 102});
  HeroManager::SetArenaUpHeroId(101, 0);
  HeroManager::SetArenaUpHeroId(102, 1);
  ArenaUpHeroPopup* popup = Open();
  EXPECT_FALSE(popup->containerHave->ActiveSelf());
  EXPECT_FALSE(popup->已有武将分割线->ActiveSelf());

  OwnAll({103, 104, 201});
  HeroManager::DealHeroData();
  HeroManager::SetArenaUpHeroId(0, 1);  // the change event rebuilds the editor
  Frames(2);
  EXPECT_EQ(Ids(popup->ListCards()), (std::vector<int>{102, 103, 104, 201}));
  HeroManager::SetArenaUpHeroId(102, 1);
  Frames(2);
  int holders = 0;
  for (int i = 0; i < popup->containerHave->ChildCount(); ++i)
    holders += popup->containerHave->GetChild(i)->Name() == "placeHolder";
  EXPECT_EQ(holders, 1) << "three cards in a row of four";
}


using ArenaBadgeTest = HeroScreensTest;

TEST_F(ArenaBadgeTest, ShowsTheTiersFrameAndOneStarPerStepButNoneAtTheTop) {
  engine::GameObject* root = ShellUi::MakeCanvas("Badges");
  ArenaDanControl* badge = ArenaDanControl::Build(root, "Badge", {0, 0, 200, 200});
  struct Case {
    battle::RankDan dan;
    int tier, stars;
    const char* sprite;
  } cases[] = {
      {battle::RankDan::青铜1, 0, 1, "青铜"},
      {battle::RankDan::白银2, 1, 2, "白银"},
      {battle::RankDan::王者5, 6, 5, "王者"},
      {battle::RankDan::最强王者, 7, 0, "最强王者"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    badge->SetDanEffect(c.dan);
    EXPECT_EQ(badge->ShownStars(), c.stars);
    EXPECT_EQ(badge->image_Dan->sprite, c.sprite);
    for (int t = 0; t < ArenaDanControl::kTiers; ++t)
      EXPECT_EQ(badge->danObjs[size_t(t)]->ActiveSelf(), t == c.tier) << t;
  }
}

TEST_F(ArenaBadgeTest, TheDanRewardListShowsThePlayersDanAndEveryDanHighestFirst) {
  store.SetInt(economy::PlayerAssetsManager::GetKey(economy::Currency::DanScore), 1250);
  RankRewardPopup* popup = RankRewardPopup::ShowRankRewardPopup();
  ASSERT_NE(popup, nullptr);
  Frames(2);
  const auto& dans = battle::ExpeditionConfig::GetAllDanDatas();
  const auto* current = battle::ExpeditionConfig::GetDanData(1250);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(popup->danName->text, battle::RankDanName(current->RankDan));
  const auto rows = popup->Rows();
  ASSERT_EQ(rows.size(), dans.size());
  EXPECT_EQ(rows.front()->RankDanData(), &dans.back());
  EXPECT_EQ(rows.back()->RankDanData(), &dans.front());
  EXPECT_EQ(rows.back()->score->text, std::to_string(dans.front().lowestScore));
  // A view per reward of the dan, the spare ones hidden.
  for (RankRewardItemComponent* row : rows) {
    const size_t rewards = row->RankDanData()->rankWard.size();
    for (size_t i = 0; i < row->rewarditems.size(); ++i)
      EXPECT_EQ(row->rewarditems[i]->GetGameObject()->ActiveSelf(), i < rewards);
  }
  Seconds(0.5);
  EXPECT_TRUE(Screenshot("arena_dan_rewards.png"));
}

}  // namespace
}  // namespace siege::shell::testing
