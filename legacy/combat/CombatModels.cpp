/*
 * Drives one army game from setup to verdict. InitSend prepares the soldier registry, senders,
 * reserves and obstacles, StartSend and StopSend switch the sending phase, and CheckGameOver
 * compares the sides' blood and passes a decision to CompleteGame. The level comes from the
 * CombatValue statics, so these must be set before InitSend. The damage factor is a static shared
 * by the whole field, with onMitigation reporting its changes.
 */
#include "legacy/combat/CombatModels.h"

#include "engine/GameObject.h"
#include "legacy/combat/CombatValue.h"
#include "legacy/obstacles/Obstacles.h"
#include "legacy/sending/SendSoldier.h"
#include "legacy/sending/SoldierBufferPool.h"
#include "legacy/soldiers/SoldierList.h"

namespace siege::legacy {

engine::Handle<CombatModels> CombatModels::instance_;
float CombatModels::MitigationRating = 1;
float CombatModels::WorldScale = 1;

namespace {

// The reserves' first values: 4 a second up to 30, releases 0.06 s apart.
constexpr float kAddSpeed = 4, kCache = 30, kInvasionSpeedTime = 0.06f;

}  // namespace

void CombatModels::Awake() { instance_ = this; }

void CombatModels::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

void CombatModels::SetMitigation(float rating) {
  // Stored before the callback, so a listener that reads MitigationRating sees the new value.
  MitigationRating = rating;
  if (onMitigation) onMitigation(rating);
}

void CombatModels::InitSend() {
  complete_ = false;
  if (SoldierList* list = SoldierList::Instance()) list->Init();
  const int foes = CombatValue::FoeCount;
  const bool siege = CombatValue::CurrentGameValue.GameModel == 2;
  SendSoldier* senders[3] = {SendSoldierHero, SendSoldierFoeAI_A, SendSoldierFoeAI_B};
  SoldierBufferPool* pools[3] = {PoolHero, PoolFoeA, PoolFoeB};
  for (int side = 0; side < 3; ++side) {
    // Side 0 is the player and takes part in every game. With one foe side 1 joins (1 > 0) but
    // side 2 does not (1 > 1 is false); with two foes both do.
    const bool playing = side == 0 || foes > side - 1;
    if (senders[side]) {
      senders[side]->GetGameObject()->SetActive(playing);
      if (playing) senders[side]->Init();
    }
    if (!pools[side] || !playing) continue;
    // The reserves start with the game; on a siege level the player and side
    // A start with a full reserve that does not grow.
    pools[side]->Init(0, kAddSpeed, kCache, kInvasionSpeedTime);
    if (siege && side < 2) pools[side]->SetSoldierActivationCount(static_cast<int>(kCache));
  }
  if (m_ObstacleControl) m_ObstacleControl->AddObstacle(CombatValue::ObstacleSkin);
}

void CombatModels::StartSend() {
  sending_ = true;
  for (SendSoldier* s : {SendSoldierHero, SendSoldierFoeAI_A, SendSoldierFoeAI_B})
    if (s) s->StartSend();
  const bool siege = CombatValue::CurrentGameValue.GameModel == 2;
  SetMitigation(siege ? 1.5f : 1.0f);
  if (siege) {
    // InitSend gave these reserves a growth of 4 a second; zero stops it, leaving them the 30
    // soldiers set there.
    if (PoolHero) PoolHero->SetSoldierActivationSpeed(0);
    if (PoolFoeA) PoolFoeA->SetSoldierActivationSpeed(0);
  }
}

void CombatModels::StopSend() {
  SetMitigation(CombatValue::CurrentGameValue.GameModel == 2 ? 1.5f : 0.8f);
  sending_ = false;
  for (SendSoldier* s : {SendSoldierHero, SendSoldierFoeAI_A, SendSoldierFoeAI_B})
    if (s) s->StopSend();
  if (m_ObstacleControl) m_ObstacleControl->SetObstacleSealed();
  if (SoldierList* list = SoldierList::Instance()) {
    // MitigationRating is public, so the list can change it without going through SetMitigation.
    // Comparing before and after makes sure the listener hears of that too.
    const float before = MitigationRating;
    list->StopSend();
    if (MitigationRating != before && onMitigation) onMitigation(MitigationRating);
  }
}

void CombatModels::CheckGameOver(bool sendEnded) {
  SoldierList* list = SoldierList::Instance();
  if (!list || complete_) return;
  const GameValue& cur = CombatValue::CurrentGameValue;
  if (sendEnded) {
    // Tested before the foes, so if both sides stand at zero the player loses.
    if (list->HumanBlood() <= Unit::zero) return CompleteGame(false);
    Unit foe = list->DeityBlood();
    // Demon's blood counts from two foes on. With Deity at 0 and Demon at 3 the game goes on for
    // two foes, but is won for one.
    if (cur.FoeCount > 1) foe += list->DemonBlood();
    if (foe <= Unit::zero) return CompleteGame(true);
    // Foes still have blood, but living player soldiers may yet change that, so no verdict is
    // given; a later call has to decide.
    if (list->IsSoldierLive(CountryType::Human)) return;
    return CompleteGame(false);
  }
  if (cur.GameModel != 0 && list->DeityBlood() <= Unit::zero) CompleteGame(true);
}

void CombatModels::CompleteGame(bool humanWon) {
  if (complete_) return;
  // Set before the callback, so a listener that calls back into CompleteGame or CheckGameOver
  // cannot trigger a second verdict.
  complete_ = true;
  humanWon_ = humanWon;
  if (onComplete) onComplete(humanWon);
}

}  // namespace siege::legacy
