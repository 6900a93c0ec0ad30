#include "battle/routes/PathSelectionMgr.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/BuildHeroMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/buildings/SkillResultMgr.h"
#include "core/EventName.h"
#include "engine/BezierPath.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace siege::battle {

PathSelectionMgr* PathSelectionMgr::Instance = nullptr;

PathSelectionMgr::PathSelectionMgr() { Instance = this; }

PathSelectionMgr::~PathSelectionMgr() {
  if (Instance == this) Instance = nullptr;
}

void PathSelectionMgr::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

namespace {

const engine::BezierPath* LaneTo(const BuildBaseMgr* from, const BuildBaseMgr* to) {
  for (const auto& info : from->m_NearbyBuild)
    if (info.m_Pos && info.m_Pos->No() == to->No()) return info.m_Path;
  return nullptr;
}

}  // namespace

void PathSelectionMgr::OnSetDistance() {
  const int n = static_cast<int>(list.size());
  // The AI asks for routes many times a second: rows and strings keep their storage.
  dict.erase(dict.lower_bound(n), dict.end());
  S.assign(static_cast<std::size_t>(n), 0);
  mid.resize(static_cast<std::size_t>(n));
  for (auto& m : mid) m.clear();
  numbers_.clear();
  byNumber_.clear();
  for (auto* b : list) {
    byNumber_.push_back({b->No(), static_cast<int>(numbers_.size())});
    numbers_.push_back(byNumber_.back().first);
  }
  // Nodes by number, in list order among equal numbers, so a neighbour's
  // nodes are found without scanning the list.
  std::sort(byNumber_.begin(), byNumber_.end());
  for (int i = 0; i < n; ++i) {
    std::vector<float>& row = dict[i];
    row.assign(static_cast<std::size_t>(n), kNoLane);
    const int own = numbers_[static_cast<std::size_t>(i)];
    // A node's lane to j is its first neighbour numbered like j (as LaneTo finds it).
    found_.assign(static_cast<std::size_t>(n), 0);
    for (const auto& info : list[static_cast<std::size_t>(i)]->m_NearbyBuild) {
      if (!info.m_Pos) continue;
      const int no = info.m_Pos->No();
      if (no == own) continue;
      auto at = std::lower_bound(byNumber_.begin(), byNumber_.end(), std::pair<int, int>{no, -1});
      for (; at != byNumber_.end() && at->first == no; ++at) {
        const auto uj = static_cast<std::size_t>(at->second);
        if (found_[uj]) continue;
        found_[uj] = 1;
        if (info.m_Path) row[uj] = info.m_Path->Length() + kLaneExtra;
      }
    }
  }
}

bool PathSelectionMgr::IsContain(int i) const {
  // S[k] is 0 or k, so only S[i] can name i (for i >= 1, the only ones asked).
  if (i >= 1) return static_cast<std::size_t>(i) < S.size() && S[static_cast<std::size_t>(i)] == i;
  for (std::size_t k = 1; k < S.size(); ++k)
    if (S[k] == i) return true;
  return false;
}

void PathSelectionMgr::ShortestPathByDijkstra() {
  const int n = static_cast<int>(list.size());
  auto& row0 = dict[0];
  for (int round = 0; round < n - 1; ++round) {
    int key = 0;
    float best = kStopBound;
    for (int i = 1; i < n; ++i) {
      if (IsContain(i)) continue;
      // Strict: among equal distances the lowest index wins.
      if (row0[i] < best) {
        key = i;
        best = row0[i];
      }
    }
    S[key] = key;
    const auto& rowKey = dict[key];
    for (int i = 1; i < n; ++i) {
      if (IsContain(i)) continue;
      // Strict: a route found earlier wins against an equal one found later.
      if (best + rowKey[i] < row0[i]) {
        row0[i] = best + rowKey[i];
        // Built in place (i is never key here), so the string keeps its storage.
        std::string& via = mid[static_cast<std::size_t>(i)];
        via.assign(mid[static_cast<std::size_t>(key)]);
        via += '-';
        char digits[16];
        const auto written =
            std::to_chars(digits, digits + sizeof digits, numbers_[static_cast<std::size_t>(key)]);
        via.append(digits, written.ptr);
      }
    }
  }
}

bool PathSelectionMgr::SetBuildPos(BuildBelong _type, OperationType _opType, BuildBaseMgr* _start,
                                   BuildBaseMgr* _end, bool isAutoCreat) {
  route.clear();
  lanes.clear();
  auto* registry = ExpeditionBuildMgr::Instance;
  if (!_start || !_end || !registry) return false;
  auto builds = registry->OnGetBuildsByType(_type, true);
  if (_opType == OperationType::Occupy || _opType == OperationType::Attack) builds.push_back(_end);
  m_start = _start;
  m_end = _end;
  list.clear();
  list.push_back(_start);
  for (auto* b : builds)
    if (b->No() != _start->No()) list.push_back(b);
  int e = -1;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == _end) {
      e = static_cast<int>(i);
      break;
    }
  // A move to a building that is not the side's own has no node to reach.
  if (e <= 0) return false;

  const RouteFound found = FindRoute(e);
  if (found == RouteFound::None) return false;
  if (found == RouteFound::NoLanes) {
    engine::Log::Warning("没有路线");
    return false;
  }
  if (isAutoCreat) {
    int num = _start->OnDispatchMaxNum();
    if (onDispatch) onDispatch(*_start, *_end, _type, num);
    StartRoutine(OnInstanceSoldier(_start, _end, lanes, _type, _opType, num));
  }
  return true;
}

PathSelectionMgr::RouteFound PathSelectionMgr::FindRoute(int e) {
  // The AI and the bot ask the same questions frame after frame, and the
  // answer only changes with the nodes (which buildings a side holds) and the
  // lanes between them: both are the key, numbers and lengths included.
  routeKey_.clear();
  routeKey_.push_back(static_cast<std::uintptr_t>(e));
  for (auto* b : list) {
    routeKey_.push_back(reinterpret_cast<std::uintptr_t>(b));
    routeKey_.push_back(static_cast<std::uintptr_t>(static_cast<std::intptr_t>(b->No())));
    routeKey_.push_back(b->m_NearbyBuild.size());
    for (const auto& info : b->m_NearbyBuild) {
      routeKey_.push_back(reinterpret_cast<std::uintptr_t>(info.m_Pos));
      routeKey_.push_back(
          info.m_Pos ? static_cast<std::uintptr_t>(static_cast<std::intptr_t>(info.m_Pos->No())) : 0);
      routeKey_.push_back(reinterpret_cast<std::uintptr_t>(info.m_Path));
      routeKey_.push_back(info.m_Path ? std::bit_cast<std::uint32_t>(info.m_Path->Length()) : 0);
    }
  }
  if (auto it = routes_.find(routeKey_); it != routes_.end()) {
    const KnownRoute& known = it->second;
    route = known.route;
    lanes = known.lanes;
    backCost_ = known.backCost;
    return known.found;
  }
  const RouteFound found = SearchRoute(e);
  // Bounded: a long battle through many holdings starts over rather than grows.
  if (routes_.size() >= kMaxKnownRoutes) routes_.clear();
  routes_.emplace(routeKey_, KnownRoute{found, route, lanes, backCost_});
  return found;
}

std::size_t PathSelectionMgr::KeyHash::operator()(const std::vector<std::uintptr_t>& key) const {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uintptr_t v : key) h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull;
  return static_cast<std::size_t>(h);
}

PathSelectionMgr::RouteFound PathSelectionMgr::SearchRoute(int e) {
  OnSetDistance();
  ShortestPathByDijkstra();

  backCost_ = dict[0].back();
  if (mid[e].empty() && S[e] == 0) return RouteFound::None;
  route.push_back(list.front());
  if (!mid[e].empty()) {
    // "-3-5": the stops' numbers in order (split by hand: a string stream costs more than the search).
    const std::string& stops = mid[static_cast<std::size_t>(e)];
    for (std::size_t at = 0; at < stops.size();) {
      std::size_t dash = stops.find('-', at);
      if (dash == std::string::npos) dash = stops.size();
      const std::string_view piece(stops.data() + at, dash - at);
      at = dash + 1;
      if (piece.empty()) continue;
      int no = 0;
      const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), no);
      if (ec != std::errc() || end != piece.data() + piece.size()) no = std::stoi(std::string(piece));
      for (auto* b : list)
        if (b->No() == no) {
          route.push_back(b);
          break;
        }
    }
  }
  route.push_back(list[static_cast<std::size_t>(e)]);

  for (std::size_t k = 1; k < route.size(); ++k) {
    const auto* lane = LaneTo(route[k], route[k - 1]);
    // A lane listed on one end only is still the same lane.
    if (!lane) lane = LaneTo(route[k - 1], route[k]);
    if (!lane) {
      lanes.clear();
      break;
    }
    lanes.push_back(lane);
  }
  return lanes.empty() ? RouteFound::NoLanes : RouteFound::Found;
}

std::string PathSelectionMgr::NewTeamId() {
  uint64_t a = 0, b = 0;
  if (auto* random = engine::Services::Current().random) {
    a = random->NextU64();
    b = random->NextU64();
  } else {
    a = static_cast<uint64_t>(++teamCounter_);
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xffff),
                static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xffffffffffffULL));
  return buf;
}

engine::Routine PathSelectionMgr::OnInstanceSoldier(BuildBaseMgr* start, BuildBaseMgr* end,
                                                    std::vector<const engine::BezierPath*> laneList,
                                                    BuildBelong side, OperationType op, int num) {
  DispatchInfo info;
  info.teamId = NewTeamId();
  info.start = start;
  info.target = end;
  info.lanes = std::move(laneList);
  info.side = side;
  info.op = op;
  info.num = num;
  info.power = start->soldierPower();

  if (auto* garrison = start->OnGetBuildHero(); garrison && garrison->HasHero()) {
    auto hero = garrison->heros.front();
    start->ClearHeroFromBuild();
    if (sink_) sink_->OnReleaseHero(info, hero);
    co_await engine::WaitGameSeconds(0.3);
  }
  if (start->m_Type != end->m_Type && end->m_Type != BuildBelong::Neutrality)
    engine::EventBus::Current().Raise<int>(core::EventName::AIGetAttackEvent, end->No());

  const bool high = start->m_Kind == BuildKind::HighBarracks;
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
}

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

BuildBaseMgr* PathSelectionMgr::OnEnemyAttackAI(BuildBelong type, BuildBaseMgr* start) {
  auto* registry = ExpeditionBuildMgr::Instance;
  if (!registry || !start) return nullptr;
  BuildBaseMgr* best = nullptr;
  float bestCost = kNoLane;
  // On a big map most candidates are far from every lane of the side.
  const std::vector<int> near = OneLaneFrom(start->m_Type, start);
  for (auto* candidate : registry->OnGetBuildsByType(type, false)) {
    if (candidate->GetSkillResult() && candidate->GetSkillResult()->isEmptyCityState) continue;
    if (!std::binary_search(near.begin(), near.end(), candidate->No())) continue;
    if (!SetBuildPos(start->m_Type, OperationType::Attack, start, candidate, false)) continue;
    float cost = backCost_;
    if (cost < bestCost) {
      bestCost = cost;
      best = candidate;
    }
  }
  return best;
}

BuildBaseMgr* PathSelectionMgr::OnEnemyMoveAI(BuildBaseMgr* start) {
  auto* registry = ExpeditionBuildMgr::Instance;
  if (!registry || !start) return nullptr;
  std::vector<BuildBaseMgr*> reachable;
  for (auto* b : registry->OnGetBuildsByType(start->m_Type, false)) {
    if (b == start) continue;
    if (SetBuildPos(start->m_Type, OperationType::Move, start, b, false)) reachable.push_back(b);
  }
  if (reachable.empty()) return nullptr;
  int pick = 0;
  if (auto* random = engine::Services::Current().random)
    pick = random->Range(0, static_cast<int32_t>(reachable.size()));
  return reachable[static_cast<std::size_t>(pick)];
}

}  // namespace siege::battle
