#pragma once

#include <vector>

#include "battle_heroes/guide/HandMove.h"

namespace siege::engine {
class Engine;
class GameObject;
}  // namespace siege::engine
namespace siege::battle {
class ExpeditionSceneMgr;
}

namespace siege::battle_heroes {

class ExpeditionSceneGuide;

// What the battle tutorial says and points at, and what it puts on the
// tutorial maps' buildings: the template "UI/Guide/Prefab/ExpeditionFightGuide"
// with its 21 hints, and the triggers and attack cues of fights 1 to 4.
class GuideContent {
 public:
  static constexpr const char* kTemplate = "UI/Guide/Prefab/ExpeditionFightGuide";
  // Above the battle, below the result screen.
  static constexpr int kSortingOrder = 40;
  static constexpr float kPanelTop = 1600, kPanelHeight = 220;

  struct Hint {
    const char* speaker;
    const char* text;
    const char* button;            // nullptr: the step waits for the battle
    std::vector<GuidePoint> hand;  // start, then the points in turn
    int doubleTap = -1;            // building with the double-tap marker
    float panelTop = kPanelTop;
  };
  // The hints of steps 0 to 20, in step order.
  static const std::vector<Hint>& Hints();
  // Seconds the hand takes from one point to the next.
  static constexpr float kHandLegSeconds = 1.0f;

  // Builds the tutorial panel (the template); parent may be null.
  static engine::GameObject* Build(engine::GameObject* parent);
  static void Register(engine::Engine& engine);
  // The triggers and the attack cue of the fight the scene plays, when it is a tutorial fight.
  static void PlaceOnBuildings(ExpeditionSceneGuide& guide, battle::ExpeditionSceneMgr& scene);
};

}  // namespace siege::battle_heroes
