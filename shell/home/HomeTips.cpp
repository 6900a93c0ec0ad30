/*
 * Sends a tip to the scene's dialog host if there is one; otherwise opens the tip popup itself and
 * sets its auto-hide time, provided a popup came back.
 */
#include "shell/home/HomeTips.h"

#include "engine/ui/ViewManager.h"
#include "shell/DialogAlert.h"
#include "shell/DialogUtils.h"

namespace siege::shell {

void HomeTips::Show(const std::string& text, float seconds) {
  if (DialogAlert* host = DialogAlert::Instance()) {
    host->ShowMainText(text, seconds);
    return;
  }
  if (engine::Popup* tip = DialogUtils::ShowTextTips(text, false)) tip->SetAutoHide(seconds);
}

}  // namespace siege::shell
