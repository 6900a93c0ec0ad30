#pragma once

#include <iosfwd>
#include <string>

namespace siege::arena {

// A matched arena run of the simulator: the player at the lowest score of
// dan (a RankDan value) with the given streak, one opponent drawn and
// entered. Writes the drawn opponents as one JSON line; false with error for
// a dan the tables lack or a match that cannot be drawn.
bool PrepareArenaSim(int dan, int streak, std::ostream& out, std::string& error);

}  // namespace siege::arena
