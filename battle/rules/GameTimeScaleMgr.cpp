/*
 * Runs the battle clock. OnGameStart starts a coroutine that counts the level's seconds down, and
 * Update turns the current rates into the global time scale, except in PVP. The skill event and
 * the coroutine only set skillRate and battleRate; Update multiplies them, so a change takes
 * effect at the next Update. When the count reaches zero, TimeOver passes the outcome to the
 * referee in arena battles and to the scene in the others.
 */
#include "battle/rules/GameTimeScaleMgr.h"

#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/FloatText.h"
#include "battle/data/IExpeditionScene.h"
#include "battle/data/ITimeOverReferee.h"
#include "battle/data/SectionData.h"
#include "core/EventName.h"
#include "core/TimeManger.h"
#include "core/ValueControl.h"
#include "engine/FrameTime.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace siege::battle {

namespace {

// Throws instead of returning null, so callers use the reference unchecked. OnDestroy tests the
// service first, so teardown without a clock does not throw.
engine::FrameTime& Clock() {
  engine::FrameTime* time = engine::Services::Current().time;
  if (time == nullptr) throw std::logic_error("GameTimeScaleMgr: no frame clock in the services");
  return *time;
}

}  // namespace

std::string GameTimeScaleMgr::BackTimeMSString(int second) {
  return core::TimeManger::parseTimeSeconds(second, 0);
}

// Changes only the label; the speed itself follows battleRate, which UpdateResidue sets.
void GameTimeScaleMgr::决战时刻速率(bool on) {
  游戏速度 = "X" + FloatText(on ? battleTimeScale : normalTimeScale);
}

void GameTimeScaleMgr::Awake() {
  usedTime = 0;
  决战时刻Active = false;
  // Listening from creation on, so a start raised by a component that starts
  // before this one is not missed.
  engine::EventBus& bus = engine::EventBus::Current();
  onGameStart_ = bus.AddListener(core::EventName::OnGameStart, [this] { OnGameStart(); });
  onSkillTime_ =
      bus.AddListener<bool>(core::EventName::OnSkillTimeEnable, [this](bool on) { OnSkillTime(on); });
  onCompleted_ = bus.AddListener<bool>(core::EventName::OnCompletedGame, [this](bool) { GameOver(); });
}

// Runs once, from whichever of Start and OnGameStart comes first, since the start event may arrive
// before Start.
void GameTimeScaleMgr::Init() {
  if (initialised_) return;
  initialised_ = true;
  sectionType = BattleEntry::GetSectionType();
  const int level = BattleEntry::GetLevelID();
  // The scene's record wins; the config table is asked only when the scene gives none.
  sectionData = scene != nullptr ? scene->OnGetCurrentSectionData() : nullptr;
  if (sectionData == nullptr && ExpeditionConfig::IsLoaded())
    sectionData = ExpeditionConfig::GetSection(level, sectionType);
  if (sectionData == nullptr) {
    engine::Log::Error("GameTimeScaleMgr: no level record for level " + std::to_string(level) +
                       "; the battle has no countdown");
  } else {
    决战时间 = sectionData->fight_time;
    battleTimeScale = sectionData->fight_mul;
    // A factor of 0 or less would freeze the battle for good.
    if (!(battleTimeScale > 0)) {
      // The negated comparison above also catches NaN, which a plain "<= 0" would let through.
      engine::Log::Error("GameTimeScaleMgr: fight_mul " + FloatText(battleTimeScale) + " of level " +
                         std::to_string(sectionData->levelid) + " is not above 0; using 1");
      battleTimeScale = normalTimeScale;
    }
  }
  const bool showGuide = scene != nullptr && scene->IsShowGuide();
  isGuide = showGuide &&
            (level == core::ValueControl::FirstGuideLevel || level == core::ValueControl::SecondGuideLevel);
}

void GameTimeScaleMgr::Start() {
  Init();
  m_ResidueTime = BackTimeMSString(sectionData != nullptr ? sectionData->time : 0);
  if (sectionType == SectionType::PVP)
    游戏速度Active = false;
  else
    决战时刻速率(false);
}

void GameTimeScaleMgr::OnGameStart() {
  // One countdown per battle, and none once the battle is over.
  if (gameOver_ || m_Clock.IsValid()) return;
  Init();
  // A guide battle can run without a level record because its time comes from guideCountdown;
  // other battles need sectionData->time.
  if (sectionData == nullptr && !isGuide) return;
  BattleFeedback::PlayOneShot("expedition_start");
  const int time = isGuide ? guideCountdown : sectionData->time;
  // sectionData cannot be null in this branch: without a record only a guide battle gets here, and
  // its time is 1000.
  if (time <= 0)
    engine::Log::Error("GameTimeScaleMgr: level " + std::to_string(sectionData->levelid) +
                       " has a countdown of " + std::to_string(time) + " s; it never runs out");
  m_Clock = StartRoutine(UpdateResidue(time));
}

void GameTimeScaleMgr::OnSkillTime(bool enable) { skillRate = enable ? skillTimeScale : normalTimeScale; }

void GameTimeScaleMgr::GameOver() {
  gameOver_ = true;
  if (m_Clock.IsValid()) StopRoutine(m_Clock);
  // skillRate is left alone, so a skill slowdown still on at the end lasts until
  // OnSkillTime(false).
  battleRate = normalTimeScale;
}

engine::Routine GameTimeScaleMgr::UpdateResidue(int time) {
  int value = time;
  while (value > 0) {
    // With a time of 3 the label is written for 3, 2 and 1; after the third wait value is 0 and
    // TimeOver runs without a label for 0.
    m_ResidueTime = BackTimeMSString(value);
    co_await engine::WaitGameSeconds(1);
    ++usedTime;
    --value;
    // With a 决战时间 of 60 the rate changes once the 60th second has passed. This precedes TimeOver,
    // so a GameOver triggered from there still resets the rate to 1.
    if (usedTime >= 决战时间 && !isGuide) battleRate = battleTimeScale;
    if (value == 0) TimeOver();
  }
}

void GameTimeScaleMgr::TimeOver() {
  if (sectionType == SectionType::PVPVP || sectionType == SectionType::PVP) {
    if (referee == nullptr) {
      engine::Log::Error("GameTimeScaleMgr: arena time over without a referee; the battle is lost");
      if (scene != nullptr) scene->OnCompleteGame(false);
      return;
    }
    if (sectionType == SectionType::PVPVP)
      referee->OnCheckPVPVPResultByTimeOver();
    else
      referee->OnCheckPVPResultByTimeOver();
    return;
  }
  if (scene == nullptr) {
    engine::Log::Error("GameTimeScaleMgr: time over without a battle scene to end");
    return;
  }
  // A hold mission is won by lasting until the end; every other mission has
  // failed when time runs out.
  const bool held = sectionData != nullptr && sectionData->mission_type == MissionType::Clock;
  scene->OnCompleteGame(held);
}

void GameTimeScaleMgr::Update() {
  engine::FrameTime& time = Clock();
  // The guide returns early, so neither skillRate nor battleRate affects its speed.
  if (isGuide) {
    // A time scale of 0 (pause, an ad) is left alone here too.
    if (core::ValueControl::GameLevel() <= core::ValueControl::SecondGuideLevel && time.TimeScale() > 0)
      time.SetTimeScale(testScale * guideTimeScale);
    return;
  }
  if (sectionType == SectionType::PVP) return;
  // A scale of 0 is skipped because writing here would end a pause on the next frame. Aiming a
  // skill (0.3) under a level factor of 2 gives 0.6 with testScale at 1.
  if (time.TimeScale() > 0) time.SetTimeScale(skillRate * battleRate * testScale);
  // The flag stays set, so the sound plays once. A level factor of 1 or less never gets here and
  // shows no banner.
  if (battleRate > normalTimeScale && !决战时刻Active) {
    决战时刻Active = true;
    BattleFeedback::PlayOneShot("决战时刻");
  }
}

void GameTimeScaleMgr::OnDestroy() {
  onGameStart_.Reset();
  onSkillTime_.Reset();
  onCompleted_.Reset();
  // The time scale is global and would otherwise carry a slowed or sped-up value past this battle.
  if (engine::Services::Current().time != nullptr) Clock().SetTimeScale(normalTimeScale);
}

}  // namespace siege::battle
