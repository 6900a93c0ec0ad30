/*
 * Runs the audio player against the shipped sound folder and against a temporary one with a broken
 * or absent manifest. A null backend records what it is told to play, so the tests can follow a
 * name from the manifest to the file handed over. LoadManifest comes before any lookup or
 * playback.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/AudioPlayer.h"
#include "engine/Log.h"

namespace siege::engine {
namespace {

std::filesystem::path Sounds() { return std::filesystem::path(SIEGE_SOURCE_DIR) / "assets" / "sounds"; }

TEST(AudioPlayer, ShippedManifestNamesTheGamesSoundsAndTheirFilesExist) {
  // The real assets folder is read here, so renaming or dropping a manifest entry listed below
  // fails this test.
  AudioPlayer player(std::make_unique<NullAudioBackend>(), Sounds());
  player.LoadManifest();
  for (const char* name : {"dianji",
                           "Upgrade",
                           "Card",
                           "Send",
                           "Hit",
                           "Fire",
                           "Arrow",
                           "开箱",
                           "觉醒",
                           "胜利",
                           "失败",
                           "hero_level_up",
                           "HeroLevelUp",
                           "audioClip_Jinbi",
                           "audioClip_Zhuanpan",
                           "audioClip_Tongguan",
                           "audioClip_Pengzhuang",
                           "expedition_start",
                           "expedition_build",
                           "expedition_lock_target",
                           "expedition_attack1",
                           "男武将死亡",
                           "女武将死亡",
                           "魅惑",
                           "青龙偃月",
                           "落雷",
                           "美丽冻人",
                           "空城计",
                           "火攻",
                           "海皇之怒",
                           "残暴",
                           "无双一击",
                           "怜香惜玉",
                           "号令冲锋",
                           "决战时刻",
                           "兴国安邦",
                           "button",
                           "victory",
                           "defeat"}) {
    EXPECT_TRUE(player.HasEffect(name)) << name;
  }
  EXPECT_TRUE(player.HasMusic("bgm1"));
  EXPECT_TRUE(player.HasMusic("bgm2"));
  // Adds up the files directly in the folder, since directory_iterator does not descend. The limit
  // 8u << 20 is 8,388,608 bytes.
  uintmax_t total = 0;
  for (auto& entry : std::filesystem::directory_iterator(Sounds())) total += entry.file_size();
  EXPECT_LT(total, 8u << 20) << "sound assets stay small";
}

TEST(AudioPlayer, PlaysByNameAndKeepsTheMusicState) {
  auto backend = std::make_unique<NullAudioBackend>();
  // Taken before the move, which leaves the unique_ptr empty. The player owns the backend from
  // then on, so b is valid only while the player lives.
  NullAudioBackend* b = backend.get();
  AudioPlayer player(std::move(backend), Sounds());
  player.LoadManifest();
  EXPECT_TRUE(player.PlayEffect("落雷"));
  EXPECT_TRUE(player.PlayEffect("dianji"));
  EXPECT_FALSE(player.PlayEffect("nope"));
  // Names arrive as file names in call order, and the unknown "nope" leaves no entry.
  EXPECT_EQ(b->effects, (std::vector<std::string>{"skill_thunder.wav", "click.wav"}));

  EXPECT_TRUE(player.PlayMusic("bgm2"));
  player.PauseMusic();
  EXPECT_TRUE(b->musicPaused);
  EXPECT_TRUE(player.MusicPaused());
  player.ResumeMusic();
  EXPECT_FALSE(b->musicPaused);
  EXPECT_EQ(player.CurrentMusic(), "bgm2");
  // A failed request must not stop or replace the current track, so bgm2 is still reported
  // afterwards.
  EXPECT_FALSE(player.PlayMusic("bgm9"));
  EXPECT_EQ(player.CurrentMusic(), "bgm2") << "an unknown name leaves the music alone";
  // Stopping clears the name on both sides: in the player and in the backend.
  player.StopMusic();
  EXPECT_EQ(player.CurrentMusic(), "");
  EXPECT_EQ(b->music, "");
}

TEST(AudioPlayer, BrokenManifestIsAClearErrorAndMissingOneIsSilent) {
  auto dir = std::filesystem::temp_directory_path() / "siege_audio_test";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "sounds.json") << "{\"effects\": {\"a\": 3"; }
  AudioPlayer broken(nullptr, dir);
  // The JSON text ends before its closing braces, so parsing fails, and that has to surface as an
  // exception.
  EXPECT_THROW(broken.LoadManifest(), std::runtime_error);
  // The folder stays but the manifest goes, which sets up the second case.
  std::filesystem::remove(dir / "sounds.json");
  // Created before LoadManifest so that the warning is logged while the capture is in place.
  LogCapture log;
  AudioPlayer empty(nullptr, dir);
  empty.LoadManifest();
  // Without a manifest no name is known, so even a shipped effect is refused with false rather
  // than an exception.
  EXPECT_FALSE(empty.PlayEffect("dianji"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound manifest"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace siege::engine
