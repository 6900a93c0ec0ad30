#pragma once

#include <string>

namespace siege::engine {
class Engine;
}

namespace siege::legacy {

// The army battle's scenes, "CombatMain" and "ChallengeMain": the field of
// one level of "GQ关卡表.csv" with its HUD, drawn in the window or headless.
// Only a developer entry loads them (`siege --scene`).
struct CombatScenes {
  static constexpr const char* Main = "CombatMain";
  static constexpr const char* Challenge = "ChallengeMain";
  static bool IsCombatScene(const std::string& name) { return name == Main || name == Challenge; }

  // Reads the army tables and registers both scenes for level; false with
  // `error` set for an unknown level or a bad table. With `bot` a finger
  // holds the field through the whole sending phase.
  static bool Register(engine::Engine& engine, int level, bool bot, std::string& error);
};

}  // namespace siege::legacy
