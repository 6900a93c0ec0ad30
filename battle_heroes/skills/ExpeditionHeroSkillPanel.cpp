/*
 * Builds the skill bar at battle start and applies the skills that need no aimed building or area.
 * Awake creates one executor object per side, then the detectors and panels, and InitSkill ties
 * each button to the player's executor for its skill. Start subscribes to OnExecuteSkill, through
 * which executors hand over tap skills; these walk the building registry and act through each
 * building's SkillResultMgr. Longer effects run as routines on this panel. CastPlayerSkill lets
 * other code cast through the same buttons the player uses.
 */
#include "battle_heroes/skills/ExpeditionHeroSkillPanel.h"

#include <algorithm>
#include <string>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/buildings/SkillResultMgr.h"
#include "battle/data/BattleFeedback.h"
#include "battle_heroes/HeroBarLayout.h"
#include "battle_heroes/skills/HeroSkillCastItem.h"
#include "battle_heroes/skills/MainADSkillItem.h"
#include "battle_heroes/skills/SkillBarView.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ui/WidgetBuilder.h"
#include "progression/HeroConfig.h"
#include "progression/SkillConfig.h"

namespace siege::battle_heroes {

using battle::BuildBaseMgr;
using battle::BuildBelong;
using core::EventName;
using progression::SkillPropertyData;

// Set in Awake and cleared in OnDestroy, so it is null outside a battle's panel lifetime; callers
// must check it.
ExpeditionHeroSkillPanel* ExpeditionHeroSkillPanel::Instance = nullptr;

namespace {

constexpr int k青龙偃月 = 3001;
constexpr int k悲歌 = 3003;
constexpr int kStrikes = 5;
// Game seconds between strikes: the five can fall at 0, 0.3, 0.6, 0.9 and 1.2 s.
constexpr double kStrikeGap = 0.3;
constexpr float k悲歌Ratio = 1.7f;
constexpr float k悲歌Seconds = 6;

// f(build) for each building that is neither neutral nor of side, in the
// registry's order: the targets of a tap skill, visited without a list.
template <class F>
void ForEachHostileHeld(BuildBelong side, F&& f) {
  auto* registry = battle::ExpeditionBuildMgr::Instance;
  // Without a registry nothing is visited, which callers see as having no targets.
  if (registry == nullptr) return;
  for (BuildBaseMgr* b : registry->OnGetAll())
    if (b->OnGetType() != BuildBelong::Neutrality && b->OnGetType() != side) f(b);
}

// Adds the component on first use, so a building that has none yet can still be struck; later
// calls find the same one.
battle::SkillResultMgr* ReceiverOf(BuildBaseMgr& b) {
  auto* receiver = b.GetComponent<battle::SkillResultMgr>();
  return receiver ? receiver : b.GetGameObject()->AddComponent<battle::SkillResultMgr>();
}

}  // namespace

// Lets the addExecutors hook fill a new child object, then collects whatever it added into list.
// An empty hook leaves the list empty, and lookups for that side then return null.
engine::GameObject* ExpeditionHeroSkillPanel::MakeExecutorObject(const char* name, BuildBelong side,
                                                                 std::vector<BaseSkillExecute*>& list,
                                                                 std::size_t builds) {
  engine::GameObject* o = GetEngine().CreateObject(name, GetGameObject());
  if (addExecutors) addExecutors(*o, side);
  list = o->GetComponents<BaseSkillExecute>();
  for (BaseSkillExecute* e : list) {
    // The side must be set before any cast, since executors use it to tell own targets from
    // hostile ones.
    e->buildBelong = side;
    e->ReserveAreaTargets(builds);
  }
  return o;
}

void ExpeditionHeroSkillPanel::Awake() {
  Instance = this;
  // The battle is built: its buildings bound what an area cast can list.
  const std::size_t builds = RangeSkillDetector::BuildRoom(GetEngine());
  playerSkillExecute =
      MakeExecutorObject("PlayerSkillExecute", BuildBelong::Player, baseSkillExecutes, builds);
  enemySkillExecute = MakeExecutorObject("EnemySkillExecute", BuildBelong::Enemy, enemySkillExecutes, builds);
  yellowEnemySkillExecute =
      MakeExecutorObject("YellowEnemySkillExecute", BuildBelong::YellowEnemy, yellowSkillExecutes, builds);
  detectorMgr =
      &SkillDetectorMgr::Create(*GetEngine().CreateObject("SkillDetectorMgr", GetGameObject()), builds);
  enemyContent = GetEngine().CreateObject("EnemyContent", GetGameObject());
  content = engine::WidgetBuilder::MakePanel(GetGameObject(), "Content", HeroBarLayout::kBand);
  container = engine::WidgetBuilder::MakePanel(content, "Container", {0, 0, HeroBarLayout::kBand.w,
                                                                      HeroBarLayout::kBand.h});
  // Default picker; the buttons reach it through the panel, so it can be replaced after they are
  // made.
  aimPicker = [this](engine::Vec2 screen) { return PickFromCamera(screen); };
  // Must come after the executors and the container, because buttons look up their executor and
  // take their parent here. It also creates mainADSkill, without which the ActiveADSkill call
  // below would do nothing.
  InitSkill();
  // The skill AI of the computer heroes installs itself with the battle.
  ActiveADSkill(core::ValueControl::GameLevel() > 4);
}

void ExpeditionHeroSkillPanel::Start() {
  executeSkill_ = GetEngine().Events().AddListener<SkillPropertyData, BuildBelong>(
      EventName::OnExecuteSkill, [this](const SkillPropertyData& data, BuildBelong side) { OnExecuteSkill(data, side); });
}

void ExpeditionHeroSkillPanel::OnDestroy() {
  // The event service may already be gone at shutdown, hence the check before unsubscribing.
  if (auto* bus = engine::Services::Current().events) bus->RemoveListener(executeSkill_);
  // Leaves the pointer alone if another panel has taken over in the meantime.
  if (Instance == this) Instance = nullptr;
}

AimHit ExpeditionHeroSkillPanel::PickFromCamera(engine::Vec2 screen) const {
  auto* front = engine::FrontEnd::CurrentOrNull();
  // Without a front end there is no camera to cast a ray from, so the aim hits nothing.
  if (front == nullptr) return AimHit::Nothing();
  return AimHit::Pick(GetEngine(), front->WorldCamera(), screen);
}

void ExpeditionHeroSkillPanel::InitSkill() {
  skillDatas.clear();
  buttons_.clear();
  const engine::RectF band = HeroBarLayout::kBand;
  for (std::size_t i = 0; i < lineUp_.size(); ++i) {
    const LineUpHero& hero = lineUp_[i];
    // Hero record, skill record and the row for the hero's grade are looked up in turn; a miss at
    // any step leaves level null.
    const progression::HeroData* record = progression::HeroConfig::GetHero(hero.heroId);
    const int skillId = record ? record->SkillId : 0;
    const progression::SkillData* skill = record ? progression::SkillConfig::GetSkill(skillId) : nullptr;
    const SkillPropertyData* level =
        skill ? progression::SkillConfig::GetSkillPropertyData(skillId, hero.level.Grade) : nullptr;
    // A hero the tables cannot back gets no button; the others still play.
    if (level == nullptr) {
      engine::Log::Error("Hero " + std::to_string(hero.heroId) +
                         (record ? " has skill " + std::to_string(skillId) + " with no skill record at grade " +
                                       std::to_string(hero.level.Grade)
                                 : " is not in the hero table") +
                         "; its skill button is left out");
      continue;
    }
    // The slot follows the line-up index, so a hero left out leaves a gap instead of shifting the
    // later buttons. The panel rectangle is relative to the band: a button at x 500 in a band
    // starting at 400 gets 100. The button's own rect keeps the unshifted values.
    engine::RectF r = HeroBarLayout::SkillButton(static_cast<int>(i));
    r.x -= band.x;
    r.y -= band.y;
    engine::GameObject* o = engine::WidgetBuilder::MakePanel(container, "Skill_" + std::to_string(skillId), r);
    auto* button = o->AddComponent<HeroSkillCastItem>();
    button->ID = skillId;
    button->heroId = hero.heroId;
    button->IsNeedTip = true;
    // Null when no player executor accepts this skill.
    button->skillExecute = GetPlayerSkillExecute(skillId);
    // Reads the panel's picker at each call instead of copying it, so a later replacement reaches
    // existing buttons too.
    button->aimPicker = [this](engine::Vec2 screen) { return aimPicker ? aimPicker(screen) : AimHit::Nothing(); };
    button->rect = HeroBarLayout::SkillButton(static_cast<int>(i));
    o->AddComponent<SkillButtonView>(button);
    skillDatas.push_back(*level);
    buttons_.push_back(button);
  }
  // Taken before the advertisement row is appended, so that row alone does not turn the tooltip
  // on.
  tipsActive = !skillDatas.empty();
  if (const SkillPropertyData* ad = progression::SkillConfig::GetSkillPropertyData(kADSkill, 1))
    skillDatas.push_back(*ad);
  engine::RectF r = HeroBarLayout::kADButton;
  r.x -= band.x;
  r.y -= band.y;
  // Its parent is content, not container, which keeps this button out of the sum in
  // GetSkillExecuteTimes.
  engine::GameObject* o = engine::WidgetBuilder::MakePanel(content, "MainADSkill", r);
  mainADSkill = o->AddComponent<MainADSkillItem>();
  mainADSkill->ID = kADSkill;
  mainADSkill->IsNeedTip = true;
  mainADSkill->skillExecute = GetPlayerSkillExecute(kADSkill);
  mainADSkill->rect = HeroBarLayout::kADButton;
  o->AddComponent<SkillButtonView>(mainADSkill);
}

void ExpeditionHeroSkillPanel::ActiveADSkill(bool value) {
  // Hiding the button also blocks the skill in CastPlayerSkill, which requires it to be active and
  // enabled.
  if (mainADSkill) mainADSkill->GetGameObject()->SetActive(value);
}

void ExpeditionHeroSkillPanel::SetEnable(bool enable) {
  // Hides the hero buttons and the advertisement button together, as both hang under content;
  // executors and detectors hang under the panel itself and are not switched.
  if (content) content->SetActive(enable);
}

// Matches on ElementId, not SkillId, and returns the first hit or null. The pointer leads into
// skillDatas, so it must not be kept across an InitSkill call, which refills that vector.
const SkillPropertyData* ExpeditionHeroSkillPanel::OnGetHeroSkillByType(int ty) const {
  for (const auto& d : skillDatas)
    if (static_cast<int>(d.ElementId) == ty) return &d;
  return nullptr;
}

BaseSkillExecute* ExpeditionHeroSkillPanel::GetPlayerSkillExecute(int ty) const {
  for (BaseSkillExecute* e : baseSkillExecutes)
    if (e->GetIsCurrentSkill(ty)) return e;
  return nullptr;
}

// Serves the two computer sides only: any other side is logged and gives null, while a skill
// missing from a valid side's list gives null without a log entry.
BaseSkillExecute* ExpeditionHeroSkillPanel::GetEnemySkillExecute(int ty, BuildBelong side) const {
  const std::vector<BaseSkillExecute*>* list = nullptr;
  if (side == BuildBelong::Enemy)
    list = &enemySkillExecutes;
  else if (side == BuildBelong::YellowEnemy)
    list = &yellowSkillExecutes;
  if (list == nullptr) {
    engine::Log::Error("错误的BuildBelong");
    return nullptr;
  }
  for (BaseSkillExecute* e : *list)
    if (e->GetIsCurrentSkill(ty)) return e;
  return nullptr;
}

int ExpeditionHeroSkillPanel::GetSkillExecuteTimes() const {
  int total = 0;
  if (container == nullptr) return total;
  // Children without a HeroSkillBase are skipped, so other widgets may be placed in the container.
  for (int i = 0; i < container->ChildCount(); ++i)
    if (auto* b = container->GetChild(i)->GetComponent<HeroSkillBase>()) total += b->使用次数;
  return total;
}

RangeSkillDetector* ExpeditionHeroSkillPanel::GetDetector(int skillType, BuildBelong side) const {
  // The manager takes the side first, the reverse of this method's order.
  return detectorMgr ? detectorMgr->GetDetector(side, skillType) : nullptr;
}

void ExpeditionHeroSkillPanel::DetectorEnabled(bool enabled, int skillType, BuildBelong side) {
  // A skill without a detector on that side is ignored, here and in DetectorPos.
  if (auto* d = GetDetector(skillType, side)) d->SetEnabled(enabled);
}

void ExpeditionHeroSkillPanel::DetectorPos(float x, float y, float z, int skillType, BuildBelong side) {
  if (auto* d = GetDetector(skillType, side)) d->SetDetrctorPos(x, y, z);
}

// Compares sides only, so a neutral building counts as not the caster's: the player may drop 2005
// on it but not 3004. Skills not listed here, such as tap and area skills, are refused for every
// building.
bool ExpeditionHeroSkillPanel::IsCanExecute(int ty, BuildBelong targetBuild, BuildBelong startBuild) {
  switch (ty) {
    case 1002:
    case 1003:
    case 2001:
    case 3004:
      return targetBuild == startBuild;
    case 1001:
    case 1004:
    case 2005:
    case 3002:
      return targetBuild != startBuild;
    default:
      return false;
  }
}

// Runs for each OnExecuteSkill event. Ids without a case of their own change no building and only
// play the sound.
void ExpeditionHeroSkillPanel::OnExecuteSkill(const SkillPropertyData& data, BuildBelong side) {
  switch (data.SkillId) {
    case kADSkill: {
      // The bar's own row takes precedence over the event's data, which serves as the fallback
      // when the lookup finds none.
      const SkillPropertyData* own = OnGetHeroSkillByType(kADSkill);
      const int power = own ? own->para1 : data.para1;
      // Ignores the side passed in: this skill is cast for the player whatever the event says. It
      // returns without the sound below.
      ForEachHostileHeld(BuildBelong::Player,
                         [power](BuildBaseMgr* b) { ReceiverOf(*b)->UltimateSkill(power); });
      return;
    }
    case k悲歌:
      // A curse strikes without changing any side, so the walk sees the sides it started with.
      ForEachHostileHeld(side, [&data, side](BuildBaseMgr* b) {
        ReceiverOf(*b)->悲歌(data.para1, k悲歌Ratio, k悲歌Seconds, side);
      });
      break;
    case k青龙偃月:
      青龙偃月(data, side);
      break;
    default:
      break;
  }
  // Played once per cast, not once per strike, because the strike series runs in its own routine.
  battle::BattleFeedback::PlayOneShot(progression::ToString(data.ElementId));
}

void ExpeditionHeroSkillPanel::青龙偃月(const SkillPropertyData& data, BuildBelong side) {
  StartRoutine(StrikeSeries(data, side));
}

// Takes data by value because the routine runs on after the caller's reference may have ended.
// Each strike picks a new random target, so one building can be hit several times and changes of
// side during the gaps are respected.
engine::Routine ExpeditionHeroSkillPanel::StrikeSeries(SkillPropertyData data, BuildBelong side) {
  for (int strike = 0; strike < kStrikes; ++strike) {
    int count = 0;
    ForEachHostileHeld(side, [&count](BuildBaseMgr*) { ++count; });
    // Skips the wait as well: with nothing to hit, the remaining strikes run out at once and the
    // series ends.
    if (count == 0) continue;
    auto* random = engine::Services::Current().random;
    // Must be below count, or the second walk would end with target still null. Without a random
    // service the first building is taken.
    int left = random ? random->Range(0, static_cast<int32_t>(count)) : 0;
    BuildBaseMgr* target = nullptr;
    ForEachHostileHeld(side, [&](BuildBaseMgr* b) {
      // Counts down to the chosen building: with left at 2, the third one visited matches. After
      // that left is negative, so no later building replaces it.
      if (left-- == 0) target = b;
    });
    ReceiverOf(*target)->青龙偃月(data.para1, side);
    co_await engine::WaitGameSeconds(kStrikeGap);
  }
}

// para1 is a percentage of 8: 25 stores 0.25 x 8 = 2. The routine puts back 0, the resting value,
// after data.Cd seconds.
void ExpeditionHeroSkillPanel::OnAddMoveSpeedSkill(const SkillPropertyData& data, BuildBelong side) {
  float* field = side == BuildBelong::Player ? &玩家踏浪前行移动速度 : &敌人踏浪前行移动速度;
  *field = static_cast<float>(data.para1) / 100.f * 8;
  StartRoutine(ResetAfter(data.Cd, field, 0));
}

// Stores the share of speed that remains: para1 30 gives 1 - 0.3 = 0.7. The resting value put back
// after data.Cd seconds is 1, not 0 as for the speed bonus.
void ExpeditionHeroSkillPanel::OnBeautiesSkill(const SkillPropertyData& data, BuildBelong side) {
  float* field = side == BuildBelong::Player ? &玩家悲歌移动速度 : &敌人悲歌移动速度;
  *field = 1 - static_cast<float>(data.para1) / 100.f;
  StartRoutine(ResetAfter(data.Cd, field, 1));
}

// Writes through field only after the wait, so the pointer must still be valid then; both callers
// pass members of this panel.
engine::Routine ExpeditionHeroSkillPanel::ResetAfter(float seconds, float* field, float value) {
  co_await engine::WaitGameSeconds(seconds);
  *field = value;
}

float ExpeditionHeroSkillPanel::OnSkillAddMoveSpeedValue(BuildBelong side) const {
  return side == BuildBelong::Enemy ? 敌人踏浪前行移动速度 : 玩家踏浪前行移动速度;
}

float ExpeditionHeroSkillPanel::OnGetBeautiesSkillValue(BuildBelong side) const {
  return side == BuildBelong::Enemy ? 敌人悲歌移动速度 : 玩家悲歌移动速度;
}

// Compares the button's skill id, not the hero's; if two heroes share a skill, the first in bar
// order is returned.
HeroSkillCastItem* ExpeditionHeroSkillPanel::FindButton(int skillId) const {
  for (HeroSkillCastItem* b : buttons_)
    if (b->ID == skillId) return b;
  if (mainADSkill && mainADSkill->ID == skillId) return mainADSkill;
  return nullptr;
}

bool ExpeditionHeroSkillPanel::CastPlayerSkill(int skillId, const SkillAim& aim) {
  // The aim is not used for this skill, which is cast without a target.
  if (skillId == kADSkill) {
    // Only a charge bought with the advertisement casts it.
    if (mainADSkill == nullptr || !mainADSkill->IsActiveAndEnabled() || mainADSkill->IsCd() ||
        mainADSkill->residueNum <= 0)
      return false;
    mainADSkill->OnAddAdSkillNum();
    return true;
  }
  HeroSkillCastItem* button = FindButton(skillId);
  // A skill with no button gives false; otherwise the button itself decides whether the aim and
  // its state allow the cast.
  return button != nullptr && button->CastAt(aim);
}

}  // namespace siege::battle_heroes
