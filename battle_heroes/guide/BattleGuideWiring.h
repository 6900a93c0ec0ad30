#pragma once

namespace siege::battle {
class ExpeditionSceneMgr;
}

namespace siege::battle_heroes {

// Plugs the battle tutorial into the battle scene: the scene opens it on the
// first step of each of the four tutorial fights and at the ends of the
// second and fourth; the mission banner creates it from its template for the
// first branch battle.
class BattleGuideWiring {
 public:
  static void Install();
  // The template the mission banner creates, on the scene's engine.
  static void RegisterTemplate(battle::ExpeditionSceneMgr& scene);
  // Shows step on the scene's tutorial panel, making the panel first when
  // there is none; false when it cannot be made.
  static bool Open(battle::ExpeditionSceneMgr& scene, int step);
};

}  // namespace siege::battle_heroes
