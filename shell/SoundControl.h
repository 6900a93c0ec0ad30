#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace siege::engine {
class AudioPlayer;
}

namespace siege::shell {

// The audio singleton: one music channel and overlapping effects, clips by
// name, each played only while its stored switch is on. Clips are the
// engine's sound registry (the assets' sound manifest).
class SoundControl : public engine::Component {
 public:
  static constexpr const char* kTemplateName = "SoundControl";

  // The music list; the first is the default music.
  std::vector<std::string> bgms{"bgm1", "bgm2"};

  // Made on first use: from the object template "SoundControl" when one is
  // registered, else a bare object. Making it also sets 60 fps and a screen
  // that never sleeps, and hooks the music switch to SettinsChangeBGM.
  static SoundControl& Instance();
  static SoundControl* InstanceOrNull();

  // The engine's sound service used by every SoundControl (the app sets it;
  // tests give one over a silent backend). Without one nothing plays.
  static void SetAudioPlayer(engine::AudioPlayer* player);
  static engine::AudioPlayer* GetAudioPlayer();

  void Start() override;
  void OnDestroy() override;
  ~SoundControl() override;

  void PlayOneShot(const std::string& name);
  // Makes name the scene's track (also while the music is off) and plays it.
  void PlayBGM(const std::string& name);
  void PauseBGM();
  // The music switch changed: off stops the music, on plays the scene's
  // track again (the first clip while no scene has asked for one).
  void SettinsChangeBGM();
  const std::string& SceneTrack() const { return sceneTrack_; }

 private:
  void Forget();

  std::string sceneTrack_;
};

}  // namespace siege::shell
