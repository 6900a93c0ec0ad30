#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Toggle.h"

namespace siege::shell {

// The older settings dialog: music, sound and vibration switches, a support
// group copy button, closed by the back or Home key. While it is open the
// back key does not quit.
class AlertSettings : public engine::Component {
 public:
  // Product setting: the support chat group copied by CopyText.
  static constexpr const char* kSupportGroup = "000000000";

  engine::Handle<engine::Toggle> ToggleBGM;
  engine::Handle<engine::Toggle> ToggleSound;
  engine::Handle<engine::Toggle> ToggleVibration;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // 0 music, 1 sound, 2 vibration: writes that switch from its toggle.
  void ChangeState(int index);
  void CopyText();
  void CloseUI();
};

}  // namespace siege::shell
