/*
 * Runs one whole game session, from command line to exit status. RunSiege parses the options,
 * opens the saved game, publishes the session's objects through a scoped Services, builds the
 * engine and front end, installs the screens, loads a first scene and then drives the frame loop.
 * Because later objects hold references or pointers to earlier ones, the order of its locals is
 * also the teardown order in reverse and must not be shuffled. In the loop a script feeds input
 * and other outside events before a frame runs, and screenshots and widget dumps are taken after
 * it.
 */
#include "app/siege/SiegeApp.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "arena/ArenaResultWiring.h"
#include "arena/view/ArenaBattleViews.h"
#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/result/BattleReports.h"
#include "battle/result/ResultScreenWiring.h"
#include "battle/sim/ReferenceBotPlayer.h"
#include "battle/view/BattleScenes.h"
#include "battle_heroes/BattleHeroesWiring.h"
#include "core/ValueControl.h"
#include "engine/AssetLocator.h"
#include "engine/DataDir.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RetryingSettingsStore.h"
#include "engine/SecureProgress.h"
#include "engine/Services.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/WallClock.h"
#include "engine/ui/ViewManager.h"
#include "engine/ui/WidgetTree.h"
#include "hub/ads/ADS_Manager.h"
#include "hub/analytics/AnalyticsEventFile.h"
#include "legacy/ui/CombatScenes.h"
#include "shell/shop/ShopPage.h"
#include "shell/AppInput.h"
#include "shell/AppOptions.h"
#include "shell/SaveNotices.h"
#include "shell/SceneHosts.h"
#include "shell/SessionScript.h"
#include "shell/ShellScenes.h"
#include "shell/SoundControl.h"
#include "shell/arena/pass/PassCardPopup.h"
#include "shell/daily/DailyLoop.h"
#include "shell/heroes/HeroPages.h"
#include "shell/story/StoryScreens.h"

namespace siege::app {

namespace fs = std::filesystem;

namespace {

// Status 2 is for a request that cannot be accepted as written, so the player is pointed to the
// help.
int BadArguments(const std::string& why) {
  std::fprintf(stderr, "siege: %s\n", why.c_str());
  std::fputs("try 'siege --help'\n", stderr);
  return 2;
}

// Status 1 is for a well-formed request that the machine or the game's data cannot serve, so there
// is no hint about the help.
int CannotRun(const std::string& why) {
  std::fprintf(stderr, "siege: %s\n", why.c_str());
  return 1;
}

// The folder is made with an error code instead of an exception, and that code is not read: if the
// folder could not be made, the write fails and gives the one message.
bool SaveShot(engine::FrontEnd& front, const fs::path& file) {
  if (file.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
  }
  if (front.SaveScreenshot(file)) return true;
  std::fprintf(stderr, "siege: could not write the screenshot %s\n", file.string().c_str());
  return false;
}

// The visible widget tree of this frame, for scripts and reviewers.
bool SaveUiDump(engine::Engine& engine, int frame, const fs::path& file) {
  if (file.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
  }
  nlohmann::ordered_json dump;
  dump["frame"] = frame;
  dump["scene"] = engine.Scenes().ActiveSceneName();
  dump["widgets"] = engine::WidgetTree::Dump(engine);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // The replace handler swaps broken UTF-8 for a replacement character. The strict default would
  // throw on such widget text and end the session over a dump.
  out << dump.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // Closing before the test pushes out the buffered text, so a disk that fills up on the last
  // write counts as a failure. A file that never opened ends up here too.
  out.close();
  if (out) return true;
  std::fprintf(stderr, "siege: could not write the widget dump %s\n", file.string().c_str());
  return false;
}

// At exit, after the engine's teardown: whatever the disk still refuses is
// lost now, so the player is told.
struct UnsavedReport {
  engine::RetryingSettingsStore& store;
  const engine::SecureProgress& progress;
  ~UnsavedReport() {
    // One last attempt to write what is waiting. The keys are counted after it, so the number
    // printed covers only what is still refused.
    if (!store.Flush())
      std::fprintf(stderr, "siege: %zu setting(s) could not be saved before quitting: %s\n",
                   store.PendingKeys().size(), store.LastError().c_str());
    if (!progress.Saves())
      std::fprintf(stderr, "siege: the campaign progress of this session was not saved: %s\n",
                   progress.Detail().c_str());
  }
};

// A rewarded ad asked for by a script, as a reward card would; its end is
// printed: "rewarded-ad PLACEMENT watched|not-watched|failed|refused".
void RequestScriptedAd(const std::string& placement) {
  // The lambda keeps its own copy of placement, so it stays valid if the outcome arrives after
  // this function has returned.
  auto print = [placement](const char* how) {
    std::printf("rewarded-ad %s %s\n", placement.c_str(), how);
    // Flushed at once so that a program reading through a pipe sees the outcome when it happens,
    // not at exit.
    std::fflush(stdout);
  };
  const bool started = hub::ADS_Manager::RequestRewardedAd(placement, [print](hub::RewardedOutcome o) {
    print(o == hub::RewardedOutcome::Watched      ? "watched"
          : o == hub::RewardedOutcome::NotWatched ? "not-watched"
                                                  : "failed");
  });
  if (!started) print("refused");
}

// A popup a script opens by name, as the screen that owns it would.
bool ShowScriptedPopup(const std::string& name) {
  engine::ViewManager& views = engine::ViewManager::Instance();
  if (!views.HasTemplate(name)) return false;
  if (engine::Popup* popup = views.Fetch(name)) popup->Show();
  return true;
}

}  // namespace

// Returns 0 for help or a session with no recorded failure, 1 when setup or an output file fails,
// and 2 for bad arguments or a script step that cannot be carried out.
int RunSiege(const std::vector<std::string>& args) {
  std::string error;
  shell::AppOptions options = shell::AppOptions::Parse(args, error);
  if (!error.empty()) return BadArguments(error);
  if (options.help) {
    shell::AppOptions::PrintHelp(stdout);
    return 0;
  }

  // The whole script is checked before anything starts.
  shell::SessionScript script;
  if (options.script) {
    if (auto bad = shell::SessionScript::Load(*options.script, script)) {
      std::fprintf(stderr, "siege: %s\n", bad->Text().c_str());
      return 2;
    }
  }

  // Optional because it can only be filled inside the try, yet has to live until the end: the
  // services keep a pointer to it.
  std::optional<engine::AssetLocator> assets;
  try {
    // This form of is_directory throws when the path cannot be examined, which the catch turns
    // into status 1. A path that is just not a folder gives status 2.
    if (options.assets && !fs::is_directory(*options.assets))
      return BadArguments("--assets: no such folder " + options.assets->string());
    assets.emplace(engine::AssetLocator::Discover(options.assets));
  } catch (const std::exception& e) {
    return CannotRun(e.what());
  }

  engine::SystemWallClock clock;
  // The retrying store is built over the disk store and the progress over the retrying store.
  // Declared in this order, each is destroyed before the one it was built on.
  std::unique_ptr<engine::SqliteSettingsStore> disk;
  std::unique_ptr<engine::RetryingSettingsStore> store;
  std::unique_ptr<engine::SecureProgress> progress;
  std::optional<fs::path> movedTo;
  try {
    fs::path dataDir = engine::ResolveDataDir(options.dataDir);
    disk = engine::SqliteSettingsStore::OpenOrRecover(engine::SettingsFilePath(dataDir), &clock,
                                                      engine::StoreDurability::ProcessCrash, &movedTo);
    if (movedTo)
      std::fprintf(stderr,
                   "siege: your saved game could not be read; it was kept as %s and a new one was started.\n",
                   movedTo->string().c_str());
    // A full or failing disk must not end a battle or a screen: refused writes wait in memory.
    store = std::make_unique<engine::RetryingSettingsStore>(*disk);
    progress = std::make_unique<engine::SecureProgress>(*store, dataDir);
    // What the analytics vendors would be sent, one JSON object a line.
    hub::AnalyticsEventFile::Open(dataDir / hub::AnalyticsEventFile::kFileName);
  } catch (const std::exception& e) {
    return CannotRun(std::string("cannot open the saved game: ") + e.what());
  }

  // The device clock the game reads: the system's, unless --now sets it (headless it then moves
  // 1/60 s a frame, so a scripted day is the same on every machine); script lines make it jump.
  const double step = options.headless ? 1.0 / 60.0 : 0.0;
  // The 0 used without --now never serves as a time, since the uses of startMillis that take
  // effect all depend on --now being given.
  const int64_t startMillis = options.nowUnixSeconds ? *options.nowUnixSeconds * 1000 : 0;
  engine::FixedWallClock frameClock(startMillis);
  const bool steppedClock = options.nowUnixSeconds && options.headless;
  // With --now and headless, the base is frameClock with no shift, so base time moves only when
  // the loop sets it. With --now in a window, the base is the system clock plus the difference:
  // --now 1000 while the system reads 5000 s gives 1000000 - 5000000 = -4000000 ms. Without --now
  // the shift is 0. The --now offset of the last argument is passed in all three cases.
  engine::MovedWallClock deviceClock(
      steppedClock ? static_cast<const engine::IWallClock&>(frameClock) : clock,
      options.nowUnixSeconds && !steppedClock ? startMillis - clock.NowUnixMillis() : 0,
      options.nowOffsetSeconds);

  // Without --seed the system clock gives the seed, not deviceClock, so --now alone does not make
  // two runs draw the same numbers.
  engine::Random random(options.seed.value_or(static_cast<uint64_t>(clock.NowUnixMillis())));
  engine::Services services;
  services.store = store.get();
  services.secure = &progress->Values();
  services.wallClock = &deviceClock;
  services.random = &random;
  services.assets = &*assets;
  // The scope opens only after the pointers are filled in. Engine and front are declared below it,
  // so they are also destroyed while the services are still in force.
  engine::ScopedServices scope(services);
  // Done once the new store is in place, so nothing cached earlier is carried into this session.
  core::ValueControl::ResetCaches();

  // Declared before the engine so that its destructor runs after the engine's, when late writes
  // have been made, and while the store and progress it refers to still exist.
  UnsavedReport unsaved{*store, *progress};
  engine::Engine engine;
  std::unique_ptr<engine::FrontEnd> front;
  try {
    engine::FrontEnd::Options fo;
    fo.headless = options.headless;
    fo.soundsDir = assets->Resolve("sounds");
    front = std::make_unique<engine::FrontEnd>(engine, fo);
  } catch (const std::exception& e) {
    return CannotRun(e.what());
  }
  // The sound seams point into front: emptied however this ends, before front goes.
  struct SoundSeams {
    ~SoundSeams() {
      battle::BattleFeedback::SetSoundPlayer(nullptr);
      shell::SoundControl::SetAudioPlayer(nullptr);
    }
  } soundSeams;
  shell::SoundControl::SetAudioPlayer(&front->Audio());
  // The sound control is looked up at each sound instead of being captured, so a battle sound
  // played while there is none is simply dropped.
  battle::BattleFeedback::SetSoundPlayer([](const std::string& name) {
    if (auto* sound = shell::SoundControl::InstanceOrNull()) sound->PlayOneShot(name);
  });
  shell::ScopedAppInput input(front->GetInput());

  const bool armyScene = options.scene.has_value();
  if (armyScene && !legacy::CombatScenes::IsCombatScene(*options.scene))
    return BadArguments("--scene: no scene '" + *options.scene + "' (CombatMain or ChallengeMain)");
  // With --scene, the level belongs to the army scene and is checked by CombatScenes::Register
  // further down, not against the main levels here.
  if (options.level && !armyScene) {
    try {
      // A null section means there is no such level, which is a bad argument. An exception means
      // the tables could not be read, which is status 1.
      if (battle::ExpeditionConfig::GetSection(*options.level, battle::SectionType::Main) == nullptr)
        return BadArguments("--level: there is no main level " + std::to_string(*options.level));
    } catch (const std::exception& e) {
      return CannotRun(std::string("cannot read the level tables: ") + e.what());
    }
    battle::BattleEntry::SetLevelID(*options.level, battle::SectionType::Main);
  }
  if (options.branchLevel) {
    try {
      if (battle::ExpeditionConfig::GetSection(*options.branchLevel, battle::SectionType::Branch) == nullptr)
        return BadArguments("--branch-level: there is no branch level " +
                            std::to_string(*options.branchLevel));
    } catch (const std::exception& e) {
      return CannotRun(std::string("cannot read the level tables: ") + e.what());
    }
    battle::BattleEntry::SetLevelID(*options.branchLevel, battle::SectionType::Branch);
  }
  if (options.arena) {
    try {
      arena::ArenaBattleViews::PrepareTestMatch(*options.arena);
    } catch (const std::exception& e) {
      return CannotRun(std::string("cannot prepare the arena match: ") + e.what());
    }
  }
  // The first match wins: an army scene asks for no shell level, an arena match asks for 1, then
  // come --level and --branch-level. So --arena together with --level 7 requests level 1.
  shell::ShellScenes::SetRequestedLevel(armyScene      ? std::nullopt
                                       : options.arena ? std::optional<int>(1)
                                       : options.level ? options.level
                                                       : options.branchLevel);
  // Everything from here to the scene hosts is registered before the first LoadScene, so the first
  // scene does not start without its pages and wiring.
  shell::ShellScenes::Register(engine);
  shell::InstallHeroAndMilitaryPages();
  shell::DailyLoop::Install(engine);
  shell::InstallShopPage();
  shell::PassCardPopups::EnsureRegistered();
  shell::StoryScreens::Install();
  battle::BattleScenes::Register(engine);
  battle_heroes::InstallIntoBattleScene();
  arena::ArenaBattleViews::Install();
  battle::ResultScreenWiring::Install();
  arena::InstallIntoResultScreen();
  arena::InstallIntoBattleScene();
  battle::ReferenceBotPlayer::Install(options.bot);
  battle::BattleReporter::Install();
  shell::SaveNotices::Install(engine, *store, progress.get(), movedTo);
  shell::SceneHosts::Install(engine);
  if (armyScene) {
    std::string why;
    // Level 1 is the default here. A refused registration counts as a bad argument, and its reason
    // comes back in why.
    if (!legacy::CombatScenes::Register(engine, options.level.value_or(1), options.bot, why)) return BadArguments(why);
    engine.Scenes().LoadScene(*options.scene);
  } else {
    engine.Scenes().LoadScene(shell::ShellScenes::kLoading);
  }

  // Headless runs end after --frames, or after the script's last command.
  std::optional<int> frameLimit = options.frames;
  // The limit is exclusive, hence the + 1: with a last command on frame 120 the limit is 121, and
  // frame 120 still runs. A windowed run without --frames gets no limit.
  if (!frameLimit && options.headless) frameLimit = script.LastFrame() + 1;

  const shell::SessionScript::TextFinder findText = [&engine](const std::string& text) {
    return engine::WidgetTree::FindTextCentre(engine, text);
  };
  int status = 0;
  // Stays -1 when the loop ends before any frame has run, and the final widget dump then carries
  // that number.
  int lastRun = -1;
  for (int frame = 0; !frameLimit || frame < *frameLimit; ++frame) {
    // A step that cannot be carried out leaves by break, not return, so the final screenshot and
    // dump below are still made and can show what was on screen.
    if (auto missing = script.InjectInput(frame, front->GetInput(), findText)) {
      std::fprintf(stderr, "siege: %s\n", missing->Text().c_str());
      status = 2;
      break;
    }
    // The jump, focus changes, ads and popups are applied before RunFrame, so this frame already
    // sees their effect. A jump of 0 means none is due.
    if (const int64_t jump = script.ClockJumpAt(frame)) deviceClock.JumpSeconds(jump);
    for (bool focus : script.FocusChangesAt(frame)) front->App().SetFocus(focus);
    for (const std::string& placement : script.RewardedAdsAt(frame)) RequestScriptedAd(placement);
    if (auto missing = script.ShowPopups(frame, ShowScriptedPopup)) {
      std::fprintf(stderr, "siege: %s\n", missing->Text().c_str());
      status = 2;
      break;
    }
    // The answer is kept and tested only at the end of the pass, so files asked for on the closing
    // frame are still written.
    bool goOn = front->RunFrame(step);
    lastRun = frame;
    // Worked out from the frame count instead of adding up steps, so rounding errors do not pile
    // up: after frame 0 the clock is 17 ms past the start, after frame 2 it is 50 ms, after frame
    // 59 it is 1000 ms.
    if (steppedClock) frameClock.SetUnixMillis(startMillis + std::llround((frame + 1) * step * 1000));
    // A file that cannot be written marks the exit status but does not stop the session.
    for (const std::string& file : script.ScreenshotsAt(frame))
      if (!SaveShot(*front, file)) status = 1;
    for (const std::string& file : script.DumpsAt(frame))
      if (!SaveUiDump(engine, frame, file)) status = 1;
    if (!goOn || script.QuitsAt(frame)) break;
  }
  // The file is written before status is looked at, so an earlier failure does not suppress it.
  // Status becomes 1 only if it was still 0, which lets a script error keep its 2.
  if (options.screenshot && !SaveShot(*front, *options.screenshot) && status == 0) status = 1;
  if (options.dumpUi && !SaveUiDump(engine, lastRun, *options.dumpUi) && status == 0) status = 1;
  return status;
}

}  // namespace siege::app
