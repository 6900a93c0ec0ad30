#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/RouteVersion.h"
#include "battle/routes/IDispatchSink.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace siege::engine {
class BezierPath;
}

namespace siege::battle {

class BuildBaseMgr;
class ExpeditionBuildMgr;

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

  // Whether a lane route exists, into route and lanes; with isAutoCreat the dispatch starts.
  bool SetBuildPos(BuildBelong _type, OperationType _opType, BuildBaseMgr* _start, BuildBaseMgr* _end,
                   bool isAutoCreat);
  // What SetBuildPos without a dispatch answers, leaving route and lanes as
  // they are: for callers weighing many pairs.
  bool HasRoute(BuildBelong side, OperationType op, BuildBaseMgr* start, BuildBaseMgr* end);
  // The numbers of the buildings one lane away from side's route nodes (its
  // buildings, the empty points, and start when given), sorted. A route ends
  // on one of them or nowhere: callers weighing many targets skip the rest.
  std::vector<int> OneLaneFrom(BuildBelong side, const BuildBaseMgr* start = nullptr) const;
  BuildBaseMgr* OnEnemyAttackAI(BuildBelong type, BuildBaseMgr* start);
  BuildBaseMgr* OnEnemyMoveAI(BuildBaseMgr* start);

  // The buildings and lanes of the last route SetBuildPos found.
  std::vector<BuildBaseMgr*> route;
  std::vector<const engine::BezierPath*> lanes;

 private:
  enum class RouteFound { None, NoLanes, Found };
  struct KeptAnswer {
    std::uint64_t run = 0;  // 0: never made
    const BuildBaseMgr* target = nullptr;
    RouteFound found = RouteFound::None;
  };
  // Everything one search from a start tells: the cheapest way to each of
  // the side's route nodes, and to each building one lane beyond them.
  struct Reach {
    float cost = kNoLane;
    int via = -1;  // the node before it on the route; -1: straight from the start
  };
  struct Search {
    RouteVersion::Stamp stamp;  // what it was found under: stale once the side's stamp moves on
    std::vector<BuildBaseMgr*> nodes;  // the start, then the side's route nodes in registry order
    std::vector<Reach> reach;                            // of each node
    std::vector<unsigned char> settled;                  // the node became a stop
    std::vector<int> settleOrder;
    std::vector<int> firstByNo;  // by building number: the first node (past the start) so numbered
    std::vector<int> nextSameNo;  // by node: the next node numbered alike, -1 at the end
    std::vector<Reach> beyond;  // by building number: a target added after the nodes
    std::uint64_t run = 0;      // which run of the search the kept answers below must be of
    // Whether a route was found, by node place and by building number; a
    // slot answers for its run and target only. The routes themselves are
    // traced again when a dispatch needs one.
    std::vector<KeptAnswer> toNode, toBeyond;
  };
  struct SearchKey {
    const BuildBaseMgr* start;
    BuildBelong side;
    bool operator==(const SearchKey&) const = default;
  };
  struct SearchKeyHash {
    std::size_t operator()(const SearchKey& k) const;
  };

  // Where a route to the target goes: the node before it (-1: from the start).
  struct Found {
    const Search* search = nullptr;  // null: no route
    int via = -1;
    bool reached = false;
  };
  // The route found, from what the search from start knows (its cost into
  // backCost_); ForgetIfChanged must have run. A search is run again once a
  // change could touch its side's routes. A route without lanes is warned of
  // and counts as none.
  Found Ask(BuildBelong side, OperationType op, BuildBaseMgr* start, BuildBaseMgr* end);
  Search& SearchFrom(BuildBelong side, BuildBaseMgr* start);
  // A search for key: a spare one, or one gone stale, before a new one.
  Search& SearchFor(const SearchKey& key);
  void RunSearch(Search& search);
  // Calls f(number, cost) for each lane of node a search counts, from the lane table.
  template <class F>
  void ForEachLane(const BuildBaseMgr& node, F&& f);
  // The first place of b in the search's nodes; -1 when it is not one.
  static int PlaceOf(const Search& search, const BuildBaseMgr* b);
  // The route through via to target, and its lanes (none when a hop has no lane).
  static RouteFound Trace(const Search& search, int via, bool reached, BuildBaseMgr* target,
                          std::vector<BuildBaseMgr*>& routeOut, std::vector<const engine::BezierPath*>& lanesOut);
  // What the slot at says for target, traced afresh unless it holds this run's answer for it.
  RouteFound AnswerAt(const Search& search, std::vector<KeptAnswer>& kept, std::size_t at, int via, bool reached,
                      BuildBaseMgr* target);
  const std::vector<BuildBaseMgr*>& SideBuilds(BuildBelong side);
  void ForgetIfChanged();
  // Room for what the searches of the registry's battle can hold: its
  // buildings and lanes are all there once the battle runs.
  void Reserve(const ExpeditionBuildMgr& registry);
  void Reserve(Search& search) const;
  engine::Routine OnInstanceSoldier(DispatchInfo info);
  static constexpr std::size_t kTeamIdLength = 36;  // 8-4-4-4-12 hex digits
  void NewTeamId(std::string& out);

  // The bounds Reserve found: route nodes (the start and every building),
  // building numbers (and one past), lane ends.
  std::size_t nodeRoom_ = 0, numberRoom_ = 0, laneRoom_ = 0;
  // Scratch of the answers that only say whether there is a route, and the
  // search run and target it last held.
  std::vector<BuildBaseMgr*> traced_;
  std::vector<const engine::BezierPath*> tracedLanes_;
  std::uint64_t tracedRun_ = 0;
  const BuildBaseMgr* tracedTarget_ = nullptr;
  // The sends done, kept with their buffers for the next ones.
  std::vector<DispatchInfo> spareSends_;

  IDispatchSink* sink_ = nullptr;
  int teamCounter_ = 0;
  // What the searches knew, each good while its side's route stamp stands;
  // all forgotten when the registry changes.
  const ExpeditionBuildMgr* registry_ = nullptr;
  std::unordered_map<SearchKey, Search, SearchKeyHash> searches_;
  // Searches forgotten, kept with their buffers for the next ones.
  std::vector<std::unordered_map<SearchKey, Search, SearchKeyHash>::node_type> spareSearches_;
  std::uint64_t searchRuns_ = 0;
  std::vector<std::pair<float, int>> open_;  // a search's open stops, a min-heap
  // Each building's lanes as searches count them (the number at the far end,
  // the cost), read once while no building or lane comes or goes.
  struct LaneEnd {
    int no;
    float cost;
  };
  std::uint64_t lanesShared_ = 0;
  std::uint64_t laneTable_ = 0;  // which reading of the lanes laneEnds_ holds
  struct LaneSpan {
    std::uint64_t table = 0;  // the lane table it was read into; 0: never read
    std::size_t first = 0, count = 0;
  };
  std::unordered_map<const BuildBaseMgr*, LaneSpan> laneSpans_;
  std::vector<LaneEnd> laneEnds_;
  struct SideList {
    RouteVersion::Stamp stamp;
    bool known = false;
    std::vector<BuildBaseMgr*> builds;
  };
  std::map<BuildBelong, SideList> sideBuilds_;
  std::vector<BuildBaseMgr*> reachable_;  // scratch of OnEnemyMoveAI
  float backCost_ = kNoLane;  // cost of the last route asked for: the attack AI compares it
};

}  // namespace siege::battle
