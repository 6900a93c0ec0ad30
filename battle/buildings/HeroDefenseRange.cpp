/*
 * Watches a box around a building for units of other sides and remembers the direction they come
 * from. Each Update takes the layer from the building's current side, asks the registry's grid for
 * units in the box and passes those absent from the previous look to SaveDirection. The direction
 * and its time stamp are the shared state: haveDefenseHero and GetHeroDefensePosition read them,
 * while HeroDefense renews the stamp alone.
 */
#include "battle/buildings/HeroDefenseRange.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ISoldierPathFinding.h"
#include "engine/Engine.h"

namespace siege::battle {

namespace {

float Length(engine::Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Degrees between two directions; 0 when either has no length.
float AngleBetween(engine::Vec3 a, engine::Vec3 b) {
  const float la = Length(a), lb = Length(b);
  if (la <= 1e-12f || lb <= 1e-12f) return 0;
  // Rounding can push the cosine of near-parallel vectors just past 1, where acos would give NaN.
  const float c = std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb), -1.f, 1.f);
  return std::acos(c) * 180.f / std::numbers::pi_v<float>;
}

double Now() { return engine::Engine::Current().Time().Time(); }

}  // namespace

HeroDefenseRange::FullScanCheck* HeroDefenseRange::fullScanCheck = nullptr;

std::optional<ExpeditionLayer> HeroDefenseRange::LayerOf(BuildBelong side) {
  switch (side) {
    case BuildBelong::Player:
      return ExpeditionLayer::PlayerHeroDefenseRange;
    case BuildBelong::Enemy:
      return ExpeditionLayer::EnemyHeroDefenseRange;
    case BuildBelong::YellowEnemy:
      return ExpeditionLayer::YellowEnemyHeroDefenseRange;
    default:
      return std::nullopt;
  }
}

bool HeroDefenseRange::Meets(ExpeditionLayer range, BuildBelong unitSide) {
  switch (range) {
    case ExpeditionLayer::PlayerHeroDefenseRange:
      return unitSide != BuildBelong::Player;
    case ExpeditionLayer::EnemyHeroDefenseRange:
      return unitSide != BuildBelong::Enemy;
    case ExpeditionLayer::YellowEnemyHeroDefenseRange:
      return unitSide != BuildBelong::YellowEnemy;
    default:
      return false;
  }
}

// Before the first approach the stamp is minus infinity, so the elapsed time is infinite and the
// answer is false.
bool HeroDefenseRange::haveDefenseHero() const { return waitTime >= Now() - recordDirectionTime; }

engine::Vec3 HeroDefenseRange::Centre() const {
  return buildBaseManager ? buildBaseManager->Position() : engine::Vec3{};
}

// The stored length does not matter: a direction of (0, 0, 12) gives the centre plus (0, 0, 5).
// With no direction yet the result is the centre itself.
engine::Vec3 HeroDefenseRange::GetHeroDefensePosition() const {
  const float len = Length(direction);
  if (len <= 1e-12f) return Centre();
  return Centre() + direction * (kStandOff / len);
}

// With the default values, an approach 10 degrees off the stored one renews the stamp but leaves
// the direction as it was. One 90 degrees off is ignored 1.0 s after the stamp and replaces the
// direction at 1.3 s, so two attacks at once do not swing it back and forth.
void HeroDefenseRange::SaveDirection(engine::Vec3 from) {
  const engine::Vec3 d = from - Centre();
  const double now = Now();
  if (direction == engine::Vec3{}) {
    direction = d;
    recordDirectionTime = now;
    return;
  }
  const float a = AngleBetween(direction, d);
  if (a < angle) {
    recordDirectionTime = now;
  } else if (a > angle && now - recordDirectionTime > waitTime) {
    direction = d;
    recordDirectionTime = now;
  }
}

void HeroDefenseRange::HeroDefense() { recordDirectionTime = Now(); }

void HeroDefenseRange::FollowOwner() {
  if (buildBaseManager == nullptr) return;
  // A side without a layer of its own keeps the last one.
  if (auto own = LayerOf(buildBaseManager->OnGetType())) layer = own;
}

void HeroDefenseRange::Start() { FollowOwner(); }

// clear() keeps the vectors' capacity for the next use. The values repeat the header's
// initialisers and must change together with them.
void HeroDefenseRange::ResetForReuse() {
  buildBaseManager = nullptr;
  direction = {};
  recordDirectionTime = -std::numeric_limits<double>::infinity();
  waitTime = 1.2f;
  angle = 30;
  layer.reset();
  inside_.clear();
  insideBefore_.clear();
  near_.clear();
}

void HeroDefenseRange::Reserve() {
  inside_.reserve(kRoom);
  insideBefore_.reserve(kRoom);
  near_.reserve(kRoom);
}

bool HeroDefenseRange::Inside(engine::Vec3 p, engine::Vec3 c) {
  return std::abs(p.x - c.x) <= kSizeX / 2 && std::abs(p.y - c.y) <= kSizeY / 2 &&
         std::abs(p.z - c.z) <= kSizeZ / 2;
}

// The box's enter notices: every unit of a side that meets the layer and was
// not inside at the last look, in the order the registry lists them.
void HeroDefenseRange::Update() {
  FollowOwner();
  auto* registry = ExpeditionBuildMgr::Instance;
  if (registry == nullptr || !layer) return;
  // Filled in the list kept from the frame before last: no allocation once warm.
  std::vector<const ISoldierPathFinding*>& now = insideBefore_;
  now.clear();
  // The building stands still during the look; finding its transform once saves a search per unit.
  const engine::Vec3 centre = Centre();
  const ExpeditionLayer own = *layer;
  // The grid is asked by x and z alone; Inside adds the height test and settles units on the edge,
  // which count as inside.
  registry->SoldierGrid().Near(
      centre.x - kSizeX / 2, centre.x + kSizeX / 2, centre.z - kSizeZ / 2, centre.z + kSizeZ / 2,
      [&](const ISoldierPathFinding& unit, BuildBelong side) {
        return Meets(own, side) && Inside(unit.GetPosition(), centre);
      },
      near_);
  for (const UnitGrid::Found& f : near_) now.push_back(f.unit);
  if (fullScanCheck) {
    ++fullScanCheck->looks;
    fullScanCheck->met += static_cast<long>(now.size());
    if (FullScan(centre) != now) ++fullScanCheck->differing;
  }
  // inside_ still holds the previous look here, so the swap has to follow this loop. Its old
  // pointers are compared but not dereferenced. A unit that stays in the box reports once and must
  // be absent from a look before it can report again.
  for (const ISoldierPathFinding* unit : now)
    if (std::find(inside_.begin(), inside_.end(), unit) == inside_.end()) SaveDirection(unit->GetPosition());
  inside_.swap(now);
}

// Uses layer and Instance unchecked, so call it only after testing both, as Update does.
std::vector<const ISoldierPathFinding*> HeroDefenseRange::FullScan(engine::Vec3 centre) const {
  std::vector<const ISoldierPathFinding*> found;
  for (BuildBelong side : {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy}) {
    if (!Meets(*layer, side)) continue;
    ExpeditionBuildMgr::Instance->ForEachSoldier(side, [&](const ISoldierPathFinding* unit) {
      if (Inside(unit->GetPosition(), centre)) found.push_back(unit);
    });
  }
  return found;
}

}  // namespace siege::battle
