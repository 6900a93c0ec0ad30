/*
 * Passes sounds and alerts on to two process-wide callbacks; setting one replaces the one before.
 */
#include "battle/data/BattleFeedback.h"

#include "engine/Log.h"

namespace siege::battle {

namespace {

BattleFeedback::SoundFn g_sound;
BattleFeedback::AlertFn g_alert;

}  // namespace

void BattleFeedback::SetSoundPlayer(SoundFn fn) { g_sound = std::move(fn); }
void BattleFeedback::SetAlert(AlertFn fn) { g_alert = std::move(fn); }

void BattleFeedback::PlayOneShot(const std::string& name) {
  // Calling an empty std::function throws std::bad_function_call, so the slot is tested first.
  if (g_sound) g_sound(name);
}

void BattleFeedback::ShowMainText(const std::string& text, float seconds) {
  if (g_alert)
    g_alert(text, seconds);
  else
    engine::Log::Info(text);
}

void BattleFeedback::ResetForTests() {
  g_sound = nullptr;
  g_alert = nullptr;
}

}  // namespace siege::battle
