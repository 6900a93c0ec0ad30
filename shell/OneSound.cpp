/*
 * Plays the configured effect at start, after checking its name, the sound setting and that an
 * audio player exists.
 */
#include "shell/OneSound.h"

#include "core/ValueControl.h"
#include "engine/AudioPlayer.h"
#include "shell/SoundControl.h"

namespace siege::shell {

void OneSound::Start() {
  if (m_AudioSourceStart.empty() || !core::ValueControl::SettingsIsPlaySound()) return;
  if (engine::AudioPlayer* player = SoundControl::GetAudioPlayer()) player->PlayEffect(m_AudioSourceStart);
}

}  // namespace siege::shell
