#include <gtest/gtest.h>

#include <memory>

#include "core/ValueControl.h"
#include "engine/AudioPlayer.h"
#include "engine/Log.h"
#include "shell/ShellFixture.h"
#include "shell/SoundControl.h"

using namespace siege;
using siege::shell::testing::ShellFixture;

namespace {

class SoundControlTest : public ShellFixture {
 protected:
  SoundControlTest() {
    auto silent = std::make_unique<engine::NullAudioBackend>();
    backend = silent.get();
    player = std::make_unique<engine::AudioPlayer>(std::move(silent), "sounds");
    player->RegisterEffect("dianji", "click.wav");
    player->RegisterMusic("bgm1", "home.wav");
    player->RegisterMusic("bgm2", "battle.wav");
    shell::SoundControl::SetAudioPlayer(player.get());
  }
  ~SoundControlTest() override { shell::SoundControl::SetAudioPlayer(nullptr); }

  engine::NullAudioBackend* backend = nullptr;
  std::unique_ptr<engine::AudioPlayer> player;
};

TEST_F(SoundControlTest, MakingItSetsFrameRateAndNeverSleepsAndKeepsItAcrossLoads) {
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

TEST_F(SoundControlTest, MusicSwitchStopsAndRestartsTheFirstClip) {
  shell::SoundControl& sound = shell::SoundControl::Instance();
  sound.PlayBGM("bgm2");
  EXPECT_EQ(backend->music, "battle.wav");

  core::ValueControl::SetSettingsIsPlayBGM(false);
  EXPECT_EQ(store.GetInt("SettingsBGM", -1), 1);
  EXPECT_EQ(backend->music, "");
  sound.PlayBGM("bgm2");  // muted: nothing
  EXPECT_EQ(backend->music, "");

  core::ValueControl::SetSettingsIsPlayBGM(true);
  EXPECT_EQ(store.GetInt("SettingsBGM", -1), 0);
  EXPECT_EQ(backend->music, "home.wav");  // the first music clip, not what played before

  sound.PauseBGM();
  EXPECT_TRUE(backend->musicPaused);
  engine::LogCapture log;
  sound.PlayBGM("bgm9");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "没有找到背景音乐:bgm9"));
}

}  // namespace
