#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vec3.h"

namespace siege::legacy {

class LineMonitoring;
class Soldier;

// The walk of a released soldier down its lane and through the wall line:
// a standing wall crashes it (heroes and the player's soldiers with war
// will walk on); a wall on an upper lane makes a player's soldier a super
// soldier. Attached by the sender when it releases the soldier.
class SoldierSending : public engine::Component {
 public:
  enum class SendState { SendOutside = 0, SendInside = 1, Complete = 2 };
  static constexpr float SendingMoveSpeed = 50;
  // The HUD's war will: the player's soldiers pass standing walls.
  static bool WarWill;

  void InitSoldierSending(LineMonitoring* l1, LineMonitoring* l2, LineMonitoring* l3, Soldier* soldier);
  void Update() override;
  SendState CurrentSendState = SendState::SendOutside;

 private:
  void Crash();
  engine::Handle<LineMonitoring> line_, upA_, upB_;
  engine::Handle<Soldier> soldier_;
  engine::Vec3 targetPoint_{};
  float distanceBetweenWallAndPoint_ = 0;
};

}  // namespace siege::legacy
