#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "legacy/soldiers/Soldier.h"

namespace siege::legacy {

// The registry of the army field: every soldier that came onto it, by side;
// the target a searching soldier should run at; and each side's running
// attack and blood totals, which the game-over check reads.
//
// It holds handles, never soldiers: a soldier that died or whose object is
// gone drops out of every list and map the next time they are read, so no
// search, count or clearing touches a freed soldier.
class SoldierList : public engine::Component {
 public:
  using List = std::vector<engine::Handle<Soldier>>;
  static constexpr float SearchRadius = 1000;

  // The registry of the current field, or null.
  static SoldierList* Instance() { return instance_.Get(); }

  void Awake() override;
  void OnDestroy() override;

  bool CheckGameState = false;

  void Init() { CheckGameState = false; }
  void SoldierRegister(Soldier* soldier, const MilitaryStrength& strength);
  void UpdateMilitaryStrength(CountryType side, const MilitaryStrength& strength);
  // Takes a loss off a side's totals, then runs the game-over check.
  void MinusMilitaryStrength(CountryType side, const MilitaryStrength& strength);
  void StopSend();
  Soldier* MatchingTarget(const Soldier& focus);
  static Soldier* FindTargetInList(const Soldier& focus, float distance, List& list, List* heroes);
  void RemoveMatching(Soldier* soldier);
  bool IsSoldierLive(CountryType side);
  // 0 Human, 1 Deity, 2 Demon (living soldiers only); any other index none.
  const List* GetSoldierMatchingList(int index);
  // Living heroes of a side by hero id.
  const std::map<int, engine::Handle<Soldier>>& Heroes(CountryType side);

  // Never below zero.
  Unit HumanAttack() const { return Clamp(attack_[0]); }
  Unit HumanBlood() const { return Clamp(blood_[0]); }
  Unit DeityAttack() const { return Clamp(attack_[1]); }
  Unit DeityBlood() const { return Clamp(blood_[1]); }
  Unit DemonAttack() const { return Clamp(attack_[2]); }
  Unit DemonBlood() const { return Clamp(blood_[2]); }
  Unit RawHumanBlood() const { return blood_[0]; }
  Unit GetMaxBlood() const;
  Unit GetMaxBlood(CountryType side) const { return IsSide(side) ? bloodMax_[Index(side)] : Unit::zero; }

  void DeleteAll();
  void SetBeginnerGuidance() { CheckGameState = true; }

  // What the field reports (the battle log, the floating numbers).
  std::function<void(const Soldier& victim, const Soldier* by, const Unit& damage)> onHit;
  std::function<void(const Soldier& victim, const Soldier* by)> onDeath;

 private:
  static std::size_t Index(CountryType side) { return static_cast<std::size_t>(side); }
  static Unit Clamp(const Unit& u) { return u > Unit::zero ? u : Unit::zero; }
  List& Living(CountryType side);

  static engine::Handle<SoldierList> instance_;
  List lists_[3];
  std::map<int, engine::Handle<Soldier>> heroes_[3];
  Unit attack_[3], blood_[3], bloodMax_[3];
};

}  // namespace siege::legacy
