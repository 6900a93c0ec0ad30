#include "engine/Application.h"

#ifndef SIEGE_VERSION
#define SIEGE_VERSION "0.1.0"
#endif

namespace siege::engine {

// Outside the window back-end: the tools report it too.
std::string Application::Version() { return SIEGE_VERSION; }

}  // namespace siege::engine
