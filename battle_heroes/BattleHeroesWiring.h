#pragma once

namespace siege::battle_heroes {

// Plugs this folder's parts of the battle (the computer sides' building AI,
// the battle tutorial) into the battle scene's seams. The app and the tools call it once.
void InstallIntoBattleScene();

}  // namespace siege::battle_heroes
