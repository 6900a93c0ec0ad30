#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vec3.h"

namespace siege::legacy {

class ObstacleControl;
class SendSoldier;
class SoldierBufferPool;

// Root of an army field: starts and stops the senders, judges the end of a
// game from the sides' blood totals. The field (senders, pools, way-points)
// is filled in by whoever builds the scene.
class CombatModels : public engine::Component {
 public:
  static CombatModels* Instance() { return instance_.Get(); }
  static float MitigationRating;
  static float WorldScale;

  engine::GameObject* TransformSoldierParent = nullptr;
  std::vector<engine::Vec3> TransformsFind;  // the patrol loop
  SendSoldier* SendSoldierHero = nullptr;
  SendSoldier* SendSoldierFoeAI_A = nullptr;
  SendSoldier* SendSoldierFoeAI_B = nullptr;
  SoldierBufferPool* PoolHero = nullptr;
  SoldierBufferPool* PoolFoeA = nullptr;
  SoldierBufferPool* PoolFoeB = nullptr;
  ObstacleControl* m_ObstacleControl = nullptr;
  // Each side's base (Human, Deity, Demon): where an arrow rain falls.
  engine::Vec3 PointBottom{}, PointTopLeft{}, PointTopRight{};
  engine::Vec3 BasePoint(int side) const { return side == 1 ? PointTopLeft : side == 2 ? PointTopRight : PointBottom; }
  bool Sending() const { return sending_; }

  void Awake() override;
  void OnDestroy() override;

  // Sets up the registry, the senders and their reserves for the current level.
  virtual void InitSend();
  virtual void StartSend();
  virtual void StopSend();
  void CheckGameOver(bool sendEnded);

  // The outcome, taken once: later calls change nothing.
  void CompleteGame(bool humanWon);
  bool IsComplete() const { return complete_; }
  bool HumanWon() const { return humanWon_; }
  std::function<void(bool humanWon)> onComplete;
  // A change of the field's damage factor (name, value).
  std::function<void(float rating)> onMitigation;

 private:
  void SetMitigation(float rating);
  static engine::Handle<CombatModels> instance_;
  bool complete_ = false;
  bool sending_ = false;
  bool humanWon_ = false;
};

}  // namespace siege::legacy
