/*
 * Drives the arena screens by taps and frames: the line-up editor, the dan badge and reward list,
 * and the arena page with its popups. Tests set up owned heroes, scores or levels first, open a
 * screen, act on it, and then compare both the widgets and the managers behind them. Managers
 * change at once, while rebuilt cards and popup changes need frames or seconds to pass. Ads are
 * played by a fake card service whose outcome the test settles by hand.
 */
#include <algorithm>

#include "HeroScreensFixture.h"
#include "arena/ArenaChangeNameManager.h"
#include "arena/ArenaManager.h"
#include "arena/ArenaMatchingInfoManager.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/view/ArenaDanControl.h"
#include "economy/rewards/RewardItem.h"
#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/PixelCanvas.h"
#include "engine/ScrollView.h"
#include "engine/SpritePainters.h"
#include "progression/ArenaLineup.h"
#include "progression/FakeRewardCards.h"
#include "progression/HeroManager.h"
#include "shell/ShellUi.h"
#include "shell/UIWiggle.h"
#include "shell/arena/ArenaArt.h"
#include "shell/arena/ArenaChangeNamePopup.h"
#include "shell/arena/ArenaPanel.h"
#include "shell/arena/ArenaUpHeroPopup.h"
#include "shell/arena/DanUpgradeRewardPopup.h"
#include "shell/arena/MatchingPopup.h"
#include "shell/arena/RankRewardPopup.h"
#include "shell/heroes/HeroSlot.h"

namespace siege::shell::testing {
namespace {

using progression::ArenaLineup;
using progression::HeroLevel;
using progression::HeroManager;

class ArenaLineUpEditorTest : public HeroScreensTest {
 protected:
  // The two frames let the popup start and build its cards before a test looks at them.
  ArenaUpHeroPopup* Open() {
    ArenaUpHeroPopup* popup = ArenaUpHeroPopup::ShowArenaUpHeroPopup();
    Frames(2);
    return popup;
  }
  // Keeps the order of the cards, so comparisons also check where each hero stands.
  static std::vector<int> Ids(const std::vector<ArenaHeroCardItem*>& cards) {
    std::vector<int> ids;
    for (ArenaHeroCardItem* c : cards) ids.push_back(c->heroId);
    return ids;
  }
  // Returns null after recording the failure, so the test goes on; a caller has to check before
  // using the card.
  static ArenaHeroCardItem* CardOf(const std::vector<ArenaHeroCardItem*>& cards, int heroId) {
    auto it = std::find_if(cards.begin(), cards.end(), [&](auto* c) { return c->heroId == heroId; });
    EXPECT_NE(it, cards.end()) << "no card of " << heroId;
    return it == cards.end() ? nullptr : *it;
  }
  // Takes two taps: the first opens the strip under the card, and the button in it does the
  // setting up. An ASSERT here leaves only this helper, and the calling test carries on.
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
  // Slots count from 0, so this fills three of the four places and leaves slot 3 free.
  for (int i = 0; i < 3; ++i) HeroManager::SetArenaUpHeroId(std::vector{101, 102, 103}[size_t(i)], i);
  ArenaUpHeroPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Ids(popup->SlotCards()), (std::vector<int>{101, 102, 103}));
  EXPECT_EQ(Ids(popup->ListCards()), (std::vector<int>{104, 201}));
  EXPECT_EQ(TextOf(CardOf(popup->ListCards(), 104)->武将战力->GetGameObject()).rfind("战力 ", 0), 0u);

  // A free slot takes the hero directly, with no question about whom to replace.
  SetUpFromList(popup, 104);
  EXPECT_EQ(ArenaLineup::Slots(), (std::vector<int>{101, 102, 103, 104}));
  EXPECT_EQ(Ids(popup->ListCards()), std::vector<int>{201}) << "rebuilt without the hero";
  EXPECT_EQ(store.GetInt("HeroUp", 0), 0) << "the campaign's line-up is its own";
  EXPECT_TRUE(Screenshot("arena_lineup.png"));

  // Now the four slots are taken, so the same two taps only hold the hero and ask for a card to
  // replace. The line-up is still unchanged at this point.
  SetUpFromList(popup, 201);
  EXPECT_EQ(popup->State(), ArenaUpHeroPopup::PanelState::SetUpHero);
  EXPECT_EQ(popup->HoldingHeroId(), 201);
  EXPECT_TRUE(popup->heroSetupPanel->ActiveInHierarchy());
  // The wiggle marks the cards that can be tapped, and the check at the end makes sure it is
  // removed with the mode.
  for (ArenaHeroCardItem* c : popup->SlotCards()) EXPECT_NE(c->GetComponent<UIWiggle>(), nullptr);
  Seconds(0.6);
  EXPECT_TRUE(Screenshot("arena_lineup_replace.png"));

  // The card at index 2 is 103, so 201 takes exactly that place and the others keep theirs.
  Tap(popup->SlotCards()[2]->GetGameObject());
  EXPECT_EQ(ArenaLineup::Slots(), (std::vector<int>{101, 102, 201, 104}));
  // The line-up changes with the tap, but the panel needs a moment before it is back to normal.
  Seconds(0.5);
  EXPECT_EQ(popup->State(), ArenaUpHeroPopup::PanelState::Normal);
  EXPECT_EQ(Ids(popup->ListCards()), std::vector<int>{103}) << "the former hero is back in the list";
  for (ArenaHeroCardItem* c : popup->SlotCards()) EXPECT_EQ(c->GetComponent<UIWiggle>(), nullptr);
}

TEST_F(ArenaLineUpEditorTest, InReplaceModeATapOnTheListChangesNothingAndEndsIt) {
  OwnAll({101, 102, 103, 104, 201});
  // Fills the four slots, so setting up 201 leads into replace mode.
  for (int i = 0; i < 4; ++i) HeroManager::SetArenaUpHeroId(std::vector{101, 102, 103, 104}[size_t(i)], i);
  ArenaUpHeroPopup* popup = Open();
  SetUpFromList(popup, 201);
  ASSERT_EQ(popup->State(), ArenaUpHeroPopup::PanelState::SetUpHero);
  // The held hero's own card in the replace panel is not in the line-up.
  Tap(popup->pendingCardHolder->GetComponentInChildren<ArenaHeroCardItem>()->GetGameObject());
  EXPECT_EQ(ArenaLineup::Slots(), (std::vector<int>{101, 102, 103, 104}));
  Seconds(0.5);
  EXPECT_EQ(popup->State(), ArenaUpHeroPopup::PanelState::Normal);
  // The list was put away for the replace panel and has to be back once the mode ends.
  EXPECT_TRUE(popup->scroll_have->ActiveInHierarchy());
}

TEST_F(ArenaLineUpEditorTest, OnlyListCardsOpenTheirStripAndAScrollClosesIt) {
  // Nine heroes remain in the list after one is set up. At four to a row that makes three rows,
  // which gives the list something to scroll.
  OwnAll({101, 102, 103, 104, 201, 202, 203, 205, 301, 302});
  HeroManager::SetArenaUpHeroId(101, 0);
  ArenaUpHeroPopup* popup = Open();
  ArenaHeroCardItem* up = popup->SlotCards().front();
  Tap(up->GetGameObject());
  EXPECT_FALSE(up->Expanded()) << "a line-up card has no strip";

  ArenaHeroCardItem* listed = CardOf(popup->ListCards(), 102);
  Tap(listed->GetGameObject());
  ASSERT_TRUE(listed->Expanded());
  // The list starts at 1, its top. A move of 0.05 is tolerated, so a slightly unsteady tap does
  // not close the strip; the jump to 0.5 below does.
  popup->_scrollRect->SetVerticalNormalizedPosition(0.95f);
  Frames(1);
  EXPECT_TRUE(listed->Expanded()) << "a nudge of 0.05 keeps it";
  popup->_scrollRect->SetVerticalNormalizedPosition(0.5f);
  Frames(1);
  EXPECT_FALSE(listed->Expanded());
}

TEST_F(ArenaLineUpEditorTest, WithEveryOwnedHeroUpTheListIsHiddenAndAShortRowIsPadded) {
  OwnAll({101, 102});
  // Both owned heroes are set up before opening, so the list has nothing to show from the start.
  HeroManager::SetArenaUpHeroId(101, 0);
  HeroManager::SetArenaUpHeroId(102, 1);
  ArenaUpHeroPopup* popup = Open();
  EXPECT_FALSE(popup->containerHave->ActiveSelf());
  EXPECT_FALSE(popup->已有武将分割线->ActiveSelf());

  OwnAll({103, 104, 201});
  // Takes the newly owned heroes into the hero data before the editor is rebuilt from it.
  HeroManager::DealHeroData();
  // Hero id 0 empties the slot. This sends 102 back to the list, which then has four cards and
  // fills its row without padding.
  HeroManager::SetArenaUpHeroId(0, 1);  // the change event rebuilds the editor
  Frames(2);
  EXPECT_EQ(Ids(popup->ListCards()), (std::vector<int>{102, 103, 104, 201}));
  HeroManager::SetArenaUpHeroId(102, 1);
  Frames(2);
  int holders = 0;
  // Adds each comparison as 0 or 1, counting the padding objects by their name.
  for (int i = 0; i < popup->containerHave->ChildCount(); ++i)
    holders += popup->containerHave->GetChild(i)->Name() == "placeHolder";
  EXPECT_EQ(holders, 1) << "three cards in a row of four";
}

using ArenaBadgeTest = HeroScreensTest;

TEST_F(ArenaBadgeTest, ShowsTheTiersFrameAndOneStarPerStepButNoneAtTheTop) {
  engine::GameObject* root = ShellUi::MakeCanvas("Badges");
  // One badge is used for all the cases, so frames and stars left over from the dan before would
  // show up.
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
    // Exactly one frame may be active: the others are checked to be off as well.
    for (int t = 0; t < ArenaDanControl::kTiers; ++t)
      EXPECT_EQ(badge->danObjs[size_t(t)]->ActiveSelf(), t == c.tier) << t;
  }
}

// The page and the battle share one painter per picture: every name the page
// shows has one, and the board's top three wear the result's medals.
TEST_F(ArenaBadgeTest, ThePagesPicturesArePaintedAndTheTopThreeWearTheResultsMedals) {
  ArenaArt::Register();
  const engine::SpritePainters& painters = engine::SpritePainters::Default();
  // Fixed names are listed here; the dan names and numbered frames are added from the config and
  // the tier count, so a dan added later is covered too.
  std::vector<std::string> names{"rank_medal_other", "rank_row_top", "rank_row", "rank_row_player",
                                 "rank_power_red", "rank_power_gray", "icon_edit"};
  ASSERT_FALSE(battle::ExpeditionConfig::GetAllDanDatas().empty());
  for (const auto& dan : battle::ExpeditionConfig::GetAllDanDatas()) names.push_back(dan.rankName);
  for (int t = 0; t < ArenaDanControl::kTiers; ++t) names.push_back("dan_frame_" + std::to_string(t));
  for (const std::string& name : names) EXPECT_TRUE(painters.Has(name)) << name;
  // Paints onto a canvas of a fixed size and returns the pixels row by row, so two pictures are
  // equal only if each pixel is.
  auto paint = [&](const std::string& name) {
    engine::PixelCanvas canvas(48, 48);
    EXPECT_TRUE(painters.Paint(name, canvas)) << name;
    std::vector<engine::Color> pixels;
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < canvas.Width(); ++x) pixels.push_back(canvas.Pixel(x, y));
    return pixels;
  };
  for (int place = 1; place <= 3; ++place) {
    SCOPED_TRACE(place);
    EXPECT_EQ(paint("rank_medal_" + std::to_string(place)), paint("pvp_rank_" + std::to_string(place)));
  }
  EXPECT_NE(paint("rank_medal_other"), paint("pvp_rank_3")) << "the rest show a plate behind the number";
}

TEST_F(ArenaBadgeTest, TheDanRewardListShowsThePlayersDanAndEveryDanHighestFirst) {
  // The score is written to the store before the popup opens, as the popup works out the player's
  // dan from it.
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
  // Compares addresses, so a row must refer to the config's own entry. The config runs from lowest
  // to highest and the list the other way round.
  EXPECT_EQ(rows.front()->RankDanData(), &dans.back());
  EXPECT_EQ(rows.back()->RankDanData(), &dans.front());
  EXPECT_EQ(rows.back()->score->text, std::to_string(dans.front().lowestScore));
  // A view per reward of the dan, the spare ones hidden.
  for (RankRewardItemComponent* row : rows) {
    // A row has a fixed set of reward views. With two rewards, views 0 and 1 are active and the
    // rest are off.
    const size_t rewards = row->RankDanData()->rankWard.size();
    for (size_t i = 0; i < row->rewarditems.size(); ++i)
      EXPECT_EQ(row->rewarditems[i]->GetGameObject()->ActiveSelf(), i < rewards);
  }
  Seconds(0.5);
  EXPECT_TRUE(Screenshot("arena_dan_rewards.png"));
}

// ---- the arena page -----------------------------------------------------

class ArenaPageTest : public HeroScreensTest {
 protected:
  ArenaPageTest() {
    arena::ArenaMatchingInfoManager::ResetForTests();
    // Level 21 is the first at which the page is open; the test of the locked page goes back to
    // 20.
    core::ValueControl::GMGameLevel(21);
  }
  // The flag is static and is set when a battle is entered, so it must not reach the next test.
  ~ArenaPageTest() override { arena::ArenaManager::autoChooseArena = false; }

  // Builds the page inside a canvas of its own, without the rest of the home screen, and runs two
  // frames so that it is filled.
  ArenaPanel* Open() {
    engine::GameObject* root = ShellUi::MakeCanvas("Home");
    engine::GameObject* body = ShellUi::MakePanel(root, "Body", {0, 175, 1080, 1565});
    ArenaPanel::Build(*body);
    Frames(2);
    return ArenaPanel::Find();
  }
  void SetScore(int score) { store.SetInt(economy::PlayerAssetsManager::PrefDan, score); }
  // The top score of the shipped seed board.
  int TopSeedScore() { return arena::ArenaManager::GetRankDatasEntity().RankItemDataEntities.front().Score; }
  int Balance(economy::Currency c) { return economy::PlayerAssetsManager::Instance().GetFinancial(c); }
  // Declared before the scope that installs it, so it is destroyed after that scope has ended.
  progression::testing::FakeRewardCards cards;
  progression::ScopedRewardCardService scopedCards{cards};
};

TEST_F(ArenaPageTest, RowLooksFollowThePlacing) {
  // Placings count from 0 while the shown number counts from 1. Placing 9 is therefore "10", the
  // first with two digits, and takes the second font size.
  struct Case {
    int placling;
    size_t sprite;
    bool number, top, ranked;
    const char* text;
    size_t font;
  } cases[] = {
      {0, 0, false, true, true, "1", 0},
      {2, 2, false, true, true, "3", 0},
      {3, 3, true, false, true, "4", 0},
      {8, 3, true, false, true, "9", 0},
      {9, 3, true, false, true, "10", 1},
      {arena::RankItemDataEntity::kUnranked, 0, false, false, false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placling);
    const RankRowLook look = RankRowLook::Of(c.placling);
    EXPECT_EQ(look.placingSprite, c.sprite);
    EXPECT_EQ(look.showNumber, c.number);
    EXPECT_EQ(look.top, c.top);
    EXPECT_EQ(look.ranked, c.ranked);
    // An unranked row has no number to show, so its text is not compared.
    if (c.ranked) {
      EXPECT_EQ(look.number, c.text);
    }
    EXPECT_EQ(look.fontSizeIndex, c.font);
  }
}

TEST_F(ArenaPageTest, TheRulesAreEightLinesWithoutATrailingBreak) {
  const std::string rules = ArenaPanel::RuleText();
  // Seven breaks between eight lines: an eighth would mean a break after the last line.
  EXPECT_EQ(std::count(rules.begin(), rules.end(), '\n'), 7);
  EXPECT_EQ(rules.rfind("1.竞技场模式", 0), 0u);
  EXPECT_TRUE(rules.ends_with("8.【通行证】每隔一定时间会重置进度，所有物品奖励都会被重置；"));
  ArenaPanel* page = Open();
  Tap(page->GetGameObject()->Find("解锁/规则"));
  EXPECT_TRUE(PopupShows("TextDialogPopup"));
}

TEST_F(ArenaPageTest, ShowsTheTopFiftyWithThePlayerInsertedAndTheOwnRowBelow) {
  ArenaPanel* page = Open();
  ASSERT_NE(page, nullptr);
  const int top = TopSeedScore();
  // Their rewards taken, so no dan popup covers the board.
  for (const auto& dan : battle::ExpeditionConfig::GetAllDanDatas())
    arena::ArenaManager::RecordDanReward(dan.RankDan);
  // One point above the best seed row puts the player first, at placing 0.
  SetScore(top + 1);
  page->Refresh();
  ASSERT_EQ(page->rows.size(), 50u);
  const arena::RankItemDataEntity* first = page->rows.front()->Bound();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsPlayer);
  EXPECT_EQ(first->Placling, 0);
  EXPECT_EQ(page->rows.front()->itemBg->sprite, "rank_row_player");
  EXPECT_EQ(page->rows.front()->placing->sprite, "rank_medal_1");
  // The player takes one of the fifty places, so the last row holds placing 49 and one seed row
  // fewer is shown.
  EXPECT_EQ(page->rows.back()->Bound()->Placling, 49);
  EXPECT_FALSE(page->rows.back()->Bound()->IsPlayer) << "49 computer rows follow";
  EXPECT_EQ(page->playerRankItem->Bound()->Placling, 0);
  EXPECT_EQ(page->rows[9]->placlingText->text, "10");
  // Index 9 shows "10" in the second size and index 8 shows "9" in the first, so the pair pins
  // down where the size changes.
  EXPECT_FLOAT_EQ(page->rows[9]->placlingText->fontSize, page->rows[9]->fontSize[1]);
  EXPECT_FLOAT_EQ(page->rows[8]->placlingText->fontSize, page->rows[8]->fontSize[0]);

  // A score of 0 is too low for the board. The own row stays visible but swaps its placing for the
  // unranked label.
  SetScore(0);
  page->Refresh();
  EXPECT_EQ(page->playerRankItem->Bound()->Placling, arena::RankItemDataEntity::kUnranked);
  EXPECT_TRUE(page->playerRankItem->未上榜->ActiveSelf());
  EXPECT_FALSE(page->playerRankItem->placingObj->ActiveSelf());
  for (auto& row : page->rows) EXPECT_FALSE(row->Bound()->IsPlayer);
  EXPECT_TRUE(DanUpgradeRewardPopup::Offered().empty());

  // Between the two: placed 121st, below the shown fifty.
  const auto board = arena::ArenaManager::GetRankDatasEntity().RankItemDataEntities;
  // One point more than the row at index 120 pushes that row down, and the player takes its place.
  SetScore(board[120].Score + 1);
  page->Refresh();
  // If these two rows were level, the player would pass both and land above 120, so the board has
  // to have a gap here.
  ASSERT_GT(board[119].Score, board[120].Score);
  EXPECT_EQ(page->playerRankItem->Bound()->Placling, 120);
  EXPECT_EQ(page->playerRankItem->placlingText->text, "121");
  // The fifty rows must not include the player, who appears in the own row alone.
  for (auto& row : page->rows) EXPECT_FALSE(row->Bound()->IsPlayer);
  Seconds(0.5);
  EXPECT_TRUE(Screenshot("arena_page.png"));
}

TEST_F(ArenaPageTest, ANameWithMarkupIsDrawnAsTyped) {
  ASSERT_TRUE(arena::ArenaManager::SetPlayerName("<color=#FF0000>x"));
  // On top of the board the name is drawn in three places: the header, the first row and the own
  // row.
  SetScore(TopSeedScore() + 1);
  ArenaPanel* page = Open();
  for (engine::Text* t : {page->headerName.Get(), page->rows.front()->playerName.Get(),
                          page->playerRankItem->playerName.Get()}) {
    EXPECT_EQ(t->text, "<color=#FF0000>x");
    // With rich text on, the markup would be taken as a colour and the player would see a plain
    // "x".
    EXPECT_FALSE(t->richText);
  }
}

TEST_F(ArenaPageTest, TheCounterShowsTheMatchButtonOrTheAdThatBuysThreeMore) {
  ArenaPanel* page = Open();
  EXPECT_EQ(page->text_Time->text, "剩余次数:5/5");
  EXPECT_TRUE(page->button_Matching->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(page->button_AD->GetGameObject()->ActiveSelf());

  for (int i = 0; i < 5; ++i) ASSERT_TRUE(arena::ArenaManager::UseMatch());
  // The matches were used through the manager and not through the page, so the page has to be told
  // to read the count again.
  page->UpdateMatchTime();
  EXPECT_EQ(page->text_Time->text, "剩余次数:0/5");
  EXPECT_FALSE(page->button_Matching->GetGameObject()->ActiveSelf());
  ASSERT_TRUE(page->button_AD->GetGameObject()->ActiveSelf());

  Tap(page->button_AD->GetGameObject());
  ASSERT_EQ(cards.titles, std::vector<std::string>{"看广告增加PVP次数"});
  // The result of the ad is decided here. Until then the page waits with the counter unchanged.
  cards.Settle(progression::BuyResult::Fail);
  EXPECT_EQ(page->text_Time->text, "剩余次数:0/5") << "a failed ad gives nothing";
  Seconds(2.5);  // its tip goes
  Tap(page->button_AD->GetGameObject());
  cards.Settle(progression::BuyResult::Success);
  // The ad adds three to the 0 that were left, and with matches available the two buttons change
  // places again.
  EXPECT_EQ(page->text_Time->text, "剩余次数:3/5");
  EXPECT_TRUE(page->button_Matching->GetGameObject()->ActiveSelf());
}

TEST_F(ArenaPageTest, AtLevelTwentyThePageIsLockedButCountsItsMatches) {
  // Set before the page is built, since the constructor has already raised the level to 21.
  core::ValueControl::GMGameLevel(20);
  ArenaPanel* page = Open();
  EXPECT_FALSE(page->解锁->ActiveSelf());
  EXPECT_TRUE(page->未解锁->ActiveSelf());
  EXPECT_EQ(page->lockText->text, "通过20关后开放");
  EXPECT_EQ(page->text_Time->text, "剩余次数:5/5");
  EXPECT_EQ(store.GetString(arena::ArenaManager::RankDataEntityRecords, ""), "") << "no board made";
}

TEST_F(ArenaPageTest, EveryOwedDanGetsOnePopupInTurnAndItsRewardIsGrantedOnce) {
  const auto& dans = battle::ExpeditionConfig::GetAllDanDatas();
  // The lowest score of the second dan is enough to reach it, and the first dan is owed along with
  // it.
  SetScore(dans[1].lowestScore);  // the first two dans reached
  ArenaPanel* page = Open();
  using battle::RankDan;
  EXPECT_EQ(DanUpgradeRewardPopup::Offered(), (std::vector<RankDan>{dans[0].RankDan, dans[1].RankDan}));
  // The dans are still unclaimed, so a second look finds them owed again; the offers already made
  // have to be remembered.
  page->Refresh();  // shown again while the popups wait: no second offer
  EXPECT_EQ(DanUpgradeRewardPopup::Offered().size(), 2u);
  engine::ViewManager& views = engine::ViewManager::Instance();
  EXPECT_EQ(views.WaitingCount(), 1) << "one shows, the other waits its turn";
  Seconds(0.5);
  EXPECT_TRUE(Screenshot("arena_dan_upgrade.png"));

  // Taken before the claim, so the check does not depend on the starting balance.
  const int gold = Balance(economy::Currency::Gold);
  auto* first = views.TopShowing()->View<DanUpgradeRewardPopup>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->rankDan, dans[0].RankDan);
  EXPECT_EQ(first->段位提升提示->text,
            "您本赛季达到" + battle::RankDanName(dans[0].RankDan) + "，可获取以下奖励");
  const int worth = dans[0].rankWard.front().count();
  Tap(first->领取按钮->GetGameObject());
  EXPECT_EQ(Balance(economy::Currency::Gold), gold + worth);
  EXPECT_TRUE(arena::ArenaManager::IsDanRewardTaken(dans[0].RankDan));
  EXPECT_FALSE(arena::ArenaManager::IsDanRewardTaken(dans[1].RankDan));
  // A second claim of the same dan returns no rewards and must leave the balance as it is, which
  // the next line checks.
  EXPECT_TRUE(DanUpgradeRewardPopup::ClaimDanReward(dans[0].RankDan).empty()) << "taken once";
  EXPECT_EQ(Balance(economy::Currency::Gold), gold + worth);

  // The credited rewards show, then the next dan's popup.
  Seconds(1);
  EXPECT_TRUE(views.IsShowing("RewardPopup"));
  // The reward popup holds up the queue: the second dan's popup shows only once this one is
  // hidden.
  views.Hide("RewardPopup");
  Seconds(1);
  auto* second = views.TopShowing()->View<DanUpgradeRewardPopup>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->rankDan, dans[1].RankDan);
  Tap(second->领取按钮->GetGameObject());
  EXPECT_TRUE(arena::ArenaManager::CheckDanUpgradeReward().empty());
  Seconds(1);
  // An offer is forgotten once its popup is done, and with both rewards recorded as taken the
  // refresh below finds nothing new.
  EXPECT_TRUE(DanUpgradeRewardPopup::Offered().empty());
  page->Refresh();
  EXPECT_TRUE(DanUpgradeRewardPopup::Offered().empty()) << "nothing owed any more";
}

TEST_F(ArenaPageTest, TheFirstRenameIsFreeAndALaterOneWaitsForItsAd) {
  ArenaPanel* page = Open();
  ASSERT_NE(page, nullptr);
  Tap(page->GetGameObject()->Find("解锁/改名"));
  // The tap has opened the popup already; this second call is how the test gets hold of its view.
  ArenaChangeNameView* view = ArenaChangeNameView::ShowChangeNamePopup();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->inputField_Name->GetText(), arena::ArenaManager::GetPlayerName());
  EXPECT_FALSE(view->ADIcon->ActiveSelf());
  Seconds(0.5);
  EXPECT_TRUE(Screenshot("arena_rename.png"));

  // A name made of blanks is empty after trimming, so it is refused like an empty one.
  view->inputField_Name->SetText("   ");
  Tap(view->button_ChangeName->GetGameObject());
  EXPECT_EQ(Tip(), std::optional<std::string>("名字不能为空"));
  EXPECT_TRUE(PopupShows(arena::ArenaChangeNameManager::PopupName)) << "a refusal keeps it open";
  Seconds(1.5);  // the tip goes

  view->inputField_Name->SetText(
      arena::ArenaManager::GetRankDatasEntity().RankItemDataEntities[120].PlayerName);
  Tap(view->button_ChangeName->GetGameObject());
  EXPECT_EQ(Tip(), std::optional<std::string>("名字已存在")) << "a seed name, even outside the top 50";
  Seconds(1.5);

  // The tap gives the field the focus, so that the text and the Enter key below reach it as typed
  // input. SetText alone would not show that typing works.
  Tap(view->inputField_Name->GetGameObject());
  view->inputField_Name->SetText("");
  fe->GetInput().TextInput("  常山少年 ");
  fe->GetInput().KeyDown(engine::Key::Enter);
  Frames(2);
  EXPECT_TRUE(arena::ArenaChangeNameManager::IsFirstInputEnd()) << "the tutorial sees the typed name";
  Tap(view->button_ChangeName->GetGameObject());
  EXPECT_EQ(arena::ArenaManager::GetPlayerName(), "常山少年") << "trimmed";
  EXPECT_EQ(page->headerName->text, "常山少年") << "the page shows it at once";
  EXPECT_TRUE(cards.titles.empty()) << "the first change is free";
  Seconds(0.5);

  // The view from the first opening is read again below, so the popup has to reuse the same object
  // and bring its ad icon up to date.
  ArenaChangeNameView::ShowChangeNamePopup();
  Frames(2);
  EXPECT_TRUE(view->ADIcon->ActiveSelf());
  view->inputField_Name->SetText("关云长");
  Tap(view->button_ChangeName->GetGameObject());
  ASSERT_EQ(cards.titles, std::vector<std::string>{"竞技场看广告改名字"});
  cards.Settle(progression::BuyResult::Fail);
  // A failed ad leaves the old name in place, and the popup stays open so the same name can be
  // tried again.
  EXPECT_EQ(arena::ArenaManager::GetPlayerName(), "常山少年");
  Seconds(2.5);
  Tap(view->button_ChangeName->GetGameObject());
  cards.Settle(progression::BuyResult::Success);
  EXPECT_EQ(arena::ArenaManager::GetPlayerName(), "关云长");
  EXPECT_EQ(page->headerName->text, "关云长");
}

TEST_F(ArenaPageTest, TheFirstEndedSearchUsesAMatchAndTheBattleIsEnteredWithTheShownOpponent) {
  ArenaPanel* page = Open();
  Tap(page->button_Matching->GetGameObject());
  MatchingPopup* popup = MatchingPopup::ShowMatchingPopup();
  ASSERT_NE(popup, nullptr);
  // After one second the search is still running, so it can be cancelled and no match has been
  // used.
  Seconds(1);
  EXPECT_EQ(arena::ArenaManager::GetCurrentTime(), 5) << "searching: nothing used yet";
  EXPECT_TRUE(popup->取消按钮->ActiveSelf());
  // By now the search has ended. That moment uses the match, and cancelling is no longer offered.
  Seconds(5);
  EXPECT_EQ(arena::ArenaManager::GetCurrentTime(), 4);
  EXPECT_FALSE(popup->取消按钮->ActiveSelf());
  EXPECT_TRUE(popup->匹配成功特效->ActiveSelf());
  EXPECT_EQ(popup->playerInfos[0]->playerName->text, arena::ArenaMatchingInfoManager::GetName(0));
  EXPECT_TRUE(Screenshot("arena_matching.png"));

  Tap(popup->匹配成功特效->Find("进入战斗"));
  ASSERT_TRUE(arena::ArenaMatchingInfoManager::GetEnteredMatch().has_value());
  // The entered match must carry the name the popup showed, which ties the battle to the opponent
  // the player saw.
  EXPECT_EQ(arena::ArenaMatchingInfoManager::GetEnteredMatch()->names.front(),
            popup->playerInfos[0]->playerName->text);
  EXPECT_TRUE(arena::ArenaManager::autoChooseArena);
  EXPECT_EQ(arena::ArenaMatchingInfoManager::ArenaTimes(), 1);
  // Gives the popup time to close after the battle was chosen.
  Seconds(0.5);
  EXPECT_FALSE(PopupShows(MatchingPopup::PopupName)) << "not left over the battle";
}

}  // namespace
}  // namespace siege::shell::testing
