/*
 * Drives the battle tutorial through one number, index: the step being played, or -1 when none is.
 * OnShowCurrent enters a step and shows its hint; OnNextGuide completes it and either shows the
 * next hint or runs the step's own ending. Buttons call OnNextGuide directly, while battle events
 * arrive through the listeners made in Awake and are judged by the current index. Awake needs the
 * hint children in place, and Start needs the scene. Update handles what no event reports: the
 * delayed end of the first fight and a dispatch that ran out in step 13.
 */
#include "battle_heroes/guide/ExpeditionSceneGuide.h"
#include "battle_heroes/skills/SkillCast.h"

#include <algorithm>
#include <exception>
#include <string>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle_heroes/guide/BattleGuideTrigger.h"
#include "battle_heroes/guide/GuideHint.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"
#include "progression/SkillConfig.h"

namespace siege::battle_heroes {

using battle::BuildBelong;
using battle::ExpeditionManager;
using core::EventName;
using core::ValueControl;

namespace {

// Steps of the out-of-battle tutorial that the third and fourth fights mark done.
constexpr int kOutsideStepAfterThirdFight = 10;
constexpr int kOutsideStepAfterFourthFight = 17;

// Without a settings store the step simply stays unmarked.
void MarkOutsideStepDone(int step) {
  if (engine::ISettingsStore* store = engine::Services::Current().store)
    store->SetInt("GuideStep_" + std::to_string(step), 1);
}

// The grade of the player's hero that owns the skill: the skill's level (1 when none is owned).
int PlayerSkillLevel(int skillId) {
  try {
    for (const progression::HeroData& hero : progression::HeroConfig::GetAllHeros()) {
      if (hero.SkillId != skillId) continue;
      progression::HeroLevel level, next;
      // An owner without a level, or with grade 0, is passed over and the search goes on to the
      // next hero.
      if (progression::HeroManager::GetLevel(hero.HeroId, level, next) && level.Grade > 0) return level.Grade;
    }
  } catch (const std::exception& e) {
    // A table error is only logged; the result is then 1, so the caller still has a level to look
    // up.
    engine::Log::Error(std::string("ExpeditionSceneGuide: hero tables: ") + e.what());
  }
  return 1;
}

}  // namespace

ExpeditionSceneGuide* ExpeditionSceneGuide::Current() {
  // Gives null both when no tutorial is live and when the live one is another implementation of
  // the interface.
  return dynamic_cast<ExpeditionSceneGuide*>(battle::IExpeditionGuide::Instance);
}

void ExpeditionSceneGuide::Awake() {
  m_GuideInfoList.clear();
  engine::GameObject* self = GetGameObject();
  // A hint's place in this list is its step. GuideButtonEnable and GuideHint::Step use the sibling
  // index instead, so a child without a GuideHint placed among the hints would make the two
  // numberings disagree.
  for (int i = 0; i < self->ChildCount(); ++i)
    if (auto* hint = self->GetChild(i)->GetComponent<GuideHint>()) {
      m_GuideInfoList.push_back(hint);
      hint->GetGameObject()->SetActive(false);
    }
  battle::IExpeditionGuide::Instance = this;

  engine::EventBus& bus = GetEngine().Events();
  subs_.push_back(bus.AddListener(EventName::建筑死亡, [this] { OnBuildBelongChange(); }));
  subs_.push_back(bus.AddListener(EventName::建筑升级, [this] { OnBuildUpLevel(); }));
  subs_.push_back(bus.AddListener(EventName::建筑血量, [this] { OnBuildHp(); }));
  // The skill moment ends with the lightning cast by the player, however it is cast.
  subs_.push_back(bus.AddListener<int, BuildBelong>(
      EventName::OnConfirmExecuteSkill, [this](int skill, BuildBelong side) {
        if (index == kSkillMomentStep && skill == kSkillMomentSkill && side == BuildBelong::Player)
          OnNextGuide(kSkillMomentStep);
      }));
  // A player hero that dies in the hero step of the third fight ends it; its
  // revival starting is the death's notice.
  subs_.push_back(bus.AddListener<int, float, BuildBelong>(
      EventName::OnHeroRevive, [this](int, float, BuildBelong side) { OnHeroDead(side); }));
  subs_.push_back(bus.AddListener<bool>(EventName::OnCompletedGame, [this](bool) { OnFightEnded(); }));
}

void ExpeditionSceneGuide::Start() {
  battle::ExpeditionSceneMgr* scene = Scene();
  // The tutorial buildings get their triggers once the map is there.
  if (scene && scene->map && placeOnBuildings) placeOnBuildings(*this, *scene);
  // Hears of a hero's death next to whoever listens already (the hero panel).
  if (auto* registry = scene ? scene->buildMgr : nullptr) {
    auto before = registry->onHeroDead;
    engine::Handle<ExpeditionSceneGuide> self(this);
    // This callback can outlive the tutorial, as OnDestroy does not take it out of the registry.
    // The handle then yields null and just the earlier listener runs.
    registry->onHeroDead = [before, self](BuildBelong side, const progression::Hero::HeroPropertyData& hero) {
      if (before) before(side, hero);
      if (ExpeditionSceneGuide* guide = self.Get()) guide->OnHeroDead(side);
    };
  }
}

void ExpeditionSceneGuide::OnHeroDead(BuildBelong side) {
  // One death can arrive twice, through the event and through the registry callback. The first
  // moves index on to 14, so the second no longer matches.
  if (index == kThirdFightStep && side == BuildBelong::Player && IsThirdFightRunning())
    OnNextGuide(kThirdFightStep);
}

void ExpeditionSceneGuide::OnDestroy() {
  subs_.clear();
  // Cleared only when it still points here, so a tutorial that has since taken the place stays
  // registered.
  if (battle::IExpeditionGuide::Instance == this) battle::IExpeditionGuide::Instance = nullptr;
}

battle::ExpeditionSceneMgr* ExpeditionSceneGuide::Scene() const {
  return battle::ExpeditionSceneMgr::Instance;
}

GuideHint* ExpeditionSceneGuide::Hint(int step) const {
  return InList(step) ? m_GuideInfoList[static_cast<size_t>(step)] : nullptr;
}

bool ExpeditionSceneGuide::IsThirdFightRunning() const {
  const battle::ExpeditionSceneMgr* scene = Scene();
  // The map alone is not enough: completing step 14 clears the player's flag, and from then on
  // this is false although the same scene is still playing.
  return scene && scene->IsThirdGuide() && ExpeditionManager::PlayerThreeExpeditionFight();
}

void ExpeditionSceneGuide::RaiseStep(int step, bool done) {
  GetEngine().Events().Raise<int, bool>(EventName::OnGuideStep, step, done);
}

void ExpeditionSceneGuide::ShowHint(int value, bool shown) {
  if (GuideHint* hint = Hint(value)) hint->GetGameObject()->SetActive(shown);
}

void ExpeditionSceneGuide::OnShowCurrent(int value) {
  // Steps never go back while a fight's lesson runs: at index 9, a request for 8 is ignored. After
  // an ending has set index to -1, any step in the list can be shown.
  if (value < index || !InList(value)) return;
  // One hint at a time.
  if (value != index) ShowHint(index, false);
  index = value;
  if (doneStep_ == value) doneStep_ = -1;  // shown again: may be done again
  ShowHint(value, true);
  // A fresh showing forgets the last dispatch; the watch starts again when CheckNeedHide hides the
  // hint.
  if (value == kThirdFightStep) spentDispatch_ = SpentDispatch::None;
  // Hint 14 asks for a skill: the bar comes with it, whichever way the step came.
  if (value == kSkillMomentStep)
    if (battle::ExpeditionSceneMgr* scene = Scene()) scene->OnShowAndHideSkillPanel(true);
  RaiseStep(value, false);
}

void ExpeditionSceneGuide::OnNextGuide(int value) {
  // Event handlers pass index itself, so with no step running they pass -1, which InList refuses.
  if (value < index || !InList(value)) return;
  // The lightning executor and its confirmation both complete step 14: once.
  if (value == doneStep_) return;
  // Set before the events below are raised, so a listener that completes the same step again from
  // inside them is turned away above.
  doneStep_ = value;
  index = value;
  ShowHint(value, false);
  RaiseStep(value, true);
  // Must come before the switch: OnReportEvent reads index, which several cases reset to -1.
  OnReportEvent();
  battle::ExpeditionSceneMgr* scene = Scene();
  engine::EventBus& bus = GetEngine().Events();
  // Three kinds of step: those that end a lesson set index to -1; 11, 16 and 17 keep index with
  // the hint hidden while the battle goes on; the default shows the next hint. For example,
  // completing 3 shows 4, while completing 6 ends the first fight's lesson.
  switch (value) {
    case 6:
      ExpeditionManager::SetPlayerFirstExpeditionFight(false);
      index = -1;
      if (scene) scene->OnOpenCover();
      break;
    case 11:
      break;
    case 12:
      ExpeditionManager::SetPlayerSecondExpeditionFight(false);
      index = -1;
      if (scene) scene->ShowGameOver(true);
      break;
    case kSkillMomentStep:
      ExpeditionManager::SetPlayerThreeExpeditionFight(false);
      MarkOutsideStepDone(kOutsideStepAfterThirdFight);
      index = -1;
      if (scene) scene->OnShowAndHideSkillPanel(true);
      bus.Raise(EventName::OnGameStart);
      break;
    // The cue starts the attack of the buildings holding a BuildAttackGuide. Step 17 is not shown
    // here but in OnBuildBelongChange, when a building falls.
    case 16:
      bus.Raise(EventName::士兵主动出击事件);
      break;
    case 17:
      bus.Raise(EventName::OnGameStart);
      break;
    case 18:
      ExpeditionManager::SetPlayerFourExpeditionFight(false);
      MarkOutsideStepDone(kOutsideStepAfterFourthFight);
      index = -1;
      if (scene) scene->ShowGameOver(true);
      break;
    case 20:
      ExpeditionManager::SetBranchGuide(false);
      index = -1;
      bus.Raise(EventName::OnGameStart);
      break;
    default:
      OnShowCurrent(value + 1);
      break;
  }
}

void ExpeditionSceneGuide::OnHideNow() { ShowHint(index, false); }

bool ExpeditionSceneGuide::GetGuideActive(int value) const {
  const GuideHint* hint = Hint(value);
  return hint && hint->GetGameObject()->ActiveSelf();
}

// Depends on the hint as well as the step. Steps 11 and 17 become true once their hint is hidden,
// while 13 is true only as long as its hint shows, so one dispatch turns it false until the hint
// returns. The default covers -1, 3, 5, 10, 19 and 20.
bool ExpeditionSceneGuide::CanOperate() const {
  switch (index) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 14:
    case 15:
    case 16:
    case 18:
      return false;
    case 11:
    case 17:
      return !GetGuideActive(index);
    case 13:
      return GetGuideActive(index);
    default:
      return true;
  }
}

// Step 10 is the double-tap lesson, so upgrading is refused before it, and again in step 13.
bool ExpeditionSceneGuide::CanUpGrade() const { return index == -1 || (index >= 10 && index != 13); }

void ExpeditionSceneGuide::CheckNeedHide() {
  // Of the steps that wait for the battle, these three have a hand showing a dispatch. Their hint
  // is hidden but the step is not completed; that takes a later event.
  if (index != 3 && index != 5 && index != kThirdFightStep) return;
  OnHideNow();
  if (index == kThirdFightStep && !heroguideOver) spentDispatch_ = SpentDispatch::Sent;
}

bool ExpeditionSceneGuide::IsMarkedTarget(int buildNo) const {
  const auto* registry = battle::ExpeditionBuildMgr::Instance;
  const battle::BuildBaseMgr* build = registry ? registry->GetBuildByNo(buildNo) : nullptr;
  return build && build->GetComponent<BuildDeadTrigger>();
}

bool ExpeditionSceneGuide::IsSoldierPathOver() const {
  // heroguideOver alone does not suffice: the hint must also be hidden, so the skill moment does
  // not cut in while step 13 is still asking for a dispatch.
  return index == kThirdFightStep && heroguideOver && !GetGuideActive(kThirdFightStep);
}

bool ExpeditionSceneGuide::IsSkillMomentPending() const {
  return IsThirdFightRunning() && IsSoldierPathOver();
}

void ExpeditionSceneGuide::OnSkillMoment() { OnShowCurrent(kSkillMomentStep); }

void ExpeditionSceneGuide::OnReportEvent() {
  // The record makes repeated calls harmless, as when OnBuildBelongChange reports a step that
  // OnNextGuide has already reported.
  if (ExpeditionManager::IsCompleteGuideById(index)) return;
  ExpeditionManager::OnSetGuideRecord(index);
  ExpeditionManager::OnGuideReportEvent(index, true);
}

void ExpeditionSceneGuide::OnBuildBelongChange() {
  // Once its button has completed step 16, OnNextGuide would refuse it as done, so 17 is shown
  // directly.
  if (index == 16) {
    OnReportEvent();
    OnShowCurrent(17);
  } else if (index == kThirdFightStep) {
    OnReportEvent();
    GetEngine().Events().Raise(EventName::士兵主动出击事件);
    // Step 13 is left open on purpose: index stays at 13 and this flag lets IsSoldierPathOver turn
    // true. OnSkillMoment then moves on to 14.
    heroguideOver = true;
  } else {
    OnNextGuide(index);
  }
}

void ExpeditionSceneGuide::OnBuildHp() {
  // Health events matter in step 16 alone, where the first enemy building found at or below half
  // health becomes the target.
  if (index != 16) return;
  auto* registry = battle::ExpeditionBuildMgr::Instance;
  if (registry == nullptr) return;
  battle::BuildBaseMgr* target = nullptr;
  for (battle::BuildBaseMgr* b : registry->OnGetAll())
    if (b->m_Type == BuildBelong::Enemy && b->GetBuildHpPercentage() <= kFourthFightSkillShare) {
      target = b;
      break;
    }
  // Without an executor for the player's side there is nothing to carry out the strike, so neither
  // the cast nor its tip happens.
  if (target == nullptr || BaseSkillExecute::Find(BuildBelong::Player, kFourthFightSkill) == nullptr) return;
  const progression::SkillPropertyData* data = nullptr;
  try {
    data = progression::SkillConfig::GetSkillPropertyData(kFourthFightSkill,
                                                          PlayerSkillLevel(kFourthFightSkill));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("ExpeditionSceneGuide: skill tables: ") + e.what());
  }
  if (data == nullptr) return;
  // The lesson's strike goes the way every cast goes.
  SkillCast::Cast(BuildBelong::Player, *data, SkillTarget::Build(target->No()));
  GetEngine().Events().Raise<int, BuildBelong>(EventName::OnExecuteSkillTips, kFourthFightSkill,
                                               BuildBelong::Player);
}

void ExpeditionSceneGuide::OnFightEnded() {
  // The first fight leads on only through its last hint: an end that came
  // before the hint (a trigger spent early) still leads there.
  if (index >= kFirstFightStep && index < 6 && Scene() &&
      Scene()->IsGuideFight(ValueControl::FirstGuideLevel))
    firstFightEndedAt_ = GetEngine().Time().Time();
}

void ExpeditionSceneGuide::Update() {
  // -1 means no end is waiting. An end at 12.0 shows step 6 on the first update at or after 12.5.
  if (firstFightEndedAt_ >= 0 && GetEngine().Time().Time() - firstFightEndedAt_ >= kLeadOnSeconds) {
    firstFightEndedAt_ = -1;
    // Checked again because the usual route may have reached step 6, or finished it, during the
    // wait.
    if (index >= kFirstFightStep && index < 6) OnShowCurrent(6);
  }
  ReshowHeroStepWhenSpent();
}

// Follows one dispatch through None, Sent and Marching, then either asks for another or closes the
// step. It stops once heroguideOver is set, since the fall of a building has then taken over.
void ExpeditionSceneGuide::ReshowHeroStepWhenSpent() {
  if (index != kThirdFightStep || heroguideOver || spentDispatch_ == SpentDispatch::None) return;
  auto* registry = battle::ExpeditionBuildMgr::Instance;
  if (registry == nullptr) return;
  const bool marching = !registry->GetSoldiersByBelong(BuildBelong::Player).empty();
  if (spentDispatch_ == SpentDispatch::Sent) {
    // Waits until soldiers have been seen at least once. Otherwise a look before they appear on
    // the map would be taken for all of them having arrived.
    if (marching) spentDispatch_ = SpentDispatch::Marching;
    return;
  }
  if (marching || MarkedBuildingFell()) return;
  // Every soldier sent has arrived and the marked building still stands:
  // send again, or, with nothing left to send, the hero step is over.
  spentDispatch_ = SpentDispatch::None;
  const auto own = registry->OnGetBuildsByType(BuildBelong::Player, false);
  if (std::any_of(own.begin(), own.end(), [](const battle::BuildBaseMgr* b) { return b->IsCanDispatch(); })) {
    ShowHint(kThirdFightStep, true);
    RaiseStep(kThirdFightStep, false);
  } else {
    // Completing 13 goes through the default case and shows 14, so a player with no building able
    // to dispatch is not stuck.
    OnNextGuide(kThirdFightStep);
  }
}

bool ExpeditionSceneGuide::MarkedBuildingFell() const {
  auto* registry = battle::ExpeditionBuildMgr::Instance;
  if (registry == nullptr) return false;
  // GuideContent marks a single building in the third fight, so a marker whose side no longer
  // matches means that the lesson's target was taken.
  for (const battle::BuildBaseMgr* b : registry->OnGetAll())
    if (const auto* marker = b->GetComponent<BuildDeadTrigger>(); marker && b->m_Type != marker->buildBelong)
      return true;
  return false;
}

}  // namespace siege::battle_heroes
