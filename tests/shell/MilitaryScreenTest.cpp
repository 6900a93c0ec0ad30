/*
 * Works the military screen from its page preview to the result popup. `Open` sets the game level,
 * installs the pages and shows the preview; the tests then tap parts found by path below a card
 * and read back levels, money, cost reasons and reported role levels. Levels and gate starts
 * belong to `MilitaryManager`, which is called statically, so a test sets them before `Open` or
 * calls `InitInfo` on the card afterwards. Ads are answered by a fake service when the test
 * settles them.
 */
#include "HeroScreensFixture.h"
#include "engine/Button.h"
#include "progression/FakeRewardCards.h"
#include "progression/MilitaryManager.h"
#include "progression/SoldierConfig.h"
#include "shell/heroes/HeroPages.h"
#include "shell/military/MilitaryPanel.h"
#include "shell/military/MilitaryResultPopup.h"
#include "shell/military/UpGradeBase.h"

namespace siege::shell::testing {
namespace {

using progression::HeroLevel;
using progression::MilitaryKind;
using progression::MilitaryManager;

class MilitaryPageTest : public HeroScreensTest {
 protected:
  // The level is set before the pages are built. The panel is looked up by path after two frames,
  // and null comes back if it is not there. Destroy a page opened earlier in the same test first,
  // because the lookup by name could find the old one.
  MilitaryPanel* Open(int gameLevel) {
    core::ValueControl::GMGameLevel(gameLevel);
    InstallHeroAndMilitaryPages();
    EXPECT_TRUE(ShowPagePreview("军事"));
    Frames(2);
    engine::GameObject* o = world->FindObject("PagePreview_军事/Page/MilitaryPanel");
    return o ? o->GetComponent<MilitaryPanel>() : nullptr;
  }
  // The path is relative to the card's own object; a kind without a card on the page gives null.
  engine::GameObject* Part(MilitaryPanel* page, MilitaryKind kind, const std::string& path) {
    UpGradeBase* card = page->Card(kind);
    return card ? card->GetGameObject()->Find(path) : nullptr;
  }
  // Asks the whole parent chain, so a part below an inactive parent counts as hidden. A missing
  // part also gives false, so this alone does not tell a hidden part from an absent one.
  bool Visible(MilitaryPanel* page, MilitaryKind kind, const std::string& path) {
    engine::GameObject* o = Part(page, kind, path);
    return o && o->ActiveInHierarchy();
  }
  // Reads the popup's view without checking that it is on screen; `PopupShows` is the check for
  // that.
  UpLevelOrUpgradePopup* Result() {
    return engine::ViewManager::Instance()
        .Fetch(UpLevelOrUpgradePopup::PopupName)
        ->View<UpLevelOrUpgradePopup>();
  }
};

TEST_F(MilitaryPageTest, TheScreenOpensAtItsUnlockLevel) {
  MilitaryPanel* page = Open(core::ValueControl::MilitaryUnLock);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->未解锁->ActiveInHierarchy());
  EXPECT_FALSE(page->军事内容->ActiveInHierarchy());
  world->Destroy(Find("PagePreview_军事"));
  Frames(1);
  // Open once its unlock level is cleared, as the tab's cover says.
  page = Open(core::ValueControl::MilitaryUnLock + 1);
  EXPECT_FALSE(page->未解锁->ActiveInHierarchy());
  EXPECT_TRUE(page->军事内容->ActiveInHierarchy());
  // The cavalry opens later; its card is covered with its unlock level.
  EXPECT_TRUE(Visible(page, MilitaryKind::HighSoldier, "未解锁"));
  EXPECT_EQ(TextOf(Part(page, MilitaryKind::HighSoldier, "未解锁/未解锁文本")), "通关10关后解锁");
  EXPECT_FALSE(Visible(page, MilitaryKind::LowSoldier, "未解锁"));
}

TEST_F(MilitaryPageTest, LevelUpChargesGoldWithItsReasonOrSaysWhyNot) {
  // `soldierPage` decides whether the building tab has to be tapped, which group name the report
  // must carry, and the screenshot's name.
  struct Case {
    MilitaryKind kind;
    const char* reason;
    bool soldierPage;
  } cases[] = {{MilitaryKind::LowSoldier, "士兵升级", true}, {MilitaryKind::LowBarracks, "建筑升级", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    store.DeleteAll();
    sink->events.clear();
    MilitaryPanel* page = Open(6);
    if (!c.soldierPage) Tap(page->建筑Tog->GetGameObject());
    // The price is asked from the manager, so the test holds whatever the configured cost is.
    const int cost = MilitaryManager::GetUpLevelGold(c.kind);
    EXPECT_EQ(TextOf(Part(page, c.kind, "upgradeCost/Text")), std::to_string(cost));
    // One gold short: the level stays 1, nothing is charged or reported, and the tip names the
    // full price, not the missing coin. With exactly the price the step goes through and leaves 0,
    // so the limit is inclusive.
    SetGold(cost - 1);
    Tap(Part(page, c.kind, "normalUpGradeBtn"));
    EXPECT_EQ(MilitaryManager::GetLevel(c.kind), HeroLevel::OnlyLevel(1));
    EXPECT_EQ(Tip(), "金币不足，升级需要" + std::to_string(cost) + "金币");
    EXPECT_TRUE(CostMethods().empty());
    EXPECT_TRUE(RoleLevels().empty()) << "a refused step reports nothing";
    SetGold(cost);
    Tap(Part(page, c.kind, "normalUpGradeBtn"));
    EXPECT_EQ(MilitaryManager::GetLevel(c.kind), HeroLevel::OnlyLevel(2));
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(CostMethods(), std::vector<std::string>{c.reason});
    // The report reads action/group/level with the level just reached, for example 升级/士兵/2.
    EXPECT_EQ(RoleLevels(),
              std::vector<std::string>{std::string("升级/") + (c.soldierPage ? "士兵" : "建筑") + "/2"});
    EXPECT_EQ(TextOf(Part(page, c.kind, "level")), "Lv.2");
    Seconds(0.7);
    EXPECT_TRUE(Screenshot(c.soldierPage ? "military_soldiers.png" : "military_buildings.png"));
    world->Destroy(Find("PagePreview_军事"));
    Frames(1);
  }
}

TEST_F(MilitaryPageTest, AGateTakesAWatchedAdOrOpensItsFreeStepAfterTheWait) {
  // While `scoped` lives, ad requests land in `cards`: `titles` records each one, and it stays
  // open until `Settle` gives its result.
  progression::testing::FakeRewardCards cards;
  progression::ScopedRewardCardService scoped(cards);
  // Level 5 is a gate. Both kinds start their wait before the page opens, so the soldier card
  // comes up with the full 5:00 and the ad button in place of the normal one.
  for (MilitaryKind kind : {MilitaryKind::LowSoldier, MilitaryKind::LowBarracks}) {
    MilitaryManager::SetLevel(kind, HeroLevel::OnlyLevel(5));
    MilitaryManager::MarkBreakThroughStart(kind);
  }
  MilitaryPanel* page = Open(6);
  const MilitaryKind soldier = MilitaryKind::LowSoldier;
  EXPECT_TRUE(Visible(page, soldier, "adUpGradeBtn"));
  EXPECT_FALSE(Visible(page, soldier, "normalUpGradeBtn"));
  EXPECT_EQ(TextOf(Part(page, soldier, "breakThroughTime")), "突破倒计时 5:00");

  Tap(Part(page, soldier, "adUpGradeBtn"));
  ASSERT_EQ(cards.titles, std::vector<std::string>{"士兵突破"});
  // A failed ad leaves the level at 5 and the gate's button usable, so the next tap can ask again.
  cards.Settle(progression::BuyResult::Fail);
  Frames(2);
  EXPECT_EQ(MilitaryManager::GetLevel(soldier), HeroLevel::OnlyLevel(5));
  EXPECT_EQ(Tip(), "广告尚未加载，请稍后重试");
  Tap(Part(page, soldier, "adUpGradeBtn"));
  cards.Settle(progression::BuyResult::Success);
  Frames(2);
  EXPECT_EQ(MilitaryManager::GetLevel(soldier), HeroLevel::OnlyLevel(6));
  EXPECT_TRUE(PopupShows(UpLevelOrUpgradePopup::PopupName));
  EXPECT_EQ(Result()->Model().title, "突破成功");
  EXPECT_TRUE(Visible(page, soldier, "normalUpGradeBtn"));
  engine::ViewManager::Instance().HideAll();
  Seconds(0.3);

  // The building page: the wait runs out while the card shows.
  Tap(page->建筑Tog->GetGameObject());
  const MilitaryKind barracks = MilitaryKind::LowBarracks;
  EXPECT_TRUE(Visible(page, barracks, "adUpGradeBtn"));
  // 300000 ms is the whole 5:00 wait. The page then runs on for 1.1 s with no tap and no
  // `InitInfo`, so the swap from the ad button to the free one must come from the card itself.
  clock.AdvanceMillis(300'000);
  Seconds(1.1);
  EXPECT_FALSE(Visible(page, barracks, "adUpGradeBtn"));
  ASSERT_TRUE(Visible(page, barracks, "freeUpGradeBtn"));
  Tap(Part(page, barracks, "freeUpGradeBtn"));
  EXPECT_EQ(MilitaryManager::GetLevel(barracks), HeroLevel::OnlyLevel(6));
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(Result()->Model().title, "突破成功");
  Seconds(0.5);
  EXPECT_TRUE(Screenshot("military_result_breakthrough.png"));
}

// The screen closed while the gate's ad ran: the watched breakthrough is
// still taken, and reported.
TEST_F(MilitaryPageTest, AGateWatchedAfterItsScreenClosedStillOpens) {
  progression::testing::FakeRewardCards cards;
  progression::ScopedRewardCardService scoped(cards);
  MilitaryManager::SetLevel(MilitaryKind::LowSoldier, HeroLevel::OnlyLevel(5));
  MilitaryManager::MarkBreakThroughStart(MilitaryKind::LowSoldier);
  MilitaryPanel* page = Open(6);
  Tap(Part(page, MilitaryKind::LowSoldier, "adUpGradeBtn"));
  ASSERT_EQ(cards.titles.size(), 1u);
  // The request is still open when its card is destroyed, so taking the step cannot depend on the
  // card. The events are cleared after that, which leaves only the report made by the settled ad.
  world->Destroy(Find("PagePreview_军事"));
  Frames(1);
  sink->events.clear();
  cards.Settle(progression::BuyResult::Success);
  Frames(1);
  EXPECT_EQ(MilitaryManager::GetLevel(MilitaryKind::LowSoldier), HeroLevel::OnlyLevel(6));
  EXPECT_EQ(RoleLevels(), std::vector<std::string>{"升级/士兵/6"});
}

TEST_F(MilitaryPageTest, AwakeningChargesDiamondsOnceItsLevelIsReached) {
  const int needed = MilitaryManager::GetAwakenLevel(MilitaryKind::LowSoldier);
  const int diamonds = MilitaryManager::GetAwakenCost(MilitaryKind::LowSoldier);
  MilitaryManager::SetLevel(MilitaryKind::LowSoldier, HeroLevel::OnlyLevel(needed - 1));
  // Ten diamonds above the price: a balance of 10 at the end shows that exactly the price was
  // charged.
  store.SetInt("diamondNumberData", diamonds + 10);
  MilitaryPanel* page = Open(6);
  auto* awaken = Part(page, MilitaryKind::LowSoldier, "awakenBtn")->GetComponent<engine::Button>();
  EXPECT_FALSE(awaken->interactable);
  EXPECT_EQ(TextOf(Part(page, MilitaryKind::LowSoldier, "awakenBtn/Text")),
            "等级" + std::to_string(needed) + "觉醒");

  MilitaryManager::SetLevel(MilitaryKind::LowSoldier, HeroLevel::OnlyLevel(needed));
  // The level was set on the manager and not through the card, so the card is told to read it
  // again.
  page->Card(MilitaryKind::LowSoldier)->InitInfo();
  EXPECT_TRUE(awaken->interactable);
  EXPECT_TRUE(Visible(page, MilitaryKind::LowSoldier, "awakeCost"));
  Tap(awaken->GetGameObject());
  // Awakening sets the first number to 1 and keeps the level at `needed`. The report below carries
  // that 1, not the level.
  EXPECT_EQ(MilitaryManager::GetLevel(MilitaryKind::LowSoldier), HeroLevel::Create(1, needed));
  EXPECT_EQ(economy::PlayerAssetsManager::Instance().GetFinancial(economy::Currency::Diamond), 10);
  EXPECT_EQ(CostMethods(), std::vector<std::string>{"士兵觉醒"});
  EXPECT_EQ(RoleLevels(), std::vector<std::string>{"觉醒/士兵/1"});
  EXPECT_EQ(Result()->Model().title, "觉醒成功");
  EXPECT_FALSE(Result()->Model().skillText.empty());
  Seconds(0.5);
  EXPECT_TRUE(Screenshot("military_result_awaken.png"));
}

TEST_F(MilitaryPageTest, ANewlyUnlockedKindShowsItsNoteUntilItIsAcknowledged) {
  MilitaryPanel* page = Open(6);  // the tower opens after level 5
  Tap(page->建筑Tog->GetGameObject());
  ASSERT_TRUE(Visible(page, MilitaryKind::Turret, "UnLockTips/解锁"));
  Tap(Part(page, MilitaryKind::Turret, "UnLockTips/解锁"));
  EXPECT_FALSE(Visible(page, MilitaryKind::Turret, "UnLockTips/解锁"));
  // The acknowledgement is stored under a key that ends in the kind's name, and `IsNeedUnlock` is
  // false from then on.
  EXPECT_TRUE(store.HasKey("UnlockRecordTurret"));
  EXPECT_FALSE(MilitaryManager::IsNeedUnlock(MilitaryKind::Turret));
}

}  // namespace
}  // namespace siege::shell::testing
