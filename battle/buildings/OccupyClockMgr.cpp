/*
 * Counts how long a building has been held and tells the registry when the level's required time
 * is reached. OnStartCoroutine notes the holding side, drops any running count and starts Count,
 * which updates the building's clock display step by step. The end of the game stops the count and
 * blocks later starts through gameOver_.
 */
#include "battle/buildings/OccupyClockMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/SectionData.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::battle {

using core::EventName;

// A failed lookup is not remembered, so the next call searches again.
BuildBaseMgr* OccupyClockMgr::Build() {
  if (!m_Build) m_Build = GetComponent<BuildBaseMgr>();
  return m_Build;
}

void OccupyClockMgr::Start() { Build(); }

void OccupyClockMgr::OnEnable() {
  completedSub_ = engine::EventBus::Current().AddListener<bool>(EventName::OnCompletedGame,
                                                                [this](bool win) { OnCompletedGame(win); });
}

void OccupyClockMgr::OnDisable() { completedSub_.Reset(); }

void OccupyClockMgr::OnStartCoroutine() {
  // Units still marching after the end can capture; the result stands.
  if (gameOver_) return;
  BuildBaseMgr* build = Build();
  if (!build) return;
  m_buildBelong = build->m_Type;
  // Comes before the data checks, so a start that fails still leaves no old count running.
  OnStopCoroutine();
  if (!sectionData) {
    if (auto* r = ExpeditionBuildMgr::Instance) sectionData = r->Section();
  }
  if (!sectionData) {
    engine::Log::Error("占领计时没有关卡数据: " + GetGameObject()->Path());
    return;
  }
  auto seconds = sectionData->GetParaNumber();
  if (!seconds) {
    // A hold time that does not parse would either never end or end at once;
    // neither is the level's intent, so no clock runs.
    engine::Log::Error("关卡任务参数错误：" + sectionData->para);
    return;
  }
  _time = *seconds;
  m_ClockIe = StartRoutine(Count());
}

void OccupyClockMgr::OnStopCoroutine() {
  isCompelet = false;
  if (BuildBaseMgr* build = Build()) build->OnShowAndHideMissionClock("", 0, false);
  if (m_ClockIe.IsValid()) StopRoutine(m_ClockIe);
  m_ClockIe.Reset();
}

// Unlike OnStopCoroutine, this leaves isCompelet and the displayed clock as they are.
void OccupyClockMgr::OnCompletedGame(bool) {
  gameOver_ = true;
  if (m_ClockIe.IsValid()) StopRoutine(m_ClockIe);
  m_ClockIe.Reset();
}

engine::Routine OccupyClockMgr::Count() {
  float v = 0;
  isCompelet = false;
  while (v < _time) {
    // v can pass _time on the last step, hence the cap of the fraction at 1 below.
    v += static_cast<float>(kStep);
    co_await engine::WaitGameSeconds(kStep);
    if (BuildBaseMgr* build = Build())
      build->OnShowAndHideMissionClock(std::to_string(static_cast<int>(std::floor(v))) + "S",
                                       std::min(1.0f, v / _time), true);
  }
  // Set before the call, because the registry checks that every clock is complete, this one
  // included.
  isCompelet = true;
  if (auto* r = ExpeditionBuildMgr::Instance) r->IsAllOccupyClockOver(m_buildBelong);
}

}  // namespace siege::battle
