#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/AudioBackend.h"

namespace siege::engine {

// The game's sounds by name: a music channel that loops and overlapping
// effects. Names map to files through "sounds/sounds.json" of the assets
// ({"effects": {name: file}, "music": {name: file}}). An unknown name plays
// nothing and returns false, so the caller can say so in its own words.
class AudioPlayer {
 public:
  AudioPlayer(std::unique_ptr<AudioBackend> backend, std::filesystem::path soundsDir);

  // SDL_mixer unless headless or no device (then silent). SIEGE_AUDIO=off also silences.
  static std::unique_ptr<AudioPlayer> Create(const std::filesystem::path& soundsDir, bool headless);

  // Reads the manifest; throws std::runtime_error naming the file when it is
  // broken. A missing manifest leaves the registry empty (logged).
  void LoadManifest();
  void RegisterEffect(std::string name, std::string file) { effects_[std::move(name)] = std::move(file); }
  void RegisterMusic(std::string name, std::string file) { music_[std::move(name)] = std::move(file); }
  bool HasEffect(std::string_view name) const { return effects_.find(name) != effects_.end(); }
  bool HasMusic(std::string_view name) const { return music_.find(name) != music_.end(); }

  bool PlayEffect(std::string_view name);
  // Plays from the start, looping; replaces what was playing.
  bool PlayMusic(std::string_view name);
  void PauseMusic();
  void ResumeMusic();
  void StopMusic();
  const std::string& CurrentMusic() const { return currentMusic_; }
  bool MusicPaused() const { return musicPaused_; }

  void SetMusicVolume(float volume);
  void SetEffectVolume(float volume) { effectVolume_ = volume; }
  float MusicVolume() const { return musicVolume_; }
  float EffectVolume() const { return effectVolume_; }
  // Listener volume: scales both channels (0 silences, e.g. during an ad).
  void SetMasterVolume(float volume);
  float MasterVolume() const { return master_; }

  AudioBackend& Backend() { return *backend_; }

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::filesystem::path dir_;
  std::map<std::string, std::string, std::less<>> effects_, music_;
  std::string currentMusic_;
  bool musicPaused_ = false;
  float musicVolume_ = 0.7f, effectVolume_ = 1.0f, master_ = 1.0f;
};

}  // namespace siege::engine
