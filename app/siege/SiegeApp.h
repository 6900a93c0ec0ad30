#pragma once

#include <string>
#include <vector>

namespace siege::app {

// The whole `siege` program; returns its exit status.
int RunSiege(const std::vector<std::string>& args);

}  // namespace siege::app
