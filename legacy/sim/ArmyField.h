#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Vec3.h"
#include "legacy/combat/CombatValue.h"
#include "legacy/combat/GameValue.h"
#include "legacy/sim/ArmyBattle.h"
#include "legacy/soldiers/SoldierTypes.h"

namespace siege::engine {
class Engine;
class GameObject;
}

namespace siege::legacy {

class CombatModels;
class SendSoldierPlayer;
class Soldier;
class SoldierBufferPool;
class SoldierList;

// The army field of the current level in an engine: registry, combat model,
// lanes, senders and their filled reserves. The headless battle and the
// army scene both build it; `log` (may be null) receives the JSON lines.
class ArmyField {
 public:
  ArmyField(engine::Engine& engine, const ArmyTables& tables, const ArmyOptions& options, std::ostream* log);

  ~ArmyField();
  ArmyField(const ArmyField&) = delete;
  ArmyField& operator=(const ArmyField&) = delete;

  void Build();
  // Plays the whole battle at the fixed step (the headless battle); 0 after a result.
  int Play();

  SoldierList* List() const { return list_; }
  CombatModels* Models() const { return models_; }
  SendSoldierPlayer* Player() const { return player_; }
  static const char* KindName(SoldierType kind);

 private:
  void FillPool(SoldierBufferPool& pool, int side, const GameValue& level);
  // The side's heroes queued in its reserve: the level row's for a computer
  // side, the player's battle slots for the player.
  void FillHeroes(SoldierBufferPool& pool, int side, const GameValue& level);
  static std::vector<GameValue::HeroInfo> HeroesOf(int side, const GameValue& level);
  int SoldierLevelOf(int side, const GameValue& level) const;
  Soldier* Make(SoldierBufferPool& pool, int side, const std::string& name, const engine::Vec3& at, SoldierType kind,
                MilitaryStrength strength, const std::function<Soldier*(engine::GameObject*)>& add);
  // A boss level's boss: on the field for side Deity from the start.
  void AddBoss(const GameValue& level);
  void Emit(nlohmann::json line);
  void Send(const Soldier& s);
  void Hit(const Soldier& v, const Soldier* by, const Unit& damage);
  void Death(const Soldier& v, const Soldier* by);
  void Result(const char* outcome);

  engine::Engine& engine_;
  const ArmyTables& tables_;
  const ArmyOptions& options_;
  std::ostream* out_;
  SoldierList* list_ = nullptr;
  CombatModels* models_ = nullptr;
  SendSoldierPlayer* player_ = nullptr;
  long frame_ = 0;
  int nextId_ = 0;
  bool done_ = false;
};

}  // namespace siege::legacy
