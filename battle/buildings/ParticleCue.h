#pragma once

#include <limits>

namespace siege::battle {

// A particle system of a building's view as the renderer needs it: whether
// it is playing and since when (a one-shot burst fades by its age).
struct ParticleCue {
  static constexpr double kNever = -std::numeric_limits<double>::infinity();

  int plays = 0;
  double playedAt = kNever;
  bool playing = false;

  void Play(double now) {
    ++plays;
    playedAt = now;
    playing = true;
  }
  void Stop() { playing = false; }
  // Seconds since the last play, or infinity.
  double Age(double now) const { return now - playedAt; }
};

}  // namespace siege::battle
