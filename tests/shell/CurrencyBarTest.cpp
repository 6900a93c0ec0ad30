/*
 * Checks that balances changed through the currency manager reach the on-screen counters and
 * survive a restart. OpenGame puts a store on disk in place of the fixture's and resets the
 * manager so that it starts over on that store; CloseGame takes these down in reverse after
 * leaving the home scene. A restart is CloseGame, OpenGame and OpenHome in that order, over the
 * same temporary folder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ValueControl.h"
#include "economy/CurrencyDisplay.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/DataDir.h"
#include "engine/Engine.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/TempDir.h"
#include "engine/Text.h"
#include "shell/ShellFixture.h"
#include "shell/ShellScenes.h"

using namespace siege;
using economy::Currency;
using economy::MoneyMethods;
using economy::PlayerAssetsManager;

namespace {

// The home scene's currency bar over a store on disk, so a "restart" can
// drop the store, the currency manager and the scene and open them again.
class CurrencyBarTest : public shell::testing::ShellFixture {
 protected:
  CurrencyBarTest() { core::ValueControl::GMGameLevel(3); }  // level 3: the home page waits for play
  // Runs before the members and the base fixture are destroyed, while CloseGame can still use the
  // world.
  ~CurrencyBarTest() override {
    CloseGame();
    PlayerAssetsManager::ResetForTests();
  }

  void OpenGame() {
    disk = engine::SqliteSettingsStore::Open(engine::SettingsFilePath(dir.Path()));
    // A copy of the current services with only the store exchanged, so everything else stays the
    // fixture's.
    engine::Services s = engine::Services::Current();
    s.store = disk.get();
    diskScope = std::make_unique<engine::ScopedServices>(s);
    PlayerAssetsManager::ResetForTests();
  }
  void CloseGame() {
    // Leaving the home scene first, with a frame to carry it out, keeps its counters from
    // outliving the store and manager they depend on.
    world->Scenes().LoadScene(shell::ShellScenes::kLoadingUI);
    Frame();
    // The scope goes before the store, because the services it installed hold a raw pointer to it.
    diskScope.reset();
    disk.reset();
    PlayerAssetsManager::ResetForTests();
  }
  void OpenHome() {
    shell::ShellScenes::Register(*world);
    ASSERT_TRUE(world->Scenes().LoadScene(shell::ShellScenes::kHome));
    Frame();
  }
  // The count of a currency slot of the bar.
  std::string Label(const std::string& slot) {
    if (engine::GameObject* o = world->FindObject("MergeMain/TopPanel/" + slot + "/Count"))
      return o->GetComponent<engine::Text>()->text;
    // The fatal ASSERT macros need a void function, so a missing slot is recorded as a failure and
    // an empty string is returned.
    ADD_FAILURE() << "no count in " << slot;
    return {};
  }

  engine::testing::TempDir dir;
  std::unique_ptr<engine::SqliteSettingsStore> disk;
  // Members are destroyed in reverse order: this scope, then the store, then the folder holding
  // its file.
  std::unique_ptr<engine::ScopedServices> diskScope;
};

TEST_F(CurrencyBarTest, ShowsStoredBalancesFollowsChangesAndKeepsThemAcrossARestart) {
  OpenGame();
  auto& assets = PlayerAssetsManager::Instance();
  ASSERT_EQ(assets.ChangeFinancial(Currency::Gold, 1234, MoneyMethods::结算), 1234);
  ASSERT_EQ(assets.ChangeFinancial(Currency::Diamond, 56, MoneyMethods::普通领取), 56);
  OpenHome();
  EXPECT_EQ(Label("Gold"), "1234");
  EXPECT_EQ(Label("Diamond"), "56");

  // A change while the home scene is open shows in the next frame; a refused
  // one changes nothing.
  assets.ChangeFinancial(Currency::Gold, 20000, MoneyMethods::结算);
  // Taking 100 from 56 would go below zero, so the call returns -1 instead of the new balance.
  EXPECT_EQ(assets.ChangeFinancial(Currency::Diamond, -100, MoneyMethods::通用资源补充弹窗), -1);
  Frame();
  // 1234 + 20000 = 21234, which is shortened to one decimal, whereas 1234 was shown in full.
  EXPECT_EQ(Label("Gold"), "21.2K");
  EXPECT_EQ(Label("Diamond"), "56");

  CloseGame();
  OpenGame();
  OpenHome();
  EXPECT_EQ(Label("Gold"), "21.2K");
  EXPECT_EQ(Label("Diamond"), "56");
  // Fetched anew, since the manager has been reset since assets was bound.
  PlayerAssetsManager::Instance().ChangeFinancial(Currency::Diamond, -6, MoneyMethods::升级武将);
  Frame();
  EXPECT_EQ(Label("Diamond"), "50");
}

TEST_F(CurrencyBarTest, CounterWithPrefixShowsTheSizeOfANegativeCountAndStopsFollowingOnceDestroyed) {
  OpenGame();
  engine::GameObject* o = world->CreateObject("Counter");
  auto* text = o->AddComponent<engine::Text>();
  auto* price = o->AddComponent<economy::CurrencyDisplay>();
  price->text = text;
  price->prefix = "x";
  price->SetCount(-1200);
  auto* follower = world->CreateObject("Follower")->AddComponent<economy::CurrencyDisplay>();
  follower->text = follower->GetGameObject()->AddComponent<engine::Text>();
  // No currency is chosen here, and the counter follows gold.
  follower->autoUpdate = true;
  Frame();
  EXPECT_EQ(text->text, "x1200");
  EXPECT_EQ(follower->text->text, "0");
  PlayerAssetsManager::Instance().ChangeFinancial(Currency::Gold, 7, MoneyMethods::GM);
  Frame();
  EXPECT_EQ(follower->text->text, "7");
  engine::Destroy(follower->GetGameObject());
  Frame();
  // The price counter still exists but does not update itself, so the destroyed follower must
  // leave no listener behind.
  EXPECT_FALSE(PlayerAssetsManager::Instance().HasAssetListeners());
}

}  // namespace
