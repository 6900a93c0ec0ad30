/*
 * Drives the player's balances, asset listeners and icon lookups through the manager that the
 * economy fixture supplies along with a key-value store and an event sink. A balance change is
 * followed along its whole path: the returned number, the value stored under the currency's key,
 * the listener call and the analytics event have to agree. The tutorial flag and switched-off
 * analytics each cut that path at a different point, and their tests show what still gets through.
 * Icon lookups take their names from a sprite set or a config, and tests that need particular ones
 * install them before asking.
 */
#include "economy/PlayerAssetsManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/economy/EconomyFixture.h"

namespace siege::economy {
namespace {

using Items = std::vector<std::string>;

class PlayerAssetsTest : public testing::EconomyTest {};

// Analytics receives these names as text, so they are compared character for character. A value
// outside the enum, here 26 and -1, comes back as its decimal digits instead of failing.
TEST(MoneyMethodsTest, NamesAreSentVerbatimAndUnknownValuesAsNumbers) {
  struct Case {
    MoneyMethods method;
    const char* name;
  };
  for (const Case& c :
       {Case{MoneyMethods::GM, "GM"}, Case{MoneyMethods::结算, "结算"},
        Case{MoneyMethods::通用资源补充弹窗, "通用资源补充弹窗"},
        Case{MoneyMethods::神秘商店免费领取3, "神秘商店免费领取3"},
        Case{MoneyMethods::通行证重置, "通行证重置"}, Case{static_cast<MoneyMethods>(26), "26"},
        Case{static_cast<MoneyMethods>(-1), "-1"}}) {
    EXPECT_EQ(MoneyMethodsName(c.method), c.name);
  }
  // Pins the numbers behind two names, so a reordering of the enum that moves either one fails
  // here.
  EXPECT_EQ(static_cast<int>(MoneyMethods::多倍领取), 5);
  EXPECT_EQ(static_cast<int>(MoneyMethods::段位提升奖励), 23);
}

// Runs one change per row and compares its four effects: return value, stored balance, listener
// call and event. A change that would take the balance below zero is refused as a whole: it
// returns -1, stores nothing, raises nothing and logs a message.
TEST_F(PlayerAssetsTest, ChangeFinancial) {
  struct Case {
    const char* name;
    Currency currency;
    int start;
    int delta;
    MoneyMethods method;
    // The new balance, or -1 when the change is refused.
    int returned;
    int stored;
    const char* event;  // nullptr: nothing raised or reported
    // Compared as a whole list, so the order of the fields counts as well as their text.
    Items items;
  };
  // The last two rows sit at the limits of int. From INT_MAX - 5 a credit of 100 stops at INT_MAX,
  // and the event reports 5, the amount really added, not 100. From INT_MAX a delta of INT_MIN
  // would leave -1, which is below zero and therefore a refused debt. A delta of 0 counts as a
  // credit and still raises its event.
  const Case cases[] = {
      {"debt refused", Currency::Diamond, 30, -50, MoneyMethods::通用资源补充弹窗, -1, 30, nullptr, {}},
      {"charge to zero",
       Currency::Diamond,
       30,
       -30,
       MoneyMethods::通用资源补充弹窗,
       0,
       0,
       "cost_items",
       {"item_type:钻石", "item_num:-30", "method:通用资源补充弹窗", "item_left:0"}},
      {"zero is a credit",
       Currency::Gold,
       70,
       0,
       MoneyMethods::结算,
       70,
       70,
       "get_items",
       {"item_type:金币", "item_num:0", "method:结算", "item_left:70"}},
      {"credit",
       Currency::Gold,
       0,
       500,
       MoneyMethods::商店获取免费金币,
       500,
       500,
       "get_items",
       {"item_type:金币", "item_num:500", "method:商店获取免费金币", "item_left:500"}},
      {"dan score",
       Currency::DanScore,
       10,
       25,
       MoneyMethods::段位提升奖励,
       35,
       35,
       "get_items",
       {"item_type:段位积分", "item_num:25", "method:段位提升奖励", "item_left:35"}},
      {"pass-card score",
       Currency::PassCardScore,
       5,
       -5,
       MoneyMethods::通行证重置,
       0,
       0,
       "cost_items",
       {"item_type:通行证积分", "item_num:-5", "method:通行证重置", "item_left:0"}},
      {"credit past the top stops at the top",
       Currency::Gold,
       INT_MAX - 5,
       100,
       MoneyMethods::GM,
       INT_MAX,
       INT_MAX,
       "get_items",
       {"item_type:金币", "item_num:5", "method:GM", "item_left:2147483647"}},
      {"smallest delta is a refused debt",
       Currency::Gold,
       INT_MAX,
       INT_MIN,
       MoneyMethods::GM,
       -1,
       INT_MAX,
       nullptr,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store and the sink are shared by the rows, so both are emptied or the previous row's
    // balance and events would leak into this one.
    store.DeleteAll();
    sink->events.clear();
    const std::string key = PlayerAssetsManager::GetKey(c.currency);
    store.SetInt(key, c.start);
    int raised = 0;
    int sub = Assets().AddAssetListener([&](PlayAssetType type) {
      EXPECT_EQ(type, PlayAssetType::Financial);
      ++raised;
    });
    engine::LogCapture log;
    EXPECT_EQ(Assets().ChangeFinancial(c.currency, c.delta, c.method), c.returned);
    EXPECT_EQ(store.GetInt(key), c.stored);
    EXPECT_EQ(Assets().GetFinancial(c.currency), c.stored);
    // The listener holds a reference to this iteration's counter, so it has to be removed before
    // the iteration ends.
    Assets().RemoveAssetListener(sub);
    if (c.event) {
      EXPECT_EQ(raised, 1);
      EXPECT_EQ(OnlyEvent(c.event), c.items);
    } else {
      EXPECT_EQ(raised, 0);
      EXPECT_TRUE(sink->events.empty());
      EXPECT_TRUE(log.Contains("不能欠债哦"));
    }
  }
}

// Writes through the manager and reads the store by literal key, because renaming a key would lose
// the balances already saved under it. Currency 9 is not in the enum: its key is built from the
// number and its display name is empty.
TEST_F(PlayerAssetsTest, BalancesLiveUnderTheirKeys) {
  struct Case {
    Currency currency;
    const char* key;
    const char* name;
  };
  for (const Case& c :
       {Case{Currency::Gold, "goldNumberData", "金币"}, Case{Currency::Diamond, "diamondNumberData", "钻石"},
        Case{Currency::DanScore, "danNumberData", "段位积分"},
        Case{Currency::PassCardScore, "passCardNumberData", "通行证积分"},
        Case{static_cast<Currency>(9), "PlayerAssets.9", ""}}) {
    EXPECT_EQ(PlayerAssetsManager::GetKey(c.currency), c.key);
    EXPECT_EQ(PlayerAssetsManager::GetDisplayName(c.currency), c.name);
    EXPECT_EQ(Assets().GetFinancial(c.currency), 0);  // absent reads 0
    Assets().ChangeFinancial(c.currency, 12, MoneyMethods::GM);
    EXPECT_EQ(store.GetInt(c.key), 12);
  }
}

// While the flag is set, both balances asked for read 99999, and the next change is dropped: it
// returns 1, clears the flag and leaves the stored 40 alone. After that the real balance counts
// again, so -500 against 40 is refused with -1 and -40 leaves 0.
TEST_F(PlayerAssetsTest, TutorialFlagDropsOneChangeThenBalancesReadTrue) {
  store.SetInt("goldNumberData", 40);
  PlayerAssetsManager::Cheating = true;
  EXPECT_EQ(Assets().GetFinancial(Currency::Gold), 99999);
  EXPECT_EQ(Assets().GetFinancial(Currency::PassCardScore), 99999);
  engine::LogCapture log;
  EXPECT_EQ(Assets().ChangeFinancial(Currency::Gold, -500, MoneyMethods::升级武将), 1);
  EXPECT_TRUE(log.Contains("作弊，返回1"));
  EXPECT_FALSE(PlayerAssetsManager::Cheating);
  EXPECT_EQ(store.GetInt("goldNumberData"), 40);
  EXPECT_TRUE(sink->events.empty());
  EXPECT_EQ(Assets().ChangeFinancial(Currency::Gold, -500, MoneyMethods::升级武将), -1);
  EXPECT_EQ(Assets().ChangeFinancial(Currency::Gold, -40, MoneyMethods::升级武将), 0);
}

TEST_F(PlayerAssetsTest, ChangeIsStoredButNotSentWhileAnalyticsIsOff) {
  // Resetting the hub leaves reporting off, so the change below must reach the store without
  // reaching the sink.
  hub::QXHub::ResetForTests();
  engine::LogCapture log;
  EXPECT_EQ(Assets().ChangeFinancial(Currency::Gold, 10, MoneyMethods::离线), 10);
  EXPECT_TRUE(log.Contains("没有开启埋点上报"));
  EXPECT_TRUE(sink->events.empty());
  EXPECT_EQ(store.GetInt("goldNumberData"), 10);
}

// Removing a listener from inside its own call must not disturb the round in progress. The first
// listener hears one of the two changes, while the second hears both, including the one during
// which the first left.
TEST_F(PlayerAssetsTest, ListenerThatLeavesDuringTheEventIsNotCalledAgain) {
  int first = 0, second = 0;
  // Declared ahead of the lambda because the lambda captures it by reference; it gets its value
  // when the registration returns, before an event can read it.
  int firstId = 0;
  firstId = Assets().AddAssetListener([&](PlayAssetType) {
    ++first;
    Assets().RemoveAssetListener(firstId);
  });
  Assets().AddAssetListener([&](PlayAssetType) { ++second; });
  Assets().ChangeFinancial(Currency::Gold, 1, MoneyMethods::GM);
  Assets().ChangeFinancial(Currency::Gold, 1, MoneyMethods::GM);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

// For hero 101 the card, round and fragment icons are hero_101 with no suffix, _r and _sp, while
// the portrait goes by the hero's name. Square and skill icons have no matching sprite in this
// set, so they give nullopt rather than a name that cannot be drawn.
TEST_F(PlayerAssetsTest, HeroIconsAreSpriteNamesOfTheIconSet) {
  Assets().SetIconNames(std::vector<std::string>{"hero_101", "hero_101_r", "hero_101_sp", "司马懿"});
  struct Case {
    HeroIconType type;
    std::optional<std::string> sprite;
  };
  for (const Case& c : {Case{HeroIconType::Card, "hero_101"}, Case{HeroIconType::Round, "hero_101_r"},
                        Case{HeroIconType::Fragment, "hero_101_sp"}, Case{HeroIconType::Square, std::nullopt},
                        Case{HeroIconType::Skill, std::nullopt}, Case{HeroIconType::Portrait, "司马懿"}}) {
    EXPECT_EQ(Assets().GetHeroIcon(101, c.type), c.sprite) << static_cast<int>(c.type);
  }
  EXPECT_EQ(Assets().GetHeroIcon(999, HeroIconType::Round), std::nullopt);
  // An icon type outside the enum throws, unlike a missing sprite, which is an ordinary empty
  // answer.
  EXPECT_THROW(Assets().GetHeroIcon(101, static_cast<HeroIconType>(6)), std::out_of_range);
  EXPECT_EQ(Assets().GetIcon("hero_101_f"), std::nullopt);
  // Without its own set, the icon set is whatever the renderer can draw.
  Assets().SetIconNames(std::nullopt);
  EXPECT_EQ(Assets().GetIcon("public_icon_jianta"), "public_icon_jianta");
}

TEST_F(PlayerAssetsTest, PicturesComeFromTheConfigAsset) {
  PlayerAssetsConfig config = PlayerAssetsConfig::FromJson(R"({
    "iconData": [{"currency": 1, "icon": "gem"}],
    "signInIconDatas": [{"bonusType": 3, "icons": ["frag_1", "frag_2"]}],
    "heroModes": [{"HeroType": 302, "Mode": "Hero/LvBu"}],
    "heroReviveEffectGlow": "Effect/ReviveGlow",
    "heroLeftDialogueIcons": [{"HeroType": 201, "icon": "liubei_left"}],
    "pvpGameOverIconDatas": [{"ranking": 0, "icon_Bg": "bg1", "icon_Title": "t1", "icon_Ranking": "r1"}],
    "pvpGameOverByTimeOverIconDatas": [{"ranking": 0, "icon_Bg": "bg2", "icon_Title": "t2", "icon_Ranking": "r2"}]
  })");
  Assets().SetConfig(config);
  EXPECT_EQ(Assets().GetIcon(Currency::Diamond), "gem");
  // An installed config replaces the built-in currency icons entirely: gold has no row in it and
  // gets nothing, not the default.
  EXPECT_EQ(Assets().GetIcon(Currency::Gold), std::nullopt);
  // The index into a bonus type's icons starts at 0, so 1 picks the second name. An index past the
  // end and a bonus type without a row both give nullopt.
  EXPECT_EQ(Assets().GetSignInIcon(BonusType::HeroFragment, 1), "frag_2");
  EXPECT_EQ(Assets().GetSignInIcon(BonusType::HeroFragment, 2), std::nullopt);
  EXPECT_EQ(Assets().GetSignInIcon(BonusType::Gold, 0), std::nullopt);
  EXPECT_EQ(Assets().GetHeroMode(302), "Hero/LvBu");
  EXPECT_EQ(Assets().GetHeroReviveEffectGlow(), "Effect/ReviveGlow");
  EXPECT_EQ(Assets().GetLeftDialogueIcon(201), "liubei_left");
  // The flag chooses between the two game-over tables. Both hold ranking 0 with different
  // pictures, so reading the wrong table would show.
  EXPECT_EQ(Assets().GetPVPGameOverIcon(0, true)->icon_Bg, "bg2");
  EXPECT_EQ(Assets().GetPVPGameOverIcon(0, false)->icon_Bg, "bg1");
  EXPECT_EQ(Assets().GetPVPGameOverIcon(2, false), std::nullopt);
  // Text that is cut off is rejected with an exception instead of yielding a partly filled config.
  EXPECT_THROW(PlayerAssetsConfig::FromJson("{\"iconData\": 5"), std::invalid_argument);
}

// No config is installed here, which is what makes the built-in names apply.
TEST_F(PlayerAssetsTest, WithoutAnAssetTheBuiltInCurrencyIconsAreUsed) {
  EXPECT_EQ(Assets().GetIcon(Currency::Gold), "icon_gold");
  EXPECT_EQ(Assets().GetIcon(Currency::Diamond), "icon_diamond");
}

}  // namespace
}  // namespace siege::economy
