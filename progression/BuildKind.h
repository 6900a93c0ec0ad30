#pragma once

namespace siege::progression {

// The battle's building kinds, with the battle's values, for the military
// lookups that take one. Progression sits below the battle, so it keeps its own
// copy; the battle converts with a static_cast (or aliases this one).
enum class BuildKind {
  None = 0,
  LowBarracks = 1,
  HighBarracks = 2,
  Turret = 3,
  OccupyPoint = 4,
  EmptyPoint = 5
};

}  // namespace siege::progression
