#pragma once

#include <vector>

#include "battle_heroes/guide/GuidePoint.h"
#include "engine/Component.h"

namespace siege::battle_heroes {

// One leg of the hand's path: where to and in how many seconds.
struct MovePath {
  float time = 0;
  GuidePoint rect;
};

// The pointing hand of a hint: from its start it moves to each point of its
// path in turn, linearly over that leg's time, and starts again from the
// start when the path is done, for as long as it is shown. Each showing
// starts the path afresh.
class HandMove : public engine::Component {
 public:
  std::vector<MovePath> pointPath;
  GuidePoint startPos;
  // Game seconds since the path began.
  double elapsed = 0;

  // Where the hand is after t seconds on the path.
  engine::Vec2 PositionAt(double t, const GuidePointResolver& resolve) const;
  engine::Vec2 Position(const GuidePointResolver& resolve) const { return PositionAt(elapsed, resolve); }
  double Period() const;

  void OnEnable() override { elapsed = 0; }
  void Update() override;
};

}  // namespace siege::battle_heroes
