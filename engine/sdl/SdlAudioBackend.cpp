/*
 * Opens the SDL_mixer device and plays sound through it, or yields no backend so that the player
 * is built without one. Loaded clips stay in two maps keyed by file path until the destructor
 * frees them, so replaying a file skips loading. The device must be open before any clip loads,
 * and clips must be freed before it closes.
 */
#include "engine/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/AudioPlayer.h"
#include "engine/Log.h"

namespace siege::engine {

// Kept beside the backend it opens, so headless builds need no SDL_mixer.
std::unique_ptr<AudioPlayer> AudioPlayer::Create(const std::filesystem::path& soundsDir, bool headless) {
  std::unique_ptr<AudioBackend> backend;
  const char* env = std::getenv("SIEGE_AUDIO");
  bool off = env && std::string_view(env) == "off";
  // Stays null for headless runs or when the variable is exactly "off"; unset or any other value
  // tries the device.
  if (!headless && !off) backend = SdlAudioBackend::Open();
  auto player = std::make_unique<AudioPlayer>(std::move(backend), soundsDir);
  player->LoadManifest();
  return player;
}

namespace {
// Rounds to the nearest step of 0 to 128: 0.7 gives 89.6, plus 0.5, cut to 90.
int MixVolume(float v) { return int(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("no audio device, playing silently: ") + SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(std::string("cannot open audio, playing silently: ") + Mix_GetError());
    // Balances the init above, since SDL counts subsystem starts.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(16);
  return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::~SdlAudioBackend() {
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (auto& [k, m] : music_) Mix_FreeMusic(m);
  for (auto& [k, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::PlayEffect(const std::filesystem::path& file, float volume) {
  auto& chunk = chunks_[file.string()];
  if (!chunk) chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk) {
    // Drops the empty slot that operator[] made, so the map holds loaded clips only.
    chunks_.erase(file.string());
    return false;
  }
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    // Every channel busy: the oldest effect gives way.
    int oldest = Mix_GroupOldest(-1);
    if (oldest >= 0) Mix_HaltChannel(oldest);
    channel = Mix_PlayChannel(-1, chunk, 0);
  }
  // Volume belongs to the channel, not the play call, so a reused channel would keep the previous
  // effect's level.
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
  return true;
}

bool SdlAudioBackend::PlayMusic(const std::filesystem::path& file, bool loop, float volume) {
  auto& music = music_[file.string()];
  if (!music) music = Mix_LoadMUS(file.string().c_str());
  if (!music) {
    music_.erase(file.string());
    return false;
  }
  Mix_VolumeMusic(MixVolume(volume));
  // Here 1 means play once, unlike the 0 extra repeats passed to Mix_PlayChannel.
  return Mix_PlayMusic(music, loop ? -1 : 1) == 0;
}

void SdlAudioBackend::PauseMusic() { Mix_PauseMusic(); }
void SdlAudioBackend::ResumeMusic() { Mix_ResumeMusic(); }
void SdlAudioBackend::StopMusic() { Mix_HaltMusic(); }
void SdlAudioBackend::SetMusicVolume(float volume) { Mix_VolumeMusic(MixVolume(volume)); }
void SdlAudioBackend::StopEffects() { Mix_HaltChannel(-1); }

}  // namespace siege::engine
