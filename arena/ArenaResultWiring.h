#pragma once

namespace siege::arena {

// Plugs the arena's stored state into the battle result screen's seams (the
// streak after an arena battle). The app calls it once.
void InstallIntoResultScreen();

}  // namespace siege::arena
