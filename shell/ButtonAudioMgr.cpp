/*
 * Hooks a sound to the click event of the button on the same object, and unhooks it on destruction
 * by the stored listener id.
 */
#include "shell/ButtonAudioMgr.h"

#include "shell/SoundControl.h"

namespace siege::shell {

void ButtonAudioMgr::Start() {
  button = GetComponent<engine::Button>();
  if (engine::Button* b = button.Get())
    listener_ = b->onClick.AddListener([this] { SoundControl::Instance().PlayOneShot(m_AudioName); });
}

void ButtonAudioMgr::OnDestroy() {
  if (engine::Button* b = button.Get()) b->onClick.RemoveListener(listener_);
}

}  // namespace siege::shell
