#pragma once

#include <string>
#include <vector>

namespace siege::engine {
class Engine;
}

namespace siege::legacy::ui {

// The developer scenes of the dormant modes, opened by `siege --scene NAME`;
// the shipped home scene never leads to them.
struct DevScenes {
  static constexpr const char* kMergeBoard = "merge-board";

  static void Register(engine::Engine& engine);
  static const std::vector<std::string>& Names();
  static bool Has(const std::string& name);
};

}  // namespace siege::legacy::ui
