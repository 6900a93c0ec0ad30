#pragma once

namespace siege::engine {
class Engine;
}

namespace siege::legacy::ui {

// The developer scene of the merge board: the board with a starting line-up,
// the gold counter, and the shop below (free gifts, soldier cards, upgrade rows).
struct MergeBoardScene {
  static void Build(engine::Engine& engine);
};

}  // namespace siege::legacy::ui
