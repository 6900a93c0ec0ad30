#pragma once

namespace siege::battle {

class UIGameOverExpdContinuous;
class UIGameOverExpedition;

// Builds the result screen's widgets on a canvas of their own (portrait
// 1080×1920), binds them to a new UIGameOverExpedition and its buttons to
// its actions. The screen starts hidden.
struct GameOverLayout {
  static constexpr int kSortingOrder = 500;  // above the battle, below popups
  static UIGameOverExpedition* Build();
  // The continuous-run panel; its buttons are bound when it is filled.
  static UIGameOverExpdContinuous* BuildContinuous();
};

}  // namespace siege::battle
