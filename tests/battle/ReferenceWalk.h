#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/units/BaseSoldierPathFinding.h"
#include "battle/units/IMarchContext.h"
#include "engine/BezierPath.h"

namespace siege::battle::testing {

// Every soldier's walk, frame by frame through a real battle, against the
// plain walk of one unit: step = (speed + skill speed) * dt * slow, the
// distance clamped to the lane, the point at that distance on the lane, the
// facing from the old point to the new. Bit for bit.
class ReferenceWalk {
 public:
  struct Counts {
    int walked = 0, reversed = 0, sped = 0, slowed = 0, held = 0;
  };

  // Around one frame of the battle the registry lists.
  void Before(ExpeditionBuildMgr& registry) {
    before_.clear();
    ForEachSoldier(registry, [&](BaseSoldierPathFinding& u) { before_.push_back(Take(u)); });
  }
  void After(ExpeditionBuildMgr& registry, float dt) {
    ForEachSoldier(registry, [&](BaseSoldierPathFinding& u) {
      auto was = std::find_if(before_.begin(), before_.end(), [&](const State& s) { return s.unit == &u; });
      if (was != before_.end()) Check(*was, Take(u), dt);
    });
  }

  Counts counts;

 private:
  struct State {
    BaseSoldierPathFinding* unit;
    BuildBelong side;
    int index;
    const engine::BezierPath* lane;
    std::size_t lanes;
    float currentTime, speed, skillMove, slow;
    engine::Vec3 position, forward;
    bool reverse, running, held;
  };

  template <class F>
  static void ForEachSoldier(ExpeditionBuildMgr& registry, F f) {
    for (auto side : {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy, BuildBelong::Neutrality})
      for (ISoldierPathFinding* i : registry.GetSoldiersByBelong(side))
        if (auto* u = dynamic_cast<BaseSoldierPathFinding*>(i); u && !u->IsReleased()) f(*u);
  }

  static State Take(BaseSoldierPathFinding& u) {
    const IMarchContext& ctx = u.Context();
    const bool onLane = u.curretIndex >= 0 && u.curretIndex < static_cast<int>(u.m_PathList.size());
    return {&u,
            u.OnGetBelong(),
            u.curretIndex,
            onLane ? u.m_PathList[static_cast<std::size_t>(u.curretIndex)] : nullptr,
            u.m_PathList.size(),
            u.currentTime,
            u.speed,
            ctx.OnSkillAddMoveSpeedValue(u.OnGetBelong()),
            ctx.OnGetBeautiesSkillValue(u.OnGetBelong()),
            u.Position(),
            u.Forward(),
            u.isNeedReverse,
            u.State == AIState::Run && u.IsStarted(),
            (u.isFrozen || u.isSkillTime || ctx.IsPauseGame()) && u.State != AIState::Die && u.IsStarted()};
  }

  // Only frames where nothing but the walk touched the unit: no new lane, no
  // turn-back, no change of speed, side or hold between the two looks.
  static bool SameSetUp(const State& a, const State& b) {
    return a.side == b.side && a.index == b.index && a.lane == b.lane && a.lanes == b.lanes &&
           a.speed == b.speed && a.skillMove == b.skillMove && a.slow == b.slow && a.reverse == b.reverse &&
           a.running == b.running && a.held == b.held;
  }

  void Check(const State& was, const State& now, float dt) {
    if (!SameSetUp(was, now) || !was.lane || dt == 0) return;
    // Frozen, in the tutorial's skill moment or paused: not a step.
    if (was.held) {
      ++counts.held;
      EXPECT_EQ(now.position, was.position);
      EXPECT_EQ(now.currentTime, was.currentTime);
      return;
    }
    if (!was.running) return;
    const engine::BezierPath& lane = Fresh(*was.lane);
    const float step = (was.speed + was.skillMove) * dt * was.slow;
    float at = was.currentTime;
    engine::Vec3 position = was.position, forward = was.forward;
    if (step > 0) {
      at = std::clamp(was.currentTime + (was.reverse ? -step : step), 0.f, lane.Length());
      const engine::Vec3 p = lane.PointAtDistance(at);
      // Standing still on the point means the lane ended: the next one is taken then.
      if (p == was.position) return;
      forward = (p - was.position).Normalized();
      position = p;
    }
    ++counts.walked;
    counts.reversed += was.reverse;
    counts.sped += was.skillMove != 0;
    counts.slowed += was.slow != 1;
    // To the bit: a zero's sign counts, as it carries into the facing and the model's place.
    ASSERT_TRUE(SameBits(now.currentTime, at)) << was.unit->Name() << ": " << now.currentTime << " not " << at;
    ASSERT_TRUE(SameBits(now.position, position)) << was.unit->Name() << ": " << Text(now.position) << " not "
                                                  << Text(position);
    ASSERT_TRUE(SameBits(now.forward, forward)) << was.unit->Name() << ": " << Text(now.forward) << " not "
                                                << Text(forward);
  }

  template <class T>
  static bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  static std::string Text(engine::Vec3 v) {
    std::ostringstream out;
    out.precision(9);
    out << v.x << ' ' << v.y << ' ' << v.z;
    return out.str();
  }

  // The test's own copy of a lane: its points owe nothing to what the battle asked.
  const engine::BezierPath& Fresh(const engine::BezierPath& lane) {
    auto& copy = fresh_[&lane];
    if (!copy) copy = std::make_unique<engine::BezierPath>(engine::BezierPath::FromControlPoints(lane.ControlPoints()));
    return *copy;
  }

  std::vector<State> before_;
  std::map<const engine::BezierPath*, std::unique_ptr<engine::BezierPath>> fresh_;
};

}  // namespace siege::battle::testing
