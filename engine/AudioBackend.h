#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace siege::engine {

// Where sound goes: SDL_mixer, or nowhere (headless runs and tests).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // false when the file cannot be loaded (the caller logs).
  virtual bool PlayEffect(const std::filesystem::path& file, float volume) = 0;
  virtual bool PlayMusic(const std::filesystem::path& file, bool loop, float volume) = 0;
  virtual void PauseMusic() = 0;
  virtual void ResumeMusic() = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void StopEffects() = 0;
  virtual bool IsSilent() const = 0;
};

// Plays nothing; remembers what it was asked, for tests.
class NullAudioBackend : public AudioBackend {
 public:
  bool PlayEffect(const std::filesystem::path& file, float) override {
    effects.push_back(file.filename().string());
    return true;
  }
  bool PlayMusic(const std::filesystem::path& file, bool, float) override {
    music = file.filename().string();
    musicPaused = false;
    return true;
  }
  void PauseMusic() override { musicPaused = true; }
  void ResumeMusic() override { musicPaused = false; }
  void StopMusic() override { music.clear(); }
  void SetMusicVolume(float) override {}
  void StopEffects() override {}
  bool IsSilent() const override { return true; }

  std::vector<std::string> effects;
  std::string music;
  bool musicPaused = false;
};

}  // namespace siege::engine
