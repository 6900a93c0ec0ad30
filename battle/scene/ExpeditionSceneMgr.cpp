/*
 * Runs one battle scene from waking to leaving. Awake settles the level and makes the managers,
 * OnEnable loads the map under the building registry, Start picks the opening for the level type,
 * and Update refreshes the strength bars. A missing level record or a map that fails to load
 * leaves text in errorText, which Start turns into a timed return home. OnCompleteGame ends the
 * fight once and hands over to the tutorial or to the routine that shows the result. The static
 * hooks are tested before use, so the scene also plays with none set.
 */
#include "battle/scene/ExpeditionSceneMgr.h"

#include <exception>
#include <string>

#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/scene/BattleMap.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/rules/GameTimeScaleMgr.h"
#include "battle/rules/MissionTipsMgr.h"
#include "battle/routes/PathSelectionMgr.h"
#include "battle/data/SectionData.h"
#include "battle/units/UnitDispatchSink.h"
#include "campaign/story/BranchDialoguePlotManager.h"
#include "core/EventName.h"
#include "core/NumberDisplayUtils.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace siege::battle {

using core::EventName;
using core::ValueControl;

// Null until a scene wakes. A newer scene takes it over, which is why OnDestroy compares before
// clearing it.
ExpeditionSceneMgr* ExpeditionSceneMgr::Instance = nullptr;

void ExpeditionSceneMgr::SetLevelID(int level, SectionType type) { BattleEntry::SetLevelID(level, type); }
int ExpeditionSceneMgr::GetLevelID() { return BattleEntry::GetLevelID(); }
SectionType ExpeditionSceneMgr::GetSectionType() { return BattleEntry::GetSectionType(); }
bool ExpeditionSceneMgr::IsPVP() { return BattleEntry::IsPVP(); }
bool ExpeditionSceneMgr::IsPVPVP() { return BattleEntry::IsPVPVP(); }

void ExpeditionSceneMgr::Awake() {
  Instance = this;
  // A level of -1 counts as not chosen. The test level is written back to BattleEntry so its
  // static readers agree with this scene.
  if (BattleEntry::GetLevelID() == -1) BattleEntry::SetLevelID(testLevelId, SectionType::Main);
  // Kept as a copy: FadeCover puts the next level into BattleEntry while this battle still has to
  // answer for its own.
  level_ = BattleEntry::GetLevelID();
  sectionType_ = BattleEntry::GetSectionType();
  try {
    // A throw and a null both end as a null m_cfg_Section. The arena hook edits the record in
    // place and may throw too, so the member is set only after it has returned.
    SectionData* section = ExpeditionConfig::GetSection(level_, sectionType_);
    if (section && preparePVPSection &&
        (sectionType_ == SectionType::PVP || sectionType_ == SectionType::PVPVP))
      preparePVPSection(*section);
    m_cfg_Section = section;
  } catch (const std::exception&) {
    // A broken table is already logged by the loader; the battle cannot run.
    m_cfg_Section = nullptr;
  }
  // Awake goes on after this and still makes the managers; the error takes effect in Start, which
  // tests errorText.
  if (m_cfg_Section == nullptr) {
    errorText = "关卡数据错误：" + std::to_string(level_);
    engine::Log::Error("关卡不存在：" + std::to_string(level_));
  }
  orthographicSize = sectionType_ == SectionType::PVPVP ? kOrthographicSizePVPVP : kOrthographicSize;

  // The battle's managers live under the root, made before the map so the
  // buildings find them as they wake.
  engine::GameObject* battle = GetEngine().CreateObject("Battle", GetGameObject());
  buildMgr = battle->AddComponent<ExpeditionBuildMgr>();
  buildMgr->SetScene(this);
  buildMgr->SetSectionType(sectionType_);
  buildMgr->SetLevelId(level_);
  if (m_cfg_Section) buildMgr->SetSection(m_cfg_Section);
  buildMgr->playSound = [](const std::string& name) { BattleFeedback::PlayOneShot(name); };
  paths = battle->AddComponent<PathSelectionMgr>();
  units = battle->AddComponent<UnitDispatchSink>();
  paths->SetSink(units);
  // Comes after the registry because the clock is handed buildMgr when it is made.
  timeScaleMgr = GetEngine()
                     .CreateObject("GameTimeScaleMgr", GetGameObject())
                     ->AddComponent<GameTimeScaleMgr>(this, buildMgr);
  m_MissionTips =
      GetEngine().CreateObject("MissionTips", GetGameObject())->AddComponent<MissionTipsMgr>(this);

  if (onRegistryBuilt) onRegistryBuilt(*this);
  // Must come before Start, which reads isShowGuide to choose the opening.
  PrepareGuide();

  // Start, OnCompleteGame and the opening steps raise through bus_ without a null test, so they
  // need this line to have run.
  bus_ = &GetEngine().Events();
  onGameStart_ = bus_->AddListener(EventName::OnGameStart, [this] { started = true; });
}

// Starts at most one tutorial: the progress flag and the level must both match, and the openGuide
// hook must accept the step. With no hook the chain is skipped and the fight opens normally.
void ExpeditionSceneMgr::PrepareGuide() {
  // The hero bar comes with the third tutorial fight (the campaign's levels only).
  OnShowAndHideHeroPanel(sectionType_ != SectionType::Main || level_ >= ValueControl::ThirdGuideLevel);
  if (sectionType_ == SectionType::Main && openGuide) {
    if (ExpeditionManager::PlayerFirstExpeditionFight() && level_ == ValueControl::FirstGuideLevel) {
      SetGuideUI(0);
    } else if (ExpeditionManager::PlayerSecondExpeditionFight() && level_ == ValueControl::SecondGuideLevel) {
      OnBackCover();
      SetGuideUI(7);
    } else if (ExpeditionManager::PlayerThreeExpeditionFight() && level_ == ValueControl::ThirdGuideLevel) {
      // The skill bar is hidden only if step 13 really opened; nothing in this class would show it
      // again for a fight without the tutorial.
      if (SetGuideUI(13)) OnShowAndHideSkillPanel(false);
    } else if (ExpeditionManager::PlayerFourExpeditionFight() && level_ == ValueControl::FourthGuideLevel) {
      SetGuideUI(15);
    }
  }
  // Read after the chain above, since SetGuideUI is what sets isShowGuide.
  pauseButtonShown = !isShowGuide;
}

// False leaves isShowGuide as it was, and callers use it to carry on without the tutorial. Once
// true, the flag stays set for the rest of the scene, as no method here clears it.
bool ExpeditionSceneMgr::SetGuideUI(int guideid) {
  if (!openGuide || !openGuide(*this, guideid)) return false;
  isShowGuide = true;
  return true;
}

bool ExpeditionSceneMgr::IsGuideFight(int guideLevel) const {
  return isShowGuide && sectionType_ == SectionType::Main && level_ == guideLevel;
}
bool ExpeditionSceneMgr::IsSecondGuide() const { return IsGuideFight(ValueControl::SecondGuideLevel); }
bool ExpeditionSceneMgr::IsThirdGuide() const { return IsGuideFight(ValueControl::ThirdGuideLevel); }
bool ExpeditionSceneMgr::IsFourthGuide() const { return IsGuideFight(ValueControl::FourthGuideLevel); }

// Both fades share one routine handle. Stopping the running one first keeps two routines from
// writing coverAlpha in the same frames.
void ExpeditionSceneMgr::OnBackCover() {
  if (cover_.IsValid()) StopRoutine(cover_);
  cover_ = StartRoutine(FadeCover(1, 0, false));
}

void ExpeditionSceneMgr::OnOpenCover() {
  if (cover_.IsValid()) StopRoutine(cover_);
  cover_ = StartRoutine(FadeCover(0, 1, true));
}

engine::Routine ExpeditionSceneMgr::FadeCover(float from, float to, bool enterAfter) {
  coverActive = true;
  coverAlpha = from;
  const double start = GetEngine().Time().Time();
  // Progress comes from the elapsed time, not from a count of frames. A fade from 1 to 0 stands at
  // 1 + (0 - 1) * 0.75 / 1.5 = 0.5 after 0.75 seconds.
  for (double t = 0; t < kCoverFadeSeconds; t = GetEngine().Time().Time() - start) {
    coverAlpha = from + (to - from) * static_cast<float>(t / kCoverFadeSeconds);
    co_await engine::NextFrame();
  }
  // The loop ends without drawing the last step, so the exact end value is set here.
  coverAlpha = to;
  if (!enterAfter) {
    coverActive = false;
    co_return;
  }
  // The cover stays active and opaque on this path. The level has to be set before the scene is
  // entered, because Awake reads it from BattleEntry.
  SetLevelID(ValueControl::GameLevel(), SectionType::Main);
  ExpeditionManager::OnEneterSectionScene();
}

void ExpeditionSceneMgr::OnEnable() {
  // A component can be enabled more than once; the flag keeps a second enable from loading another
  // map.
  if (!mapBuilt_) BuildMap();
}

void ExpeditionSceneMgr::BuildMap() {
  // Set before the attempt, so a failed load is not tried again.
  mapBuilt_ = true;
  if (m_cfg_Section == nullptr) return;
  try {
    engine::GameObject* root = BattleMap::LoadPrefab(m_cfg_Section->prefab, buildMgr->GetGameObject());
    map = root ? root->GetComponent<BattleMap>() : nullptr;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("地图读取错误：") + e.what());
    loadError = e.what();
    map = nullptr;
  }
  // A throw and a root without a BattleMap meet here. errorText names the map for display, while
  // loadError keeps the loader's own message if there was one.
  if (map == nullptr) {
    errorText = "地图读取错误：" + m_cfg_Section->prefab;
    if (loadError.empty()) loadError = "map " + m_cfg_Section->prefab + " has no BattleMap at its root";
    return;
  }
  if (onBattleBuilt) onBattleBuilt(*this);
}

void ExpeditionSceneMgr::Start() {
  if (!errorText.empty()) {
    gameOver_ = StartRoutine(LeaveAfterError());
    return;
  }
  // Filled once here because Update skips the bars while the registry is not viewed.
  UpdateStrength();
  // A tutorial fight goes straight to the mission banner, without the buff choice or the arena and
  // branch openings.
  if (isShowGuide) {
    bus_->Raise(EventName::OnShowMission);
    return;
  }
  switch (sectionType_) {
    case SectionType::Main:
      OpenBuffChoice();
      break;
    case SectionType::Branch:
      StartRoutine(BranchOpening());
      break;
    case SectionType::PVP:
      ArenaGameStart();  // the arena scene starts at once: nothing else binds it
      break;
    case SectionType::PVPVP:
      bus_->Raise(EventName::OnShowMission);
      break;
  }
}

void ExpeditionSceneMgr::OpenBuffChoice() {
  if (openBuffChoice)
    openBuffChoice(*this);
  else
    bus_->Raise(EventName::OnShowMission);
}

engine::Routine ExpeditionSceneMgr::BranchOpening() {
  const campaign::BranchPlotData* plot = nullptr;
  // The story is looked up only when something can show it, so a scene without the hook logs no
  // missing story.
  if (createBranchDialogue) {
    plot = ExpeditionConfig::FindBranchPlotData(level_);
    // A level without its story still plays: waiting on a dialogue that never
    // comes would hold the battle for good.
    if (plot == nullptr) engine::Log::Error("支线剧情缺失：" + std::to_string(level_) + "，直接开战");
  }
  // The routine sleeps between checks and the box may be destroyed meanwhile. The handle then
  // tests false, where a plain pointer would dangle.
  engine::Handle<campaign::BranchDialoguePlotManager> box;
  if (plot) box = engine::Handle<campaign::BranchDialoguePlotManager>(createBranchDialogue(*this));
  if (box) {
    box->SetHeroTypes(plot->heroTypes);
    box->SetPlotData(plot->plots);
    // A box destroyed with its popup counts as over.
    while (box && !box->GetIsOver()) co_await engine::NextFrame();
  }
  OpenBuffChoice();
}

void ExpeditionSceneMgr::ArenaGameStart() { bus_->Raise(EventName::OnShowMission); }

void ExpeditionSceneMgr::Update() {
  // BattleSim turns viewed off when its probe does not watch the battle, which spares the sums in
  // each frame.
  if (buildMgr != nullptr && buildMgr->viewed) UpdateStrength();
}

void ExpeditionSceneMgr::UpdateStrength() {
  if (buildMgr == nullptr) return;
  playernum = buildMgr->GetSoldierPowerByBuildBelong(BuildBelong::Player);
  enemynum = buildMgr->GetSoldierPowerByBuildBelong(BuildBelong::Enemy);
  const int total = playernum + enemynum;
  // Strengths of 300 and 100 give 300 / 400 = 0.75. The test on total avoids dividing by zero once
  // both sides have nothing.
  playerBar = total > 0 ? static_cast<float>(playernum) / static_cast<float>(total) : 0.5f;
  // Read every frame; the texts change far less often than that.
  if (playerTextOf_ != playernum) {
    // The remembered number starts empty, so the first call makes the text even for a strength of
    // 0.
    playerTextOf_ = playernum;
    playerNumText = core::NumberDisplayUtils::Short(playernum, true);
  }
  if (enemyTextOf_ != enemynum) {
    enemyTextOf_ = enemynum;
    enemyNumText = core::NumberDisplayUtils::Short(enemynum, true);
  }
}

MissionType ExpeditionSceneMgr::OnGetMissionType() const {
  return m_cfg_Section ? m_cfg_Section->mission_type : MissionType::None;
}

// Reads the goal from the main record of id, whatever level is running, but tests it against the
// buildings of the running battle. An unknown level or an unreadable table counts as not
// completed.
bool ExpeditionSceneMgr::OnCheckMissionCompelet(int id, bool result) const {
  const SectionData* section = nullptr;
  try {
    section = ExpeditionConfig::GetSection(id, SectionType::Main);
  } catch (const std::exception&) {
    return false;
  }
  if (section == nullptr) return false;
  switch (section->mission_type) {
    case MissionType::OccupySpecific:
    case MissionType::Clock:
      return result;
    case MissionType::OccupyAll:
      return result && buildMgr && buildMgr->IsAllBuildByType(BuildBelong::Player);
    // This goal ignores result and asks the registry alone. A para that yields no goal is logged
    // and counts as not completed.
    case MissionType::OwnLevelBuild: {
      const auto goal = section->GetOwnLevelBuildGoal();
      if (!goal) engine::Log::Error("关卡任务参数错误：" + section->para);
      return goal && buildMgr &&
             buildMgr->IsHaveAmountLevelBuild(BuildBelong::Player, goal->count, goal->level);
    }
    case MissionType::None:
      return false;
  }
  return false;
}

void ExpeditionSceneMgr::OnCompleteGame(bool isWin) {
  if (isEnd) return;
  // Set before the event goes out, so a listener that ends the game again returns at once.
  isEnd = true;
  bus_->Raise<bool>(EventName::OnCompletedGame, isWin);
  if (timeScaleMgr) timeScaleMgr->GameOver();
  if (sectionType_ == SectionType::PVP || sectionType_ == SectionType::PVPVP) {
    // Arena rewards and reports belong to the arena's result panel.
  } else if (sectionType_ == SectionType::Main) {
    // The victory streak is counted before the tutorial can return early, so tutorial fights count
    // as well.
    if (isWin)
      ValueControl::AddContinuousVictoryNum();
    else
      ValueControl::ClearContinuousVictoryNum();
    // The tutorial leads on from the ends of its second and fourth fights.
    if (isShowGuide && level_ == ValueControl::SecondGuideLevel && SetGuideUI(12)) return;
    // When the step opens, the tutorial takes over and no result is started here; a refused step
    // falls through to the normal end.
    if (isShowGuide && level_ == ValueControl::FourthGuideLevel && SetGuideUI(18)) return;
  }
  ShowGameOver(isWin);
}

void ExpeditionSceneMgr::ShowGameOver(bool value) { gameOver_ = StartRoutine(GameOverRoutine(value)); }

engine::Routine ExpeditionSceneMgr::GameOverRoutine(bool value) {
  BattleFeedback::PlayOneShot(value ? "胜利" : "失败");
  // Game time, so the delay follows the time scale.
  co_await engine::WaitGameSeconds(kGameOverDelay);
  if (openResult) {
    // With a result screen installed, nothing here advances the campaign; only FallbackResult
    // does.
    openResult(*this, value);
    co_return;
  }
  co_await FallbackResult(value);
}

// Stands in for the result screen: the outcome on a banner, the campaign
// advanced on a main win, then home.
engine::Routine ExpeditionSceneMgr::FallbackResult(bool value) {
  // Only a win on the current level advances. Winning level 3 again while the campaign stands at 7
  // leaves it at 7.
  if (value && sectionType_ == SectionType::Main && level_ == ValueControl::GameLevel())
    ValueControl::UpgradeGameLevel();
  else if (value && sectionType_ == SectionType::Branch && level_ == ValueControl::BranchGameLevel())
    ValueControl::UpgradeBranchGameLevel();
  // The first tutorial fight leads on by itself (its last step enters the next battle).
  if (IsGuideFight(ValueControl::FirstGuideLevel)) co_return;
  shownResult = value;
  co_await engine::WaitRealSeconds(kFallbackResultSeconds);
  GetEngine().Scenes().LoadScene(kHomeScene);
}

engine::Routine ExpeditionSceneMgr::LeaveAfterError() {
  // Real time, so the way home does not depend on the time scale.
  co_await engine::WaitRealSeconds(kFallbackResultSeconds);
  GetEngine().Scenes().LoadScene(kHomeScene);
}

void ExpeditionSceneMgr::OnPauseGame() {
  isPauseGame = true;
  GetEngine().Time().SetTimeScale(0);
}

void ExpeditionSceneMgr::OnContinue() {
  isPauseGame = false;
  GetEngine().Time().SetTimeScale(1);
}

void ExpeditionSceneMgr::TestRest() {
  // The time scale belongs to the engine, not to this scene, so a pause left at 0 would carry over
  // into the next one.
  GetEngine().Time().SetTimeScale(1);
  ExpeditionManager::OnEneterSectionScene();
}

void ExpeditionSceneMgr::OnBack() {
  isPauseGame = false;
  GetEngine().Time().SetTimeScale(1);
  GetEngine().Scenes().LoadScene(kHomeScene);
}

void ExpeditionSceneMgr::OnDestroy() {
  // The listener captured this, so it must not outlive the component.
  onGameStart_.Reset();
  if (Instance == this) Instance = nullptr;
}

}  // namespace siege::battle
