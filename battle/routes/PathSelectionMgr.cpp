/*
 * Finds the cheapest lane route from a building through its side's buildings and empty points, and
 * sends units along it. The route queries first call ForgetIfChanged, which drops what a new
 * registry or changed lanes made useless. Ask then gets the start's search from SearchFrom, which
 * runs Dijkstra again only when the side's stamp has moved, and Trace turns the search's back
 * links into buildings and curves. Searches, sends and scratch buffers are members that the calls
 * share and reuse. SetBuildPos can also start OnInstanceSoldier, a routine that hands the units to
 * the sink in timed waves.
 */
#include "battle/routes/PathSelectionMgr.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/BuildHeroMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/buildings/SkillResultMgr.h"
#include "battle/data/RouteVersion.h"
#include "core/EventName.h"
#include "engine/BezierPath.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace siege::battle {

PathSelectionMgr* PathSelectionMgr::Instance = nullptr;

PathSelectionMgr::PathSelectionMgr() { Instance = this; }

PathSelectionMgr::~PathSelectionMgr() {
  // Cleared only while it still points here: an instance made later has taken the pointer over and
  // must keep it.
  if (Instance == this) Instance = nullptr;
}

void PathSelectionMgr::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

namespace {

// Looks at the first entry with to's number only, so the result is also null when that entry has
// no curve, even if a later one has. This matches the shadowing rule of ForEachLaneOf.
const engine::BezierPath* LaneTo(const BuildBaseMgr* from, const BuildBaseMgr* to) {
  for (const auto& info : from->m_NearbyBuild)
    if (info.m_Pos && info.m_Pos->No() == to->No()) return info.m_Path;
  return nullptr;
}

// Calls f(number, cost) for each lane of node that counts in a search: the
// first lane to each other building number (a later lane to the same number is
// shadowed), when it has a curve. Numbers, not objects, name a lane's end.
template <class F>
void ForEachLaneOf(const BuildBaseMgr& node, F&& f) {
  const int own = node.No();
  const auto& lanes = node.m_NearbyBuild;
  for (std::size_t a = 0; a < lanes.size(); ++a) {
    const PathInfo& info = lanes[a];
    if (!info.m_Pos) continue;
    const int no = info.m_Pos->No();
    if (no == own) continue;
    // An earlier lane shadows this one even when it has no curve itself: with lanes to 7 (no
    // curve) and 7 (curve), building 7 is not reachable from this node.
    bool shadowed = false;
    for (std::size_t b = 0; b < a && !shadowed; ++b) shadowed = lanes[b].m_Pos && lanes[b].m_Pos->No() == no;
    if (shadowed || !info.m_Path) continue;
    // The extra charge favours fewer hops: two lanes of length 50 cost 60 + 60 = 120 and lose to
    // one lane of length 105, which costs 115.
    const float cost = info.m_Path->Length() + PathSelectionMgr::kLaneExtra;
    f(no, cost);
  }
}

}  // namespace

std::size_t PathSelectionMgr::SearchKeyHash::operator()(const SearchKey& k) const {
  return std::hash<const void*>()(k.start) * 31u + static_cast<std::size_t>(static_cast<int>(k.side) + 1);
}

// Must run before Ask and SideBuilds. A change of lanes only voids the lane table, as each search
// is checked against its side's stamp in SearchFrom; a change of registry also retires every
// search and side list.
void PathSelectionMgr::ForgetIfChanged() {
  const auto* registry = ExpeditionBuildMgr::Instance;
  if (lanesShared_ != RouteVersion::Shared() || registry_ != registry) {
    lanesShared_ = RouteVersion::Shared();
    // A new table number voids all the lane spans without visiting them; ForEachLane reads each
    // again when it is next needed.
    ++laneTable_;
    laneEnds_.clear();
    if (registry) Reserve(*registry);
  }
  if (registry_ == registry) return;
  registry_ = registry;
  // Extracting moves whole map nodes, so the retired searches keep their vectors' capacity.
  spareSearches_.reserve(spareSearches_.size() + searches_.size());
  while (!searches_.empty()) spareSearches_.push_back(searches_.extract(searches_.begin()));
  // The stamp alone would not do: it could match while the list still holds the old registry's
  // buildings.
  for (auto& [side, list] : sideBuilds_) list.known = false;
  if (!registry) return;
  // A search from each building the battle starts with, so that none is
  // made while it runs; a stale one serves again once these are taken.
  while (spareSearches_.size() < nodeRoom_) {
    // The key is a placeholder that SearchFor overwrites. The map is empty at this point, so
    // begin() below is the search just made.
    Search& search = searches_[SearchKey{nullptr, static_cast<BuildBelong>(spareSearches_.size())}];
    Reserve(search);
    spareSearches_.push_back(searches_.extract(searches_.begin()));
  }
  searches_.reserve(nodeRoom_);
  // As many sends as buildings at once, each with room for its id and a route through all.
  spareSends_.reserve(nodeRoom_);
  while (spareSends_.size() < nodeRoom_) {
    DispatchInfo& info = spareSends_.emplace_back();
    info.teamId.reserve(kTeamIdLength);
    info.lanes.reserve(nodeRoom_);
  }
}

void PathSelectionMgr::Reserve(const ExpeditionBuildMgr& registry) {
  const auto& all = registry.OnGetAll();
  std::size_t lanesListed = 0;
  int top = 0;
  for (const BuildBaseMgr* b : all) {
    top = std::max(top, b->No());
    lanesListed += b->m_NearbyBuild.size();
    for (const auto& info : b->m_NearbyBuild)
      if (info.m_Pos) top = std::max(top, info.m_Pos->No());
    // The entry is made now so that ForEachLane finds it there during a search; its table 0 marks
    // it as not read yet.
    laneSpans_.try_emplace(b);
  }
  // The rooms only grow. One more than the buildings, because SearchFrom puts the start in front
  // of whatever the registry lists.
  nodeRoom_ = std::max(nodeRoom_, all.size() + 1);
  // With 11 as the highest number this gives 13: slots 0 to 11, and slot 12, which toBeyond uses
  // for all numbers past the search's.
  numberRoom_ = std::max(numberRoom_, static_cast<std::size_t>(top) + 2);
  laneRoom_ = std::max(laneRoom_, lanesListed);
  laneEnds_.reserve(laneRoom_);
  // A stop is pushed at most once per lane end it is reached through.
  open_.reserve(laneRoom_ + nodeRoom_);
  route.reserve(nodeRoom_ + 1);
  lanes.reserve(nodeRoom_);
  traced_.reserve(nodeRoom_ + 1);
  tracedLanes_.reserve(nodeRoom_);
  reachable_.reserve(nodeRoom_);
  for (BuildBelong side :
       {BuildBelong::None, BuildBelong::Player, BuildBelong::Enemy, BuildBelong::Neutrality, BuildBelong::YellowEnemy})
    sideBuilds_[side].builds.reserve(all.size());
}

void PathSelectionMgr::Reserve(Search& search) const {
  search.reach.reserve(nodeRoom_);
  search.beyond.reserve(numberRoom_);
  search.nodes.reserve(nodeRoom_);
  search.settled.reserve(nodeRoom_);
  search.settleOrder.reserve(nodeRoom_);
  search.nextSameNo.reserve(nodeRoom_);
  search.firstByNo.reserve(numberRoom_);
  search.toNode.reserve(nodeRoom_);
  search.toBeyond.reserve(numberRoom_);
}

template <class F>
void PathSelectionMgr::ForEachLane(const BuildBaseMgr& node, F&& f) {
  // Spans are positions in laneEnds_, not pointers, so they stay good when it grows. A node with 3
  // counted lanes, read when 5 ends are held, gets first 5 and count 3 and replays entries 5 to 7.
  // One without lanes gets count 0 and is not read again under this table.
  LaneSpan& span = laneSpans_[&node];
  if (span.table != laneTable_) {
    span.table = laneTable_;
    span.first = laneEnds_.size();
    ForEachLaneOf(node, [&](int no, float cost) { laneEnds_.push_back({no, cost}); });
    span.count = laneEnds_.size() - span.first;
  }
  for (std::size_t k = span.first; k < span.first + span.count; ++k) f(laneEnds_[k].no, laneEnds_[k].cost);
}

// The list is refilled only when the side's stamp has moved. The reference points into the cache;
// Ask leaves it alone, so the AI methods may call Ask while looping over it.
const std::vector<BuildBaseMgr*>& PathSelectionMgr::SideBuilds(BuildBelong side) {
  SideList& list = sideBuilds_[side];
  const RouteVersion::Stamp stamp = RouteVersion::Of(side);
  if (!list.known || list.stamp != stamp) {
    list.builds.clear();
    ExpeditionBuildMgr::Instance->ForEachBuild(side, false, [&](BuildBaseMgr* b) { list.builds.push_back(b); });
    list.stamp = stamp;
    list.known = true;
  }
  return list.builds;
}

// The search returned may still hold another key's results and stamp; SearchFrom must overwrite
// them before anyone reads it.
PathSelectionMgr::Search& PathSelectionMgr::SearchFor(const SearchKey& key) {
  // Changes the key on the extracted node and puts it back, so the Search moves to its new key
  // without being copied.
  auto take = [&](std::unordered_map<SearchKey, Search, SearchKeyHash>::node_type spare) -> Search& {
    spare.key() = key;
    return searches_.insert(std::move(spare)).position->second;
  };
  if (!spareSearches_.empty()) {
    auto spare = std::move(spareSearches_.back());
    spareSearches_.pop_back();
    return take(std::move(spare));
  }
  // A stale search is never good again: its side's stamp only moves on.
  for (auto it = searches_.begin(); it != searches_.end(); ++it)
    if (it->second.stamp != RouteVersion::Of(it->first.side)) return take(searches_.extract(it));
  Search& search = searches_[key];
  Reserve(search);
  return search;
}

PathSelectionMgr::Search& PathSelectionMgr::SearchFrom(BuildBelong side, BuildBaseMgr* start) {
  const SearchKey key{start, side};
  const RouteVersion::Stamp stamp = RouteVersion::Of(side);
  auto it = searches_.find(key);
  if (it != searches_.end() && it->second.stamp == stamp) return it->second;
  // A stale search already under this key is refilled in place.
  Search& search = it != searches_.end() ? it->second : SearchFor(key);
  search.stamp = stamp;
  search.nodes.clear();
  search.settleOrder.clear();
  search.beyond.clear();
  // A new run number voids the answers kept in toNode and toBeyond without clearing them. Counting
  // up first means no run is 0, the mark of an empty slot.
  search.run = ++searchRuns_;
  // The nodes: the start, then the side's buildings and every empty point
  // (a building numbered like the start is the start).
  search.nodes.push_back(start);
  const int startNo = start->No();
  ExpeditionBuildMgr::Instance->ForEachBuild(side, true, [&](BuildBaseMgr* b) {
    if (b->No() != startNo) search.nodes.push_back(b);
  });
  RunSearch(search);
  return search;
}

// Fills reach for the nodes by Dijkstra, then beyond for targets that are not nodes. SearchFrom
// must have set nodes, with the start at place 0, and emptied settleOrder and beyond.
void PathSelectionMgr::RunSearch(Search& search) {
  const auto& nodes = search.nodes;
  const int n = static_cast<int>(nodes.size());
  search.reach.assign(static_cast<std::size_t>(n), Reach{});
  search.settled.assign(static_cast<std::size_t>(n), 0);
  int top = 0;
  for (auto* b : nodes) top = std::max(top, b->No());
  search.firstByNo.assign(static_cast<std::size_t>(top) + 1, -1);
  search.nextSameNo.assign(static_cast<std::size_t>(n), -1);
  // The start is never a target of its own search.
  for (int i = n - 1; i >= 1; --i) {
    int& first = search.firstByNo[static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]->No())];
    search.nextSameNo[static_cast<std::size_t>(i)] = first;
    first = i;
  }
  // A lane end is a number, so it reaches every node that carries it; a number that no node has is
  // passed over here and is left to beyond.
  auto eachNumbered = [&](int no, auto&& f) {
    if (no < 0 || no > top) return;
    for (int i = search.firstByNo[static_cast<std::size_t>(no)]; i >= 0;
         i = search.nextSameNo[static_cast<std::size_t>(i)])
      f(search.reach[static_cast<std::size_t>(i)], i);
  };

  // Dijkstra over the nodes. Stops settle cheapest first and, among equal
  // costs, lowest place first; a route replaces another only when strictly
  // cheaper, so the earlier of two equal routes stands. Only nodes cheaper
  // than kStopBound settle; the others are still reached from settled ones.
  auto& open = open_;
  open.clear();
  auto push = [&](float cost, int i) {
    open.emplace_back(cost, i);
    std::push_heap(open.begin(), open.end(), std::greater<>{});
  };
  ForEachLane(*nodes[0], [&](int no, float cost) {
    eachNumbered(no, [&](Reach& r, int i) {
      // Needs no comparison: nothing has been reached yet, and ForEachLane gives each number once
      // per node.
      r = {cost, -1};
      if (cost < kStopBound) push(cost, i);
    });
  });
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), std::greater<>{});
    const int key = open.back().second;
    open.pop_back();
    // A node is pushed again whenever its route gets cheaper, and the old entry stays in the heap.
    // If B costs 260 straight from the start and 250 through A, both are pushed; 250 settles B and
    // 260 is skipped here.
    if (search.settled[static_cast<std::size_t>(key)]) continue;
    search.settled[static_cast<std::size_t>(key)] = 1;
    search.settleOrder.push_back(key);
    const float best = search.reach[static_cast<std::size_t>(key)].cost;
    ForEachLane(*nodes[static_cast<std::size_t>(key)], [&](int no, float cost) {
      eachNumbered(no, [&](Reach& r, int i) {
        if (search.settled[static_cast<std::size_t>(i)] || !(best + cost < r.cost)) return;
        r = {best + cost, key};
        if (r.cost < kStopBound) push(r.cost, i);
      });
    });
  }

  // A target that is not a node joins the search as its last node: it is
  // reached the same way, and as it settles after every node it ties with,
  // what it passes on comes too late to change its own route.
  auto beyond = [&](int no) -> Reach& {
    if (static_cast<std::size_t>(no) >= search.beyond.size()) search.beyond.resize(static_cast<std::size_t>(no) + 1);
    return search.beyond[static_cast<std::size_t>(no)];
  };
  // SearchFrom emptied beyond, so slots added by the resize start at kNoLane. Numbers of the
  // side's own nodes get entries too, but Ask looks there only for a target that PlaceOf did not
  // find.
  ForEachLane(*nodes[0], [&](int no, float cost) { beyond(no) = {cost, -1}; });
  // Going in settle order with a strict comparison keeps the earliest settled stop among equal
  // routes.
  for (int key : search.settleOrder) {
    const float best = search.reach[static_cast<std::size_t>(key)].cost;
    ForEachLane(*nodes[static_cast<std::size_t>(key)], [&](int no, float cost) {
      Reach& r = beyond(no);
      if (best + cost < r.cost) r = {best + cost, key};
    });
  }
}

// Compares objects, not just numbers: a building that merely shares a node's number gets -1, as
// does one numbered like the start, which SearchFrom leaves out.
int PathSelectionMgr::PlaceOf(const Search& search, const BuildBaseMgr* b) {
  if (b == search.nodes[0]) return 0;
  // Nodes past the start are chained by number, in place order: the first
  // match is the building's first place.
  const int no = b->No();
  if (no < 0 || static_cast<std::size_t>(no) >= search.firstByNo.size()) return -1;
  for (int i = search.firstByNo[static_cast<std::size_t>(no)]; i >= 0; i = search.nextSameNo[static_cast<std::size_t>(i)])
    if (search.nodes[static_cast<std::size_t>(i)] == b) return i;
  return -1;
}

PathSelectionMgr::RouteFound PathSelectionMgr::AnswerAt(const Search& search, std::vector<KeptAnswer>& kept,
                                                        std::size_t at, int via, bool reached, BuildBaseMgr* target) {
  if (at >= kept.size()) kept.resize(at + 1);
  KeptAnswer& slot = kept[at];
  if (slot.run != search.run || slot.target != target) {
    slot.run = search.run;
    slot.target = target;
    // A fresh trace also overwrites the shared scratch. The run and target noted below tell
    // SetBuildPos whether the scratch still holds its route; a kept answer leaves the scratch as
    // it was.
    slot.found = Trace(search, via, reached, target, traced_, tracedLanes_);
    tracedRun_ = search.run;
    tracedTarget_ = target;
  }
  return slot.found;
}

PathSelectionMgr::RouteFound PathSelectionMgr::Trace(const Search& search, int via, bool reached,
                                                     BuildBaseMgr* target, std::vector<BuildBaseMgr*>& routeOut,
                                                     std::vector<const engine::BezierPath*>& lanesOut) {
  routeOut.clear();
  lanesOut.clear();
  // A straight lane counts only when reached is set, so one of length 995 (cost 1005) is no route.
  // A target reached through a stop counts whatever its total: 900 to the stop plus 200 makes 1100
  // and is still a route.
  if (via < 0 && !reached) return RouteFound::None;
  const auto& nodes = search.nodes;
  routeOut.push_back(nodes[0]);
  const std::size_t first = routeOut.size();
  // The via links run from the target back to the start, so the stops are collected in reverse and
  // turned round after the start. Each stop is given as the first node with its number, since
  // lanes know only numbers.
  for (int k = via; k >= 0; k = search.reach[static_cast<std::size_t>(k)].via)
    routeOut.push_back(
        nodes[static_cast<std::size_t>(search.firstByNo[static_cast<std::size_t>(nodes[static_cast<std::size_t>(k)]->No())])]);
  std::reverse(routeOut.begin() + static_cast<std::ptrdiff_t>(first), routeOut.end());
  routeOut.push_back(target);

  for (std::size_t k = 1; k < routeOut.size(); ++k) {
    const auto* lane = LaneTo(routeOut[k], routeOut[k - 1]);
    // A lane listed on one end only is still the same lane.
    if (!lane) lane = LaneTo(routeOut[k - 1], routeOut[k]);
    // One hop without a curve voids all the lanes. That can happen when the building standing for
    // a stop is not the one whose lane the search counted.
    if (!lane) {
      lanesOut.clear();
      break;
    }
    lanesOut.push_back(lane);
  }
  // The route holds at least the start and the target, so there was a hop to look up and empty
  // lanes mean that one failed.
  return lanesOut.empty() ? RouteFound::NoLanes : RouteFound::Found;
}

PathSelectionMgr::Found PathSelectionMgr::Ask(BuildBelong side, OperationType op, BuildBaseMgr* start,
                                              BuildBaseMgr* end) {
  Search& search = SearchFrom(side, start);
  // An attack or an occupation may end on a building that is not the side's
  // own; a move only on one of its route nodes.
  const bool toAny = op == OperationType::Occupy || op == OperationType::Attack;
  Found route;
  RouteFound found = RouteFound::None;
  if (const int place = PlaceOf(search, end); place >= 0) {
    const auto e = static_cast<std::size_t>(place);
    // The start is place 0: a building has no route to itself.
    if (e == 0) return {};
    route = {&search, search.reach[e].via, search.settled[e] != 0};
    found = AnswerAt(search, search.toNode, e, route.via, route.reached, end);
    backCost_ = toAny ? search.reach[e].cost : search.reach.back().cost;
  } else if (toAny) {
    // For a target outside the nodes, such as an enemy building, the number picks the entry in
    // beyond. A number past its end was reached by no lane and falls back to an empty Reach, which
    // Trace answers with None.
    const auto no = static_cast<std::size_t>(end->No());
    const Reach r = no < search.beyond.size() ? search.beyond[no] : Reach{};
    route = {&search, r.via, r.cost < kStopBound};
    // Numbers past the search's share one slot: their answers differ by target only.
    found = AnswerAt(search, search.toBeyond, std::min(no, search.beyond.size()), route.via, route.reached, end);
    backCost_ = r.cost;
  } else {
    return {};
  }
  // Logged on each ask, also when the answer comes from a kept slot.
  if (found == RouteFound::NoLanes) engine::Log::Warning("没有路线");
  return found == RouteFound::Found ? route : Found{};
}

bool PathSelectionMgr::HasRoute(BuildBelong side, OperationType op, BuildBaseMgr* start, BuildBaseMgr* end) {
  if (!start || !end || !ExpeditionBuildMgr::Instance) return false;
  ForgetIfChanged();
  return Ask(side, op, start, end).search != nullptr;
}

bool PathSelectionMgr::SetBuildPos(BuildBelong _type, OperationType _opType, BuildBaseMgr* _start,
                                   BuildBaseMgr* _end, bool isAutoCreat) {
  // Cleared before the checks, so a failed call leaves both empty rather than holding the previous
  // route.
  route.clear();
  lanes.clear();
  if (!_start || !_end || !ExpeditionBuildMgr::Instance) return false;
  ForgetIfChanged();
  const Found found = Ask(_type, _opType, _start, _end);
  if (!found.search) return false;
  // If Ask has just traced this route, it is copied. If it answered from a kept slot, the scratch
  // may hold another target's route, so this one is traced again from the search.
  if (tracedRun_ == found.search->run && tracedTarget_ == _end) {
    route.assign(traced_.begin(), traced_.end());
    lanes.assign(tracedLanes_.begin(), tracedLanes_.end());
  } else {
    Trace(*found.search, found.via, found.reached, _end, route, lanes);
  }
  if (isAutoCreat) {
    int num = _start->OnDispatchMaxNum();
    if (onDispatch) onDispatch(*_start, *_end, _type, num);
    DispatchInfo info;
    // A reused send brings its buffers along with old values. All fields are overwritten here
    // except teamId and power, which OnInstanceSoldier sets before it releases anything.
    if (!spareSends_.empty()) {
      info = std::move(spareSends_.back());
      spareSends_.pop_back();
    }
    info.start = _start;
    info.target = _end;
    info.lanes.assign(lanes.begin(), lanes.end());
    info.side = _type;
    info.op = _opType;
    info.num = num;
    StartRoutine(OnInstanceSoldier(std::move(info)));
  }
  return true;
}

void PathSelectionMgr::NewTeamId(std::string& out) {
  uint64_t a = 0, b = 0;
  if (auto* random = engine::Services::Current().random) {
    a = random->NextU64();
    b = random->NextU64();
  } else {
    // Without a random service the counter fills the low bits of a, so the first id is
    // 00000000-0000-0001-0000-000000000000.
    a = static_cast<uint64_t>(++teamCounter_);
  }
  char buf[kTeamIdLength + 1];
  // Prints all 128 bits: a as 8, 4 and 4 digits, b as its top 16 bits and its low 48. With the
  // four dashes that makes kTeamIdLength characters.
  std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xffff),
                static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xffffffffffffULL));
  out.assign(buf);
}

// info is taken by value so that it lives in the routine's frame across the waits. The buildings
// are held by pointer and are read after the hero's wait, so they must still exist then.
engine::Routine PathSelectionMgr::OnInstanceSoldier(DispatchInfo info) {
  NewTeamId(info.teamId);
  BuildBaseMgr* const start = info.start;
  BuildBaseMgr* const end = info.target;
  const int num = info.num;
  info.power = start->soldierPower();

  if (auto* garrison = start->OnGetBuildHero(); garrison && garrison->HasHero()) {
    // Copied before the garrison is cleared, because the sink gets the hero afterwards. The hero
    // leaves the building even when there is no sink.
    auto hero = garrison->heros.front();
    start->ClearHeroFromBuild();
    if (sink_) sink_->OnReleaseHero(info, hero);
    co_await engine::WaitGameSeconds(0.3);
  }
  // Checked after the hero's wait, so it goes by the sides the two buildings have at that moment.
  if (start->m_Type != end->m_Type && end->m_Type != BuildBelong::Neutrality)
    engine::EventBus::Current().Raise<int>(core::EventName::AIGetAttackEvent, end->No());

  const bool high = start->m_Kind == BuildKind::HighBarracks;
  // The offsets are centred on the lane: two abreast walk at -1.5 and 1.5, three at -1.5, 0 and
  // 1.5. Eight soldiers from another kind of building go as 3, 3 and 2, with the last two at -1.5
  // and 0.
  const int wave = high ? 2 : 3;
  const float spacing = high ? 3.0f : 1.5f;
  const int full = num / wave;
  const int rest = num % wave;
  for (int w = 0; w < full; ++w) {
    for (int j = 0; j < wave; ++j)
      if (sink_) sink_->OnReleaseSoldier(info, j, -1.5f + static_cast<float>(j) * spacing);
    co_await engine::WaitGameSeconds(0.3);
  }
  for (int j = 0; j < rest; ++j)
    if (sink_) sink_->OnReleaseSoldier(info, j, -1.5f + static_cast<float>(j) * spacing);
  // The send's buffers serve the next send; a send cut short frees them.
  spareSends_.push_back(std::move(info));
}

// Reads the lanes afresh, not from the lane table, so it needs no ForgetIfChanged. It does not
// apply the shadowing rule and may list a number that no search reaches; callers use it to rule
// targets out, not in.
std::vector<int> PathSelectionMgr::OneLaneFrom(BuildBelong side, const BuildBaseMgr* start) const {
  std::vector<int> out;
  auto add = [&](const BuildBaseMgr& node) {
    const int own = node.No();
    // As OnSetDistance reads a node's lanes.
    for (const auto& info : node.m_NearbyBuild)
      if (info.m_Pos && info.m_Path && info.m_Pos->No() != own) out.push_back(info.m_Pos->No());
  };
  if (auto* registry = ExpeditionBuildMgr::Instance)
    for (auto* b : registry->OnGetBuildsByType(side, true)) add(*b);
  if (start) add(*start);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// type is the side to attack; the route is searched for the start's own side. Candidates in the
// empty city state are passed over.
BuildBaseMgr* PathSelectionMgr::OnEnemyAttackAI(BuildBelong type, BuildBaseMgr* start) {
  if (!ExpeditionBuildMgr::Instance || !start) return nullptr;
  ForgetIfChanged();
  BuildBaseMgr* best = nullptr;
  float bestCost = kNoLane;
  // One search from start answers every candidate.
  for (auto* candidate : SideBuilds(type)) {
    if (candidate->GetSkillResult() && candidate->GetSkillResult()->isEmptyCityState) continue;
    if (!Ask(start->m_Type, OperationType::Attack, start, candidate).search) continue;
    // Ask has just set backCost_ for this candidate, so it must be read before the next Ask.
    float cost = backCost_;
    // Strict, so the first listed of equally cheap candidates wins.
    if (cost < bestCost) {
      bestCost = cost;
      best = candidate;
    }
  }
  return best;
}

// Picks at random among the side's own buildings that a move from start can reach; null when there
// are none.
BuildBaseMgr* PathSelectionMgr::OnEnemyMoveAI(BuildBaseMgr* start) {
  if (!ExpeditionBuildMgr::Instance || !start) return nullptr;
  ForgetIfChanged();
  reachable_.clear();
  for (auto* b : SideBuilds(start->m_Type)) {
    if (b == start) continue;
    if (Ask(start->m_Type, OperationType::Move, start, b).search) reachable_.push_back(b);
  }
  if (reachable_.empty()) return nullptr;
  // Without a random service the first reachable building is taken. The list is not empty here, so
  // index 0 exists.
  int pick = 0;
  if (auto* random = engine::Services::Current().random)
    pick = random->Range(0, static_cast<int32_t>(reachable_.size()));
  return reachable_[static_cast<std::size_t>(pick)];
}

}  // namespace siege::battle
