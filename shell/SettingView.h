#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

namespace siege::shell {

// Content of the settings popup "设置弹窗": music and sound toggles bound to
// the stored switches, the version and the beta-test chat group.
class SettingView : public engine::Component {
 public:
  // Product setting: the beta-test chat group shown and copied.
  static constexpr const char* qq = "000000000";

  engine::Handle<engine::Text> 版本号;
  engine::Handle<engine::Text> 内测QQ群;
  engine::Handle<engine::Toggle> 音乐;
  engine::Handle<engine::Toggle> 音效;
  engine::Handle<engine::Toggle> 震动;

  // Each showing reads the stored switches again.
  void OnEnable() override;
  void Start() override;

  // Copies the chat group number to the clipboard.
  void 复制();
  void SetMusic(bool on);
  void SetSound(bool on);
  // The popup's vibration toggle has no effect.
  void SetVibrate(bool) {}
};

}  // namespace siege::shell
