#pragma once

#include "shell/ExitCheck.h"

namespace siege::shell {

// The same guard, placed on the realm popups.
class ExitCheckJingjie : public ExitCheck {};

}  // namespace siege::shell
