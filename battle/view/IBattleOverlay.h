#pragma once

#include <algorithm>
#include <vector>

namespace siege::engine {
class Camera;
class Canvas2D;
}  // namespace siege::engine

namespace siege::battle {

// Something drawn with the battle that the battle's own view does not know
// (skill effects, hero bars): over the units in the world pass, and over the
// HUD below the pause popup. Implementers register while they are enabled.
class IBattleOverlay {
 public:
  virtual ~IBattleOverlay() { Unregister(this); }

  virtual void DrawWorldOverlay(engine::Canvas2D&, const engine::Camera&) {}
  virtual void DrawHudOverlay(engine::Canvas2D&) {}

  static void Register(IBattleOverlay* overlay) {
    if (std::find(List().begin(), List().end(), overlay) == List().end()) List().push_back(overlay);
  }
  static void Unregister(IBattleOverlay* overlay) { std::erase(List(), overlay); }
  // In registration order.
  static const std::vector<IBattleOverlay*>& All() { return List(); }

 private:
  static std::vector<IBattleOverlay*>& List() {
    static std::vector<IBattleOverlay*> list;
    return list;
  }
};

}  // namespace siege::battle
