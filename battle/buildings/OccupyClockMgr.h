#pragma once

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/ListenerTable.h"
#include "engine/Routine.h"

namespace siege::battle {

class BuildBaseMgr;
class SectionData;

// The occupy clock of a marked building on a hold-the-buildings level. It
// counts, in game time, how long the building's current holder has kept it;
// once the level's hold time is reached it asks the referee whether that side
// now holds every marked building long enough.
class OccupyClockMgr : public engine::Component {
 public:
  static constexpr double kStep = 0.5;  // seconds between two clock updates

  engine::Routine m_ClockIe;
  float _time = 0;
  const SectionData* sectionData = nullptr;
  BuildBaseMgr* m_Build = nullptr;
  bool isCompelet = false;
  siege::battle::BuildBelong m_buildBelong = siege::battle::BuildBelong::None;

  bool IsCompelet() const { return isCompelet; }
  siege::battle::BuildBelong BuildBelong() const { return m_buildBelong; }

  // (Re)starts the count from 0 for the building's current side; called at
  // every capture. Does nothing once the battle has ended.
  void OnStartCoroutine();
  // Stops the count and hides the clock.
  void OnStopCoroutine();
  // Handler of "OnCompletedGame": the count stops for good.
  void OnCompletedGame(bool isWin);
  // True once "OnCompletedGame" was seen.
  bool IsStoppedForGood() const { return gameOver_; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Count();
  BuildBaseMgr* Build();

  engine::Subscription completedSub_;
  bool gameOver_ = false;
};

}  // namespace siege::battle
