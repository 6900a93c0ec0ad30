#pragma once

#include <optional>

namespace siege::engine {
class Engine;
}

namespace siege::shell {

// The shell's scenes: "Loading" (the first), "LoadingUI" (the way home from
// elsewhere), the home frame "merge" and a plain test scene. Scene names are
// looked up exactly first; "Merge" also finds "merge".
struct ShellScenes {
  static constexpr const char* kLoading = "Loading";
  static constexpr const char* kLoadingUI = "LoadingUI";
  static constexpr const char* kHome = "merge";

  static void Register(engine::Engine& engine);

  // The level asked for on the command line, kept for the battle.
  static void SetRequestedLevel(std::optional<int> level);
  static std::optional<int> RequestedLevel();
};

}  // namespace siege::shell
