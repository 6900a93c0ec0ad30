#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/routes/IDispatchSink.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace siege::engine {
class BezierPath;
}

namespace siege::battle {

class BuildBaseMgr;

// The battle's route finder and dispatcher: the cheapest chain of lanes
// through the side's own buildings and empty waypoints, then the timed
// release of the dispatched units into the dispatch sink.
class PathSelectionMgr : public engine::Component {
 public:
  static PathSelectionMgr* Instance;
  // Told of every send that starts marching (from, to, side, soldiers);
  // the simulator reports sends of every side through it.
  static inline std::function<void(BuildBaseMgr& from, BuildBaseMgr& to, BuildBelong side, int count)>
      onDispatch;
  // A lane costs its length plus this.
  static constexpr float kLaneExtra = 10;
  // No lane, and the distance of a node to itself.
  static constexpr float kNoLane = 10000;
  // Only nodes cheaper than this become stops.
  static constexpr float kStopBound = 1000;

  PathSelectionMgr();
  ~PathSelectionMgr() override;
  void OnDestroy() override;

  // Where released units go; without one, units are only counted out of
  // the start building.
  void SetSink(IDispatchSink* sink) { sink_ = sink; }

  // Whether a lane route exists; with isAutoCreat the dispatch starts.
  bool SetBuildPos(BuildBelong _type, OperationType _opType, BuildBaseMgr* _start, BuildBaseMgr* _end,
                   bool isAutoCreat);
  // The numbers of the buildings one lane away from side's route nodes (its
  // buildings, the empty points, and start when given), sorted. A route ends
  // on one of them or nowhere: callers weighing many targets skip the rest.
  std::vector<int> OneLaneFrom(BuildBelong side, const BuildBaseMgr* start = nullptr) const;
  BuildBaseMgr* OnEnemyAttackAI(BuildBelong type, BuildBaseMgr* start);
  BuildBaseMgr* OnEnemyMoveAI(BuildBaseMgr* start);

  // Search state of the last call.
  BuildBaseMgr* m_start = nullptr;
  BuildBaseMgr* m_end = nullptr;
  std::vector<BuildBaseMgr*> list;
  std::map<int, std::vector<float>> dict;
  std::vector<int> S;
  std::vector<std::string> mid;
  // The buildings and lanes of the last route found.
  std::vector<BuildBaseMgr*> route;
  std::vector<const engine::BezierPath*> lanes;

 private:
  enum class RouteFound { None, NoLanes, Found };
  // The route from list[0] to list[e] into route and lanes, remembered.
  RouteFound FindRoute(int e);
  RouteFound SearchRoute(int e);
  void OnSetDistance();
  void ShortestPathByDijkstra();
  bool IsContain(int i) const;
  engine::Routine OnInstanceSoldier(BuildBaseMgr* start, BuildBaseMgr* end,
                                    std::vector<const engine::BezierPath*> lanes, BuildBelong side,
                                    OperationType op, int num);
  std::string NewTeamId();

  IDispatchSink* sink_ = nullptr;
  int teamCounter_ = 0;
  // Scratch of OnSetDistance: the nodes' numbers, and which lanes a row has.
  std::vector<int> numbers_;
  std::vector<unsigned char> found_;
  std::vector<std::pair<int, int>> byNumber_;  // (number, index in list), sorted
  struct KnownRoute {
    RouteFound found;
    std::vector<BuildBaseMgr*> route;
    std::vector<const engine::BezierPath*> lanes;
    float backCost;
  };
  struct KeyHash {
    std::size_t operator()(const std::vector<std::uintptr_t>& key) const;
  };
  static constexpr std::size_t kMaxKnownRoutes = 4096;
  std::unordered_map<std::vector<std::uintptr_t>, KnownRoute, KeyHash> routes_;
  std::vector<std::uintptr_t> routeKey_;
  float backCost_ = kNoLane;  // dict[0].back() of the last search: the AI compares it
};

}  // namespace siege::battle
