/*
 * Opening the settings goes through the dialog host when there is one and otherwise only logs a
 * warning; the routine begun at start waits for one frame end and does nothing more.
 */
#include "shell/SettingButton.h"

#include "engine/Log.h"
#include "shell/DialogAlert.h"

namespace siege::shell {

void SettingButton::Start() { StartRoutine(FirstFrame()); }

engine::Routine SettingButton::FirstFrame() { co_await engine::WaitEndOfFrame(); }

void SettingButton::OpenSetting() {
  if (DialogAlert* dialogs = DialogAlert::Instance()) {
    dialogs->ShowSettings();
  } else {
    engine::Log::Warning("SettingButton: no dialog host to show 设置弹窗");
  }
}

}  // namespace siege::shell
