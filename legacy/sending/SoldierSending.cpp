/*
 * Walks one soldier down a lane in three states, one step per frame, and then removes itself. The
 * outside leg heads for the lane's end and, on nearing the wall, probes the lane once to choose
 * between a crash and walking on, with or without an upgrade. The inside leg heads for a slightly
 * scattered target point and hands the soldier to the combat parent there. InitSoldierSending must
 * run before the first Update, which destroys the component if it has no soldier or lane.
 */
#include "legacy/sending/SoldierSending.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Services.h"
#include "engine/Random.h"
#include "legacy/combat/CombatModels.h"
#include "legacy/obstacles/Obstacles.h"
#include "legacy/sending/LineMonitoring.h"
#include "legacy/soldiers/Soldier.h"

namespace siege::legacy {

bool SoldierSending::WarWill = false;

void SoldierSending::InitSoldierSending(LineMonitoring* l1, LineMonitoring* l2, LineMonitoring* l3, Soldier* soldier) {
  line_ = l1;
  upA_ = l2;
  upB_ = l3;
  soldier_ = soldier;
  if (!l1 || !soldier) return;
  if (l1->TransformSoldierSendWay) soldier->GetGameObject()->SetParent(l1->TransformSoldierSendWay);
  soldier->SetPosition(l1->TransformFrom);
  engine::Random* random = engine::Services::Current().random;
  const int r = random ? random->Range(-3, 3) : 0;
  // Scatters arrivals sideways: an r of 3 is half a unit at world scale 1. Without a random
  // service they all aim at the lane's end.
  targetPoint_ = l1->TransformTo + engine::Vec3{static_cast<float>(r) / 6.0f * CombatModels::WorldScale, 0, 0};
  distanceBetweenWallAndPoint_ = engine::Distance(l1->TransformWall, targetPoint_);
  CurrentSendState = SendState::SendOutside;
}

void SoldierSending::Update() {
  Soldier* soldier = soldier_.Get();
  LineMonitoring* line = line_.Get();
  if (!soldier || !line) {
    GetEngine().Destroy(this);
    return;
  }
  const float step = static_cast<float>(GetEngine().Time().DeltaTime()) * SendingMoveSpeed;
  switch (CurrentSendState) {
    case SendState::SendOutside:
      soldier->Collider()->SetEnabled(false);
      soldier->LookAt(line->TransformTo);
      soldier->SetPosition(soldier->Position() + soldier->Forward() * (step * CombatModels::WorldScale));
      // Being as far from the lane's end as the wall is from the target marks the wall line. With
      // the wall at z -14 and an unscattered target at -9, the probe happens 5 units out.
      if (engine::Distance(soldier->Position(), line->TransformTo) <= distanceBetweenWallAndPoint_) {
        const std::string lane = line->LiveOrDead();
        if (lane == LineMonitoring::WallTag) {
          const bool walksOn = soldier->m_SoldierType == SoldierType::Hero ||
                               (soldier->m_CountryType == CountryType::Human && WarWill);
          if (!walksOn) {
            Crash();
            return;
          }
        } else {
          if (upB_ && ((upA_ && upA_->LiveOrDead() == LineMonitoring::WallTag) ||
                       upB_->LiveOrDead() == LineMonitoring::WallTag))
            soldier->SuperSoldier();
          if (lane == LineMonitoring::BuffTag) BuffControl::CreatBuff(soldier);
        }
        CurrentSendState = SendState::SendInside;
      }
      return;
    case SendState::SendInside:
      // At 60 frames a second a step is about 0.83, so a remainder no longer than that counts as
      // arrived instead of being overshot.
      if (engine::Distance(soldier->Position(), targetPoint_) > step) {
        soldier->LookAt(targetPoint_);
        soldier->SetPosition(soldier->Position() + soldier->Forward() * (step * CombatModels::WorldScale));
        return;
      }
      soldier->SetCombatParent();
      CurrentSendState = SendState::Complete;
      return;
    case SendState::Complete:
      // The collider stayed off for the whole walk and comes back one update after the soldier
      // joined the combat parent.
      soldier->Collider()->SetEnabled(true);
      GetEngine().Destroy(this);
      return;
  }
}

void SoldierSending::Crash() {
  Soldier* soldier = soldier_.Get();
  if (soldier->m_CountryType == CountryType::Human) engine::IHaptics::Current().Pulse(engine::HapticImpact::Heavy);
  CurrentSendState = SendState::Complete;
  GetEngine().Destroy(soldier->GetGameObject());
}

}  // namespace siege::legacy
