#pragma once

namespace siege::arena {

// Plugs the arena's stored state into the battle result screen's seams (the
// streak after an arena battle, the battle's one reward list, the pass card's
// season check before its points are paid). The app calls it once.
void InstallIntoResultScreen();

// Plugs the arena into the battle scene: the arena level record is filled
// from the entered match as the scene starts, and the battle reports get the
// arena's numbers. The app and the simulator call it once.
void InstallIntoBattleScene();

}  // namespace siege::arena
