/*
 * Holds one process-wide, non-owning input pointer; nested scopes each restore the one they
 * replaced, so they must end in reverse order.
 */
#include "shell/AppInput.h"

namespace siege::shell {

namespace {
engine::Input* g_input = nullptr;
}

engine::Input* AppInput::Current() { return g_input; }
void AppInput::Set(engine::Input* input) { g_input = input; }

ScopedAppInput::ScopedAppInput(engine::Input& input) : previous_(g_input) { g_input = &input; }
ScopedAppInput::~ScopedAppInput() { g_input = previous_; }

}  // namespace siege::shell
