/*
 * Moves soldiers from a side's pool onto its lane, at most one per attempt, with waiting heroes
 * going first. While playing, the player's sender tries on frames with the pointer held off the
 * interface, and the computer's on frames when no wall stands on its lane. An attempt asks the
 * pool for leave, then takes a hero or the next pool soldier by a running index. Both senders end
 * in Release, which starts the soldier's walk.
 */
#include "legacy/sending/SendSoldier.h"

#include "engine/GameObject.h"
#include "legacy/combat/CombatValue.h"
#include "legacy/sending/LineMonitoring.h"
#include "legacy/sending/SoldierBufferPool.h"
#include "legacy/sending/SoldierSending.h"
#include "legacy/soldiers/Soldier.h"

namespace siege::legacy {

void SendSoldier::Release(Soldier* soldier, LineMonitoring* upA, LineMonitoring* upB) {
  soldier->GetGameObject()->SetActive(true);
  soldier->SendSoldierCombat();
  // Without a lane there is nothing to walk, so the soldier joins the combat parent at once;
  // otherwise SoldierSending does that at the end of the walk.
  if (m_LineMonitoring)
    soldier->GetGameObject()->AddComponent<SoldierSending>()->InitSoldierSending(m_LineMonitoring, upA, upB, soldier);
  else
    soldier->SetCombatParent();
  if (onSend) onSend(*soldier);
}

void SendSoldierPlayer::Init() {
  sendSoldierCount_ = 0;
  IsPlaying = false;
  CombatValue::PoolSoldierCount = m_SoldierBufferPool ? m_SoldierBufferPool->PoolSize() : 0;
}

void SendSoldierPlayer::Update() {
  if (!IsPlaying || !pointerHeld || pointerOverInterface) return;
  TrySendSoldier();
}

void SendSoldierPlayer::TrySendSoldier() {
  if (!IsPlaying || !m_SoldierBufferPool) return;
  // Nothing left to send: keep the reserve.
  if (!m_SoldierBufferPool->CanSendHero() && sendSoldierCount_ >= m_SoldierBufferPool->PoolSize()) return;
  // CanSendSoldier is no plain query: a yes has already spent one from the reserve and started the
  // wait, so it is asked once per attempt. When it refuses, a waiting hero can still go.
  if (m_SoldierBufferPool->CanSendSoldier() || m_SoldierBufferPool->CanSendHero()) CreatOneSoldier();
}

void SendSoldierPlayer::CreatOneSoldier() {
  if (Soldier* hero = m_SoldierBufferPool->PopHero()) {
    Release(hero, LineMonitoring_UpA, LineMonitoring_UpB);
    return;
  }
  if (sendSoldierCount_ >= m_SoldierBufferPool->PoolSize()) return;
  Soldier* soldier = m_SoldierBufferPool->PoolSoldier(sendSoldierCount_);
  ++sendSoldierCount_;
  CombatValue::SendSoldierCount = sendSoldierCount_;
  if (soldier) Release(soldier, LineMonitoring_UpA, LineMonitoring_UpB);
}

void SendSoldierAI::Init() {
  indexSoldier_ = 0;
  IsPlaying = false;
}

void SendSoldierAI::Update() {
  if (!IsPlaying) return;
  if (m_LineMonitoring && m_LineMonitoring->LiveOrDead() == LineMonitoring::WallTag) return;
  TrySendSoldier();
}

void SendSoldierAI::TrySendSoldier() {
  if (!m_SoldierBufferPool) return;
  if (!m_SoldierBufferPool->CanSendHero() &&
      (indexSoldier_ >= MaxSoldiers || indexSoldier_ >= m_SoldierBufferPool->PoolSize()))
    return;
  if (m_SoldierBufferPool->CanSendSoldier() || m_SoldierBufferPool->CanSendHero()) CreatOneSoldier();
}

void SendSoldierAI::CreatOneSoldier() {
  if (Soldier* hero = m_SoldierBufferPool->PopHero()) {
    // With no upper lanes passed, SoldierSending never makes a computer side's soldier a super
    // soldier.
    Release(hero, nullptr, nullptr);
    return;
  }
  // One pool soldier per release: an empty pool sends nothing, and a soldier
  // already sent is never sent again.
  if (indexSoldier_ >= MaxSoldiers || indexSoldier_ >= m_SoldierBufferPool->PoolSize()) return;
  Soldier* soldier = m_SoldierBufferPool->PoolSoldier(indexSoldier_++);
  if (soldier && soldier->CurrentSoldierState == Soldier::SoldierState::Prepare) Release(soldier, nullptr, nullptr);
}

}  // namespace siege::legacy
