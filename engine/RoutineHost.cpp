/*
 * Looks up the routine host that the current engine keeps.
 */
#include "engine/RoutineHost.h"

#include "engine/Engine.h"

namespace siege::engine {

RoutineHost& RoutineHost::Global() { return Engine::Current().Host(); }

}  // namespace siege::engine
