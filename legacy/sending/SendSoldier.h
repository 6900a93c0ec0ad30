#pragma once

#include <functional>

#include "engine/Component.h"
#include "legacy/soldiers/SoldierTypes.h"

namespace siege::legacy {

class LineMonitoring;
class Soldier;
class SoldierBufferPool;

// A side's sender: releases soldiers from its reserve while playing.
class SendSoldier : public engine::Component {
 public:
  bool IsPlaying = false;
  SoldierBufferPool* m_SoldierBufferPool = nullptr;
  LineMonitoring* m_LineMonitoring = nullptr;
  CountryType SelectedCountryType = CountryType::Human;
  // Told of every soldier released (the battle log).
  std::function<void(const Soldier&)> onSend;

  virtual void Init() {}
  virtual void StartSend() { IsPlaying = true; }
  virtual void StopSend() { IsPlaying = false; }
  virtual void TrySendSoldier() {}

 protected:
  // Starts the soldier's walk down this sender's lane.
  void Release(Soldier* soldier, LineMonitoring* upA, LineMonitoring* upB);
};

// The player's sender: releases while the finger is held on the field.
class SendSoldierPlayer : public SendSoldier {
 public:
  LineMonitoring* LineMonitoring_UpA = nullptr;
  LineMonitoring* LineMonitoring_UpB = nullptr;
  // The pointer as the window or a script sees it this frame.
  bool pointerHeld = false;
  bool pointerOverInterface = false;

  void Init() override;
  void Update() override;
  void TrySendSoldier() override;
  virtual void CreatOneSoldier();
  int SentCount() const { return sendSoldierCount_; }

 private:
  int sendSoldierCount_ = 0;
};

// A computer side's sender: releases whenever its lane is open, at most 80.
class SendSoldierAI : public SendSoldier {
 public:
  static constexpr int MaxSoldiers = 80;
  void Init() override;
  void Update() override;
  void TrySendSoldier() override;
  int SentCount() const { return indexSoldier_; }

 private:
  void CreatOneSoldier();
  int indexSoldier_ = 0;
};

}  // namespace siege::legacy
