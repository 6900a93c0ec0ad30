#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace siege::shell {

// Opens the settings popup "设置弹窗" (bound to its button).
class SettingButton : public engine::Component {
 public:
  void Start() override;
  void OpenSetting();

 private:
  engine::Routine FirstFrame();
};

}  // namespace siege::shell
