#pragma once

#include <functional>
#include <string>

namespace siege::battle {

// One-shot sounds and the short alert text of the battle. The sound control
// and the dialogs live above the battle, so the app plugs them in here; with
// nothing plugged in, sounds are skipped and alerts only logged.
class BattleFeedback {
 public:
  using SoundFn = std::function<void(const std::string& name)>;
  using AlertFn = std::function<void(const std::string& text, float seconds)>;

  static void SetSoundPlayer(SoundFn fn);
  static void SetAlert(AlertFn fn);

  static void PlayOneShot(const std::string& name);
  static void ShowMainText(const std::string& text, float seconds);

  static void ResetForTests();
};

}  // namespace siege::battle
