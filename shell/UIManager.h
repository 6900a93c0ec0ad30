#pragma once

#include "engine/Component.h"

namespace siege::shell {

// Placed in the scenes; has no behaviour.
class UIManager : public engine::Component {};

}  // namespace siege::shell
