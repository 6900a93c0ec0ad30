#pragma once

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/data/ExpeditionManager.h"
#include "core/ValueControl.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/AssetLocator.h"
#include "engine/AudioPlayer.h"
#include "engine/EncryptedValues.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/Text.h"
#include "engine/WallClock.h"
#include "engine/ui/ViewManager.h"
#include "engine/ui/WidgetTree.h"
#include "progression/HeroManager.h"
#include "shell/AppInput.h"
#include "shell/HomePages.h"
#include "shell/MergeMain.h"
#include "shell/ShellScene.h"
#include "shell/ShellScenes.h"
#include "shell/SoundControl.h"
#include "shell/home/HomeLayout.h"
#include "shell/home/HomeSeams.h"

namespace siege::shell::testing {

// Plays nothing; counts what the music was asked.
struct CountingAudio : engine::NullAudioBackend {
  bool PlayMusic(const std::filesystem::path& file, bool loop, float volume) override {
    ++musicStarts;
    return NullAudioBackend::PlayMusic(file, loop, volume);
  }
  int musicStarts = 0;
};

// The home scene as the player meets it, in a headless shell scene (input,
// tweens, the interface pass, the packaged tables), with the game's music
// names registered on a silent player.
class HomeFixture : public ::testing::Test, public ShellScene {
 protected:
  HomeFixture() {
    ResetStatics();
    auto backend = std::make_unique<CountingAudio>();
    audio = backend.get();
    player = std::make_unique<engine::AudioPlayer>(std::move(backend), "sounds");
    for (const char* music : {"bgm1", "bgm2", "battle"})
      player->RegisterMusic(music, std::string(music) + ".wav");
    player->RegisterEffect("dianji", "click.wav");
    SoundControl::SetAudioPlayer(player.get());
    ShellScenes::Register(engine);
    engine.Scenes().Register(battle::ExpeditionManager::SectionSceneName,
                             [](engine::Engine& e) { e.CreateObject("Battle"); });
  }
  ~HomeFixture() override {
    fe.Tweens().KillAll();
    SoundControl::SetAudioPlayer(nullptr);
    for (const char* tab : {HomeLayout::kShop, HomeLayout::kHero, HomeLayout::kMilitary, HomeLayout::kArena})
      RegisterHomePage(tab, {});
    ResetStatics();
  }
  static void ResetStatics() {
    core::ValueControl::ResetForTests();
    MergeMain::ResetForTests();
    progression::HeroManager::ResetForTests();
    economy::PlayerAssetsManager::ResetForTests();
    battle::ExpeditionManager::ResetForTests();
    battle::BattleEntry::ResetForTests();
    battle::BattleFeedback::ResetForTests();
    HomeSeams::Reset();
  }

  // Loads the home scene at this main level (at the end of a frame) and runs its first frame.
  void OpenHome(int gameLevel) {
    core::ValueControl::GMGameLevel(gameLevel);
    ASSERT_TRUE(engine.Scenes().LoadScene(ShellScenes::kHome));
    Frames(2);
  }
  std::string Scene() { return engine.Scenes().ActiveSceneName(); }

  // Taps the label as a script's tap-text would; fails when it is not on screen.
  void TapText(const std::string& text) {
    auto at = engine::WidgetTree::FindTextCentre(engine, text);
    ASSERT_TRUE(at.has_value()) << "no visible " << text;
    Tap(*at);
  }
  bool Shows(const std::string& text) { return engine::WidgetTree::FindText(engine, text).has_value(); }
  // The label of the object at this path, or "" (a failure) when there is none.
  std::string TextAt(const std::string& path) {
    engine::GameObject* o = engine.FindObject(path);
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    if (!t) ADD_FAILURE() << "no label at " << path;
    return t ? t->text : "";
  }
  // The tip popup's text while it shows, else "".
  std::string Tip() {
    engine::ViewManager* views = engine::ViewManager::InstanceOrNull();
    if (!views || !views->IsShowing("简单文字提示")) return "";
    engine::Popup* tip = views->Fetch("简单文字提示");
    return tip && tip->Label(0) ? tip->Label(0)->text : "";
  }

  // Writes the frame for a person to look at when SIEGE_SCREENSHOTS names a folder.
  void KeepScreenshot(const char* name) {
    if (const char* dir = std::getenv("SIEGE_SCREENSHOTS")) fe.SaveScreenshot(std::filesystem::path(dir) / name);
  }

  CountingAudio* audio = nullptr;
  std::unique_ptr<engine::AudioPlayer> player;
};

}  // namespace siege::shell::testing
