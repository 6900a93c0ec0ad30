/*
 * Bans quitting through the current ExitApp while enabled; without one, it does nothing.
 */
#include "shell/ExitCheck.h"

#include "shell/ExitApp.h"

namespace siege::shell {

void ExitCheck::OnEnable() {
  if (ExitApp* exit = ExitApp::Instance()) exit->BanButton(true);
}

void ExitCheck::OnDisable() {
  if (ExitApp* exit = ExitApp::Instance()) exit->BanButton(false);
}

}  // namespace siege::shell
