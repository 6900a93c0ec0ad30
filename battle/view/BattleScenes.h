#pragma once

namespace siege::engine {
class Engine;
}

namespace siege::battle {

// The battle scenes: "Expedition" (main and branch levels) and
// "ExpeditionArena". Each plays the level chosen with BattleEntry.
struct BattleScenes {
  static void Register(engine::Engine& engine);
};

}  // namespace siege::battle
