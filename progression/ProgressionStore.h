#pragma once

#include "engine/SettingsStore.h"

namespace siege::progression {

// The settings store of the running game; throws std::logic_error when none is set.
engine::ISettingsStore& Store();

}  // namespace siege::progression
