#pragma once

namespace siege::battle_heroes {

// Plugs this folder's parts of the battle (the computer sides' building AI,
// the hero bar with the skills, the heroes and their revival)
// into the battle scene's seams. The app and the tools call it once.
void InstallIntoBattleScene();

}  // namespace siege::battle_heroes
