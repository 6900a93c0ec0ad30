#pragma once

namespace siege::battle_heroes {

// Plugs this folder's parts of the battle (the computer sides' building AI
// and skill AI, the hero bar with the skills, the heroes and their revival,
// the skills' effects, tips and the thrown bodies of the marching units, the
// buff choice, the units' buff bonuses) into the battle scene's seams. The
// app and the tools call it once.
void InstallIntoBattleScene();

}  // namespace siege::battle_heroes
