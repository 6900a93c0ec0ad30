#pragma once

#include "engine/Component.h"

namespace siege::shell {

// A marker on plain buttons; no behaviour.
class SimpleButton : public engine::Component {};

}  // namespace siege::shell
