#pragma once

namespace siege::engine {
class BezierPath;
}

namespace siege::battle {

class BuildBaseMgr;

// One lane as a building sees it: the neighbour at the far end and the curve.
struct PathInfo {
  BuildBaseMgr* m_Pos = nullptr;
  const engine::BezierPath* m_Path = nullptr;
};

}  // namespace siege::battle
