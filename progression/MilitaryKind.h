#pragma once

namespace siege::progression {

// One upgradable military line. Turret (3) comes before HighBarracks (4): the
// order is not the order of the building table's columns.
enum class MilitaryKind { LowSoldier = 0, HighSoldier = 1, LowBarracks = 2, Turret = 3, HighBarracks = 4 };

inline constexpr MilitaryKind kAllMilitaryKinds[] = {MilitaryKind::LowSoldier, MilitaryKind::HighSoldier,
                                                     MilitaryKind::LowBarracks, MilitaryKind::Turret,
                                                     MilitaryKind::HighBarracks};

// The enumeration name ("LowSoldier", ...), used in stored keys and unit ids;
// the empty text for a value outside the five kinds.
const char* ToString(MilitaryKind kind);

}  // namespace siege::progression
