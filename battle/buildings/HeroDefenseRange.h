#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/UnitGrid.h"
#include "engine/Component.h"
#include "engine/Vec3.h"

namespace siege::battle {

class BuildBaseMgr;
class ISoldierPathFinding;

// The garrison's watch on its building: a box around it that notes from
// which side hostile units last came in, so the heroes can be shown standing
// on that side, facing the attackers. It sits on the physics layer of its
// building's side and follows the building through every change of owner;
// the units of the other sides are what it meets.
class HeroDefenseRange : public engine::Component {
 public:
  // The trigger box, in world units, centred on the building.
  static constexpr float kSizeX = 12, kSizeY = 4, kSizeZ = 12;
  // How far before the building the defenders stand.
  static constexpr float kStandOff = 5;

  BuildBaseMgr* buildBaseManager = nullptr;
  // From the building to the last approach; zero until one is seen.
  engine::Vec3 direction{};
  // Game time of the last approach that set or confirmed the direction;
  // never, until the first.
  double recordDirectionTime = -std::numeric_limits<double>::infinity();
  float waitTime = 1.2f;
  float angle = 30;  // degrees: a turn up to this is the same direction
  // The layer named after the building's side; none for a side without one.
  std::optional<ExpeditionLayer> layer;

  // A hostile unit came in within the last waitTime seconds.
  bool haveDefenseHero() const;
  // Where a defending model stands.
  engine::Vec3 GetHeroDefensePosition() const;
  // An approach from a point (the entering unit's position).
  void SaveDirection(engine::Vec3 from);
  void HeroDefense();
  void SetBuildBaseManager(BuildBaseMgr* build) { buildBaseManager = build; }

  static std::optional<ExpeditionLayer> LayerOf(BuildBelong side);
  // Whether units of side reach a range on layer: those of any other side.
  static bool Meets(ExpeditionLayer range, BuildBelong unitSide);

  // Test seam: while set, every look is also made by walking every listed
  // unit and counted here, with the looks whose answer differs.
  struct FullScanCheck {
    long looks = 0, met = 0, differing = 0;
  };
  static FullScanCheck* fullScanCheck;

  void Start() override;
  void Update() override;
  // As a new one, keeping the room of its lists.
  void ResetForReuse();
  // Room for the most units seen inside one box in a largest-map battle
  // (27), twice over.
  static constexpr std::size_t kRoom = 64;
  void Reserve();
  // The units inside at the last look, in the order they were met.
  const std::vector<const ISoldierPathFinding*>& InsideUnits() const { return inside_; }

 private:
  engine::Vec3 Centre() const;
  static bool Inside(engine::Vec3 p, engine::Vec3 centre);
  void FollowOwner();
  // The units inside, in the order they are met, by walking every listed unit.
  std::vector<const ISoldierPathFinding*> FullScan(engine::Vec3 centre) const;
  // Units inside the box at the last look, to tell new arrivals.
  std::vector<const ISoldierPathFinding*> inside_;
  std::vector<const ISoldierPathFinding*> insideBefore_;
  std::vector<UnitGrid::Found> near_;  // the look's candidates, kept for their room
};

}  // namespace siege::battle
