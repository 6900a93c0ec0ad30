/*
 * Plays the game without a window over a disk that can be told to refuse writes, and checks what
 * the player is told when progress cannot be saved or was sealed under a key that is gone. Boot
 * puts services, world, front end and scenes together in that order, and Shutdown takes the pieces
 * down the other way. In between, the tests step frames, raise events and tap the screen as a
 * player would. They compare two views of the same data: what the game reads through the retrying
 * store, and the stored text on the disk beneath it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/view/BattleScenes.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/result/ResultScreenWiring.h"
#include "battle/result/UIGameOverExpedition.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "economy/BonusManager.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/AssetLocator.h"
#include "engine/EncryptedValues.h"
#include "engine/Engine.h"
#include "engine/EventBus.h"
#include "engine/FrontEnd.h"
#include "engine/FullDiskStore.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/RetryingSettingsStore.h"
#include "engine/SecureProgress.h"
#include "engine/Services.h"
#include "engine/TempDir.h"
#include "engine/Text.h"
#include "engine/WallClock.h"
#include "engine/ui/ViewManager.h"
#include "shell/AppInput.h"
#include "shell/DialogPopups.h"
#include "shell/MergeMain.h"
#include "shell/SaveNotices.h"
#include "shell/ShellScenes.h"

namespace siege::shell {
namespace {

namespace fs = std::filesystem;
using battle::ExpeditionSceneMgr;
using battle::SectionType;
using battle::UIGameOverExpedition;
using core::ValueControl;
using engine::ViewManager;

// A sixtieth of a second per frame: Frames(30) is half a second of game time, and a limit of 300
// frames is five seconds.
constexpr double kStep = 1.0 / 60;

// Statics outlive a fixture, so this runs on both sides of a test: first against what an earlier
// test left behind, then to hand the next one a fresh start.
void ResetStatics() {
  battle::BattleEntry::ResetForTests();
  battle::BattleFeedback::ResetForTests();
  battle::ExpeditionManager::ResetForTests();
  ValueControl::ResetForTests();
  economy::PlayerAssetsManager::ResetForTests();
  economy::BonusManager::ResetForTests();
  MergeMain::ResetForTests();
}

// The game as the app puts it together, over a disk that can fill up: the
// retrying store over it, the shell's and the battle's scenes with the result
// screen, the save notices, and a headless front end for screenshots.
class SaveNoticesTest : public ::testing::Test {
 protected:
  SaveNoticesTest() { ResetStatics(); }
  ~SaveNoticesTest() override { Shutdown(); }

  // What was built last goes first: the input wraps the front end's input, the front end runs on
  // the world, and the scope holds the services they were built under. It may run twice, because
  // the tweens are skipped when fe is null and resetting an empty pointer does nothing. The
  // lost-progress test relies on that, calling it per case before the destructor calls it again.
  void Shutdown() {
    if (fe) fe->Tweens().KillAll();
    input.reset();
    fe.reset();
    world.reset();
    scope.reset();
    // A static hook, so it would outlast the world; it is cleared by hand next to the other
    // statics.
    ExpeditionSceneMgr::openResult = nullptr;
    ResetStatics();
  }

  // The order matters. The services scope must stand before the config, the world and the front
  // end are made, and the front end needs the world. The notices go in last, on a world whose
  // scenes are already registered.
  void Boot(engine::EncryptedValues& secure, engine::SecureProgress* progress = nullptr) {
    engine::Services s;
    s.store = &store;
    s.secure = &secure;
    s.wallClock = &wallClock;
    s.random = &random;
    s.assets = &assets;
    scope = std::make_unique<engine::ScopedServices>(s);
    battle::ExpeditionConfig::LoadFromAssets(assets.Root());
    world = std::make_unique<engine::Engine>();
    engine::FrontEnd::Options o;
    o.headless = true;
    o.soundsDir = assets.Resolve("sounds");
    fe = std::make_unique<engine::FrontEnd>(*world, o);
    input = std::make_unique<ScopedAppInput>(fe->GetInput());
    ShellScenes::Register(*world);
    battle::BattleScenes::Register(*world);
    battle::ResultScreenWiring::Install();
    SaveNotices::Install(*world, store, progress);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) fe->RunFrame(kStep);
  }
  // Asks before each frame and once more after the last one. A condition that already holds costs
  // no frame, and one met by the final frame still counts.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      fe->RunFrame(kStep);
    }
    return done();
  }
  bool AtHome() { return world->Scenes().ActiveSceneName() == ShellScenes::kHome; }
  // The text of the tip, when one shows.
  std::string Tip() {
    // A tip that was not made and one that is hidden both give an empty string, so comparing with
    // a notice's text also proves that it is showing.
    engine::Popup* tip = ViewManager::Instance().Fetch(DialogPopups::TextTips);
    return tip && tip->IsShowing() ? tip->Label(0)->text : std::string();
  }
  void Screenshot(const char* name) {
    // A failed ASSERT returns from this helper alone; the test that called it is marked failed but
    // goes on.
    ASSERT_TRUE(fe->SaveScreenshot(fs::path(SIEGE_BINARY_DIR) / "screenshots" / name));
  }

  // Declared before the store that is built on it. Members are destroyed in reverse order, so the
  // store goes while its disk still exists.
  engine::testing::FullDiskStore disk;
  engine::RetryingSettingsStore store{disk};
  engine::FixedWallClock wallClock{1'700'000'000'000LL, 8 * 3600};
  engine::Random random{7};
  engine::AssetLocator assets{fs::path(SIEGE_SOURCE_DIR) / "assets"};
  std::unique_ptr<engine::ScopedServices> scope;
  std::unique_ptr<engine::Engine> world;
  std::unique_ptr<engine::FrontEnd> fe;
  std::unique_ptr<ScopedAppInput> input;
};

// Wins level 3 with the disk full, then gives the disk room and claims the reward. The win must
// count in the running game at once and reach the disk with the later save.
TEST_F(SaveNoticesTest, DiskFullAtTheEndOfAWonBattleStillOpensTheResultAndSavesOnceTheDiskHasRoom) {
  engine::InstallKey key;
  key.fill(9);
  engine::EncryptedValues secure(store, key);
  Boot(secure);
  ValueControl::GMGameLevel(3);
  // Read from the disk under both wrappers and kept as stored text, so that the later comparison
  // notices a rewrite even of the same number.
  const std::string savedLevel = disk.disk.GetString(engine::EncryptedValues::StoredKey("GameLevel"));
  battle::BattleEntry::SetLevelID(3, SectionType::Main);
  ASSERT_TRUE(world->Scenes().LoadScene(battle::ExpeditionManager::SectionSceneName));
  Frames(2);
  ASSERT_NE(ExpeditionSceneMgr::Instance, nullptr);

  // Filled up only now, so that the setup's own saves and the scene load were not refused.
  disk.full = true;
  // What the building manager raises once the enemy holds nothing.
  engine::EventBus::Current().Raise(core::EventName::OnMissionOccupyAll);
  UIGameOverExpedition* screen = nullptr;
  // The condition also stores what it finds, which leaves screen pointing at the result screen
  // once the wait succeeds.
  ASSERT_TRUE(RunUntil(
      [&] { return (screen = world->FindObjectOfType<UIGameOverExpedition>(true)) != nullptr; }, 120));
  Frames(30);
  EXPECT_TRUE(screen->胜利面板->ActiveInHierarchy()) << "the win is on screen";
  EXPECT_GT(disk.refused, 0);
  EXPECT_EQ(Tip(), SaveNotices::kSaveFailed);
  Screenshot("save_failed_result.png");
  // With the caches dropped, the level has to be read again. It comes back as 4 while the disk
  // still holds the old text, so the answer comes from the writes waiting in the retrying store.
  ValueControl::ResetCaches();
  EXPECT_EQ(ValueControl::GameLevel(), 4) << "the game goes on from the new level";
  EXPECT_EQ(ValueControl::ContinuousVictory(), 1);
  EXPECT_EQ(disk.disk.GetString(engine::EncryptedValues::StoredKey("GameLevel")), savedLevel)
      << "what was saved is untouched";

  // Room again: the claim's save takes the waiting progress with it.
  disk.full = false;
  screen->领取();
  ASSERT_TRUE(RunUntil([&] { return AtHome(); }, 120));
  Frames(2);
  EXPECT_FALSE(store.HasPending());
  // A second reader with the same key, straight on the disk, skips the retrying store. The
  // defaults 1 and 0 differ from the expected 4 and 1, so a value that was not written fails the
  // check.
  engine::EncryptedValues onDisk(disk.disk, key);
  EXPECT_EQ(onDisk.GetInt("GameLevel", 1), 4);
  EXPECT_EQ(onDisk.GetInt("ContinuousVictory", 0), 1);
  EXPECT_GT(economy::PlayerAssetsManager::Instance().GetFinancial(economy::Currency::Gold), 0);
  EXPECT_EQ(Tip(), SaveNotices::kSavedAgain);
}

// Sealed progress under a key that is gone or cannot be read: the home frame
// says so and where the save is; nothing sealed changes until it is closed.
TEST_F(SaveNoticesTest, LostProgressIsToldOnTheHomeFrameBeforeAnythingSealedChanges) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> makeKey;
    const char* screenshot;
    // True when closing the notice puts a new key file in the folder. That needs the name to be
    // free; in the second case a directory already has it.
    bool keyMadeOnClose;
  };
  const Case cases[] = {
      {"key missing", [](const fs::path&) {}, "lost_key_notice.png", true},
      {"key cannot be read",
       [](const fs::path& dir) { fs::create_directory(dir / engine::kInstallKeyFileName); },
       "unreadable_key_notice.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::TempDir dir;
    {
      // This key goes out of scope without being written to the folder, so the level 30 sealed
      // with it stays unreadable for the rest of the case.
      engine::InstallKey lost;
      lost.fill(3);
      engine::EncryptedValues(disk.disk, lost).SetInt("GameLevel", 30);
    }
    const std::string sealed = disk.disk.GetString(engine::EncryptedValues::StoredKey("GameLevel"));
    c.makeKey(dir.Path());
    // Made after makeKey, because the state of the key in the folder is what it has to find.
    engine::SecureProgress progress(store, dir.Path());
    Boot(progress.Values(), &progress);
    world->Scenes().LoadScene(ShellScenes::kLoading);
    ASSERT_TRUE(RunUntil([&] { return AtHome(); }, 300));
    Frames(30);
    engine::Popup* dialog = ViewManager::Instance().TopShowing();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->PopupName(), DialogPopups::TextDialog);
    EXPECT_EQ(dialog->Label(0)->text, SaveNotices::kStartTitle);
    EXPECT_NE(dialog->Label(1)->text.find(dir.Path().string()), std::string::npos) << "where the save is";
    Screenshot(c.screenshot);

    ValueControl::GMGameLevel(2);  // progress made before the notice is closed
    fe->GetInput().Tap({540, 150});
    Frames(30);
    EXPECT_TRUE(dialog->IsShowing()) << "a tap beside the dialog does not count as read";
    // Holds for both cases: one has nothing under that name, the other a directory.
    EXPECT_FALSE(fs::is_regular_file(dir / engine::kInstallKeyFileName));
    EXPECT_EQ(disk.disk.GetString(engine::EncryptedValues::StoredKey("GameLevel")), sealed);

    // The button's place is taken from its layout and tapped through the real input, so the dialog
    // closes the way it does for a player.
    fe->GetInput().Tap(dialog->Container()
                           ->Find("ConfirmBtn")
                           ->GetComponent<engine::RectTransform>()
                           ->CanvasBounds()
                           .Center());
    Frames(30);
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_FALSE(SaveNotices::Instance()->StartNoticePending());
    EXPECT_EQ(ValueControl::GameLevel(), 2);
    if (c.keyMadeOnClose) {
      EXPECT_TRUE(progress.Saves());
      // The new key must open the level 2 reached before the notice was closed, which shows that
      // early progress was held back and then saved rather than dropped.
      const engine::InstallKeyFile made = engine::ReadInstallKey(dir.Path());
      ASSERT_EQ(made.state, engine::InstallKeyState::Read);
      EXPECT_EQ(engine::EncryptedValues(disk.disk, made.key).GetInt("GameLevel", 1), 2);
    } else {
      // Without a usable key the level is 2 for this run, while the disk keeps the text sealed
      // under the lost key.
      EXPECT_FALSE(progress.Saves());
      EXPECT_TRUE(fs::is_directory(dir / engine::kInstallKeyFileName)) << "never replaced";
      EXPECT_EQ(disk.disk.GetString(engine::EncryptedValues::StoredKey("GameLevel")), sealed);
    }
    // Taken down while progress and dir still exist, since both end with this pass of the loop.
    // Emptying the disk then keeps one case's sealed level out of the next.
    Shutdown();
    disk.disk.DeleteAll();
  }
}

// Needs no running game: the text depends on the two arguments alone, and with neither a progress
// nor a moved store there is nothing to tell.
TEST(SaveNoticesText, AFirstStartSaysNothingAndAStoreMovedAsideIsToldWithItsNewName) {
  EXPECT_EQ(SaveNotices::StartText(nullptr, std::nullopt), std::nullopt);
  const std::optional<std::string> moved =
      SaveNotices::StartText(nullptr, fs::path("/data/settings.sqlite.corrupt-20240101T000000Z"));
  ASSERT_TRUE(moved);
  EXPECT_NE(moved->find("/data/settings.sqlite.corrupt-20240101T000000Z"), std::string::npos);
}

}  // namespace
}  // namespace siege::shell
