#pragma once

#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::shell {

// Plays a click sound when the button on the same object is clicked.
class ButtonAudioMgr : public engine::Component {
 public:
  std::string m_AudioName = "dianji";

  void Start() override;
  void OnDestroy() override;

  engine::Button* GetButton() const { return button.Get(); }

 private:
  engine::Handle<engine::Button> button;
  int listener_ = 0;
};

}  // namespace siege::shell
