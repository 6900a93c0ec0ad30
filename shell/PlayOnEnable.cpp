/*
 * Plays the clip on each enable, or nothing while no SoundControl exists.
 */
#include "shell/PlayOnEnable.h"

#include "shell/SoundControl.h"

namespace siege::shell {

void PlayOnEnable::OnEnable() {
  if (SoundControl* sound = SoundControl::InstanceOrNull()) sound->PlayOneShot(clipName);
}

}  // namespace siege::shell
