#pragma once

namespace siege::battle {
class ExpeditionSceneMgr;
}

namespace siege::battle_heroes {

// Builds the hero bar of a battle scene once its map stands: the hero panel
// (cards, revival, the player's heroes for the start), the skill bar with the
// executors and detectors, and their pictures; and fills the registry's drop
// rule for dragged skills and hero cards.
void InstallHeroBar(battle::ExpeditionSceneMgr& scene);

}  // namespace siege::battle_heroes
