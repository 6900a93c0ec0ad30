/*
 * Plays sounds by name: two name-to-file tables, filled by LoadManifest or the Register calls,
 * turn a name into a path under dir_ that goes to the backend. Each channel's volume is multiplied
 * by the master volume on the way. currentMusic_ and musicPaused_ record what the backend was last
 * told, and pausing and resuming consult them first.
 */
#include "engine/AudioPlayer.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/Log.h"

namespace siege::engine {

// A null backend is replaced by the silent one, so backend_ can be used everywhere without a
// check.
AudioPlayer::AudioPlayer(std::unique_ptr<AudioBackend> backend, std::filesystem::path soundsDir)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()),
      dir_(std::move(soundsDir)) {}

void AudioPlayer::LoadManifest() {
  auto path = dir_ / "sounds.json";
  std::ifstream in(path);
  if (!in) {
    Log::Warning("no sound manifest at " + path.string() + "; the game plays no sounds");
    return;
  }
  try {
    nlohmann::json j = nlohmann::json::parse(in);
    // Either section may be absent. Entries are added to what is already registered, and a name
    // that exists gets the new file.
    for (const char* section : {"effects", "music"}) {
      if (!j.contains(section)) continue;
      for (auto& [name, file] : j.at(section).items()) {
        auto& table = std::string_view(section) == "effects" ? effects_ : music_;
        table[name] = file.get<std::string>();
      }
    }
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("broken sound manifest " + path.string() + ": " + e.what());
  }
}

bool AudioPlayer::PlayEffect(std::string_view name) {
  auto it = effects_.find(name);
  if (it == effects_.end()) return false;
  if (!backend_->PlayEffect(dir_ / it->second, effectVolume_ * master_)) {
    Log::Warning("cannot play sound " + std::string(name) + " from " + (dir_ / it->second).string());
    return false;
  }
  return true;
}

bool AudioPlayer::PlayMusic(std::string_view name) {
  auto it = music_.find(name);
  if (it == music_.end()) return false;
  // When the backend refuses, currentMusic_ and the pause flag keep their old values.
  if (!backend_->PlayMusic(dir_ / it->second, true, musicVolume_ * master_)) {
    Log::Warning("cannot play music " + std::string(name) + " from " + (dir_ / it->second).string());
    return false;
  }
  currentMusic_ = std::string(name);
  musicPaused_ = false;
  return true;
}

void AudioPlayer::PauseMusic() {
  if (currentMusic_.empty()) return;
  backend_->PauseMusic();
  musicPaused_ = true;
}

void AudioPlayer::ResumeMusic() {
  if (currentMusic_.empty() || !musicPaused_) return;
  backend_->ResumeMusic();
  musicPaused_ = false;
}

void AudioPlayer::StopMusic() {
  backend_->StopMusic();
  currentMusic_.clear();
  musicPaused_ = false;
}

void AudioPlayer::SetMusicVolume(float volume) {
  musicVolume_ = volume;
  backend_->SetMusicVolume(musicVolume_ * master_);
}

void AudioPlayer::SetMasterVolume(float volume) {
  // musicVolume_ itself stays unscaled: 0.7 under a master of 0.5 plays at 0.35, and a master of 1
  // brings back 0.7.
  master_ = volume < 0 ? 0 : volume > 1 ? 1 : volume;
  backend_->SetMusicVolume(musicVolume_ * master_);
}

}  // namespace siege::engine
