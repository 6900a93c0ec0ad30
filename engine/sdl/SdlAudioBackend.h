#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace siege::engine {

// SDL_mixer: one music stream, effects mixed on 16 channels (a new effect
// takes the oldest channel when all are busy). Clips load on first use.
class SdlAudioBackend : public AudioBackend {
 public:
  // nullptr (and logged) when no audio device can be opened.
  static std::unique_ptr<SdlAudioBackend> Open();
  ~SdlAudioBackend() override;

  bool PlayEffect(const std::filesystem::path& file, float volume) override;
  bool PlayMusic(const std::filesystem::path& file, bool loop, float volume) override;
  void PauseMusic() override;
  void ResumeMusic() override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void StopEffects() override;
  bool IsSilent() const override { return false; }

 private:
  SdlAudioBackend() = default;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, _Mix_Music*> music_;
};

}  // namespace siege::engine
