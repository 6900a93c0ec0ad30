/*
 * Checks SoundControl against a real AudioPlayer whose silent backend records what would be
 * played. Settings go in through ValueControl, requests through SoundControl, and the results are
 * read from the backend's music and effects, the stored setting or the captured log. SoundControl
 * is a shared instance using a player it is handed, so a test that swaps the player must put the
 * fixture's back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/ValueControl.h"
#include "engine/AudioPlayer.h"
#include "engine/Log.h"
#include "engine/Toggle.h"
#include "shell/AlertSettings.h"
#include "shell/ShellFixture.h"
#include "shell/SoundControl.h"

using namespace siege;
using siege::shell::testing::ShellFixture;

namespace {

class SoundControlTest : public ShellFixture {
 protected:
  SoundControlTest() {
    auto silent = std::make_unique<engine::NullAudioBackend>();
    // Taken before the move: afterwards the player owns the backend, and this pointer is valid
    // only while the player lives.
    backend = silent.get();
    player = std::make_unique<engine::AudioPlayer>(std::move(silent), "sounds");
    player->RegisterEffect("dianji", "click.wav");
    player->RegisterMusic("bgm1", "home.wav");
    player->RegisterMusic("bgm2", "battle.wav");
    shell::SoundControl::SetAudioPlayer(player.get());
  }
  // Runs before the members are destroyed, so SoundControl lets go of the player while it still
  // exists.
  ~SoundControlTest() override { shell::SoundControl::SetAudioPlayer(nullptr); }

  engine::NullAudioBackend* backend = nullptr;
  std::unique_ptr<engine::AudioPlayer> player;
};

TEST_F(SoundControlTest, MakingItSetsFrameRateAndNeverSleepsAndKeepsItAcrossLoads) {
  // Starts from the opposite values, so 60 and never-sleeps can only come from making the
  // instance.
  app->SetTargetFrameRate(30);
  app->SetScreenNeverSleeps(false);
  shell::SoundControl& sound = shell::SoundControl::Instance();
  EXPECT_EQ(app->TargetFrameRate(), 60);
  EXPECT_TRUE(app->ScreenNeverSleeps());
  world->Scenes().Register("Next", [](engine::Engine&) {});
  world->Scenes().LoadScene("Next");
  Frames(2);
  EXPECT_EQ(shell::SoundControl::InstanceOrNull(), &sound);
}

TEST_F(SoundControlTest, EffectsFollowTheSoundSwitchAndMissingNamesWarn) {
  // The last row fixes the order of checks: the sound switch comes before the name lookup, so a
  // missing clip warns only while sound is on.
  struct Case {
    const char* name;
    bool soundOn;
    const char* clip;
    bool plays, warns;
  };
  for (const Case& c :
       {Case{"on, known", true, "dianji", true, false}, Case{"on, missing", true, "nope", false, true},
        Case{"off, known", false, "dianji", false, false},
        Case{"off, missing: nothing logged", false, "nope", false, false}}) {
    SCOPED_TRACE(c.name);
    backend->effects.clear();
    core::ValueControl::SetSettingsIsPlaySound(c.soundOn);
    engine::LogCapture log;
    shell::SoundControl::Instance().PlayOneShot(c.clip);
    EXPECT_EQ(backend->effects.size(), c.plays ? 1u : 0u);
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, std::string("没有找到音效:") + c.clip), c.warns);
  }
}

TEST_F(SoundControlTest, MusicSwitchStopsAndResumesTheScenesTrack) {
  shell::SoundControl& sound = shell::SoundControl::Instance();
  sound.PlayBGM("bgm2");
  EXPECT_EQ(backend->music, "battle.wav");

  core::ValueControl::SetSettingsIsPlayBGM(false);
  // The stored value is inverted: 1 means muted and 0 playing. The default of -1 shows up a
  // setting that was not written.
  EXPECT_EQ(store.GetInt("SettingsBGM", -1), 1);
  EXPECT_EQ(backend->music, "");
  sound.PlayBGM("bgm2");  // muted: nothing, but it is the scene's track now
  EXPECT_EQ(backend->music, "");

  core::ValueControl::SetSettingsIsPlayBGM(true);
  EXPECT_EQ(store.GetInt("SettingsBGM", -1), 0);
  EXPECT_EQ(backend->music, "battle.wav") << "the scene's track, not the first clip";

  sound.PauseBGM();
  EXPECT_TRUE(backend->musicPaused);
  engine::LogCapture log;
  sound.PlayBGM("bgm9");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "没有找到背景音乐:bgm9"));
}

TEST_F(SoundControlTest, TheOlderDialogsMusicSwitchRestartsTheMusicOnce) {
  // Counts each start, then passes it on so the base still records the track.
  struct Counting : engine::NullAudioBackend {
    bool PlayMusic(const std::filesystem::path& file, bool loop, float volume) override {
      ++starts;
      return NullAudioBackend::PlayMusic(file, loop, volume);
    }
    int starts = 0;
  };
  auto owned = std::make_unique<Counting>();
  Counting* counting = owned.get();
  engine::AudioPlayer counted(std::move(owned), "sounds");
  counted.RegisterMusic("bgm1", "home.wav");
  shell::SoundControl::SetAudioPlayer(&counted);
  shell::SoundControl::Instance().PlayBGM("bgm1");
  core::ValueControl::SetSettingsIsPlayBGM(false);

  engine::GameObject* dialog = engine::GameObject::Create("AlertSettings");
  auto* alert = dialog->AddComponent<shell::AlertSettings>();
  auto* toggle = engine::GameObject::Create("BGM", dialog)->AddComponent<engine::Toggle>();
  alert->ToggleBGM = toggle;
  Frame();
  // Drops the starts made by the setup above, leaving only those caused by ChangeState.
  counting->starts = 0;
  // Moves the switch silently, so a change callback cannot add a start of its own to the count.
  toggle->SetIsOnWithoutNotify(true);
  alert->ChangeState(0);
  EXPECT_EQ(counting->starts, 1);
  EXPECT_EQ(counting->music, "home.wav");
  // The counting player is a local and dies on return, so the fixture's player goes back first.
  shell::SoundControl::SetAudioPlayer(player.get());
}

}  // namespace
