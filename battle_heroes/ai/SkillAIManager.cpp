/*
 * Owns the skill casters of the computer heroes and runs them for one battle. Install creates the
 * component from the section's hero list, and the game-start event starts a routine for each
 * caster able to cast. Death and revival notices set a flag that those routines read before each
 * attempt. Area casts come back here from the caster, to be aimed, cast and cleaned up in a
 * routine of their own. Casters must be added before the game starts, because routines are handed
 * out just once.
 */
#include "battle_heroes/ai/SkillAIManager.h"

#include <string>

#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/SectionData.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle_heroes/ai/BaseSkillAI.h"
#include "battle_heroes/ai/SkillAIMethod.h"
#include "battle_heroes/skills/SkillCast.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace siege::battle_heroes {

using battle::BuildBelong;
using core::EventName;

namespace {

// The caster kind of each hero's skill: aimed at an area, dropped on a
// building, or cast without a target.
enum class CasterKind { None, Range, Build, Immediate };

// A hero id without a case here gets no caster, so a new computer hero has to be added to this
// switch as well as to the tables.
CasterKind KindOf(int heroId) {
  switch (heroId) {
    case 101:
    case 202:
    case 203:
      return CasterKind::Range;
    case 102:
    case 201:
    case 302:
      return CasterKind::Build;
    case 301:
    case 303:
      return CasterKind::Immediate;
    default:
      return CasterKind::None;
  }
}

}  // namespace

SkillAIManager::SkillAIManager() = default;
SkillAIManager::~SkillAIManager() = default;

RangeSkillDetector* SkillAIManager::FindDetector(BuildBelong side, int skillId) {
  // Null when there is no detector manager, so callers must test the result.
  return SkillDetectorMgr::Instance ? SkillDetectorMgr::Instance->GetDetector(side, skillId) : nullptr;
}

SkillAIManager* SkillAIManager::InitEnemySkill(engine::GameObject& parent, const battle::SectionData& section,
                                               battle::SectionType battleType) {
  if (section.EnemyHeros.empty()) return nullptr;
  engine::GameObject* object = parent.GetEngine().CreateObject(kObjectName, &parent);
  auto* manager = object->AddComponent<SkillAIManager>();
  // The battle type and the method object must be set before the loop: AddSkillAI passes the type
  // to each caster's table lookup, and the casters keep a reference to the method object.
  manager->battleType = battleType;
  manager->method = std::make_unique<SkillAIMethod>();
  for (const battle::EnemyHeroData& hero : section.EnemyHeros)
    manager->AddSkillAI(hero, section, *manager->method);
  return manager;
}

SkillAIManager* SkillAIManager::Install(battle::ExpeditionSceneMgr& scene) {
  const battle::SectionData* section = scene.OnGetCurrentSectionData();
  if (!section || !scene.GetGameObject()) return nullptr;
  // Without a building registry the battle counts as a main one, and the death hook below is left
  // out.
  const battle::SectionType type =
      scene.buildMgr ? scene.buildMgr->GetSectionType() : battle::SectionType::Main;
  SkillAIManager* manager = InitEnemySkill(*scene.GetGameObject(), *section, type);
  if (manager && scene.buildMgr) manager->WatchHeroDeaths(*scene.buildMgr);
  return manager;
}

void SkillAIManager::WatchHeroDeaths(battle::ExpeditionBuildMgr& registry) {
  // The callback stays in the registry and may outlast this component, so it holds a handle and
  // tests it on each call instead of capturing this.
  engine::Handle<SkillAIManager> self(this);
  // Copies the callback already installed and calls it first, so earlier listeners keep working.
  // Each further call of WatchHeroDeaths adds another link to the chain.
  registry.onHeroDead = [previous = registry.onHeroDead, self](
                            BuildBelong side, const progression::Hero::HeroPropertyData& hero) {
    if (previous) previous(side, hero);
    if (SkillAIManager* m = self.Get()) m->OnHeroDead(side, hero.HeroId);
  };
}

void SkillAIManager::AddSkillAI(const battle::EnemyHeroData& enemyHeroData,
                                const battle::SectionData& sectionData, SkillAIMethod& skillAIMethod) {
  std::unique_ptr<BaseSkillAI> caster;
  switch (KindOf(enemyHeroData.HeroId)) {
    case CasterKind::Range:
      caster = std::make_unique<RangeSkillAI>(enemyHeroData, sectionData, battleType, skillAIMethod, *this);
      break;
    case CasterKind::Build:
      caster = std::make_unique<BuildSkillAI>(enemyHeroData, sectionData, battleType, skillAIMethod, *this);
      break;
    case CasterKind::Immediate:
      caster =
          std::make_unique<ImmediateSkillAI>(enemyHeroData, sectionData, battleType, skillAIMethod, *this);
      break;
    case CasterKind::None:
      // The hero is logged and left out, while the other heroes of the section still get their
      // casters.
      engine::Log::Error("没有为该技能配置释放方式");
      return;
  }
  skillAIs.push_back(std::move(caster));
}

void SkillAIManager::Awake() {
  auto& bus = engine::EventBus::Current();
  subs_.push_back(bus.AddListener(EventName::OnGameStart, [this] { OnGameStart(); }));
  // Stops the caster loops and also area casts still waiting out their aim time. The flag keeps a
  // later start event from launching them again.
  subs_.push_back(bus.AddListener<bool>(EventName::OnCompletedGame, [this](bool) {
    over_ = true;
    StopAllRoutines();
  }));
  // The revival raises these for every side: the hero is wounded from the
  // first until the second.
  subs_.push_back(bus.AddListener<int, float, BuildBelong>(
      EventName::OnHeroRevive, [this](int id, float, BuildBelong side) { OnHeroDead(side, id); }));
  subs_.push_back(bus.AddListener<int, BuildBelong>(
      EventName::OnHeroBattle, [this](int id, BuildBelong side) { OnHeroBack(side, id); }));
}

// The listeners capture this, so their subscriptions must not outlive the component.
void SkillAIManager::OnDestroy() { subs_.clear(); }

void SkillAIManager::OnGameStart() {
  // A repeated start event would otherwise give each caster a second routine and double its casts.
  if (started_ || over_) return;
  started_ = true;
  for (auto& caster : skillAIs) {
    caster->OnGameStart();
    // A caster whose tables were incomplete stays in the list but gets no routine.
    if (caster->CanCast()) StartRoutine(caster->CheckSkillCD());
  }
}

// Matches side and id together, because two computer sides may field the same hero. Setting the
// flag twice does no harm, which matters as a death can be reported by both the registry callback
// and the revive event.
void SkillAIManager::SetDead(BuildBelong side, int heroId, bool dead) {
  for (auto& caster : skillAIs)
    if (caster->buildBelong == side && caster->heroID == heroId) caster->isDeaded = dead;
}

void SkillAIManager::OnHeroDead(BuildBelong side, int heroId) { SetDead(side, heroId, true); }
void SkillAIManager::OnHeroBack(BuildBelong side, int heroId) { SetDead(side, heroId, false); }

void SkillAIManager::ExecuteRangeSkill(const progression::SkillPropertyData& data, BuildBelong side,
                                       engine::Vec3 pos) {
  // Run as a separate routine so that the caster's Execute returns at once instead of waiting for
  // the aim.
  StartRoutine(RangeSkillRoutine(data, side, pos));
}

// Takes its arguments by value because the routine lives on after the call that started it, and
// references could dangle across the wait.
engine::Routine SkillAIManager::RangeSkillRoutine(progression::SkillPropertyData data, BuildBelong side,
                                                  engine::Vec3 pos) {
  if (RangeSkillDetector* detector = FindDetector(side, data.SkillId))
    detector->SetDetrctorPos(pos.x, SkillCast::kAimHeight, pos.z);
  // Leaves the detector at the target for the aim time before the cast. Casting goes ahead even if
  // no detector was found.
  co_await engine::WaitGameSeconds(kAimSeconds);
  SkillCast::Cast(side, data, SkillTarget::Ground(pos.x, pos.z));
  // Looked up afresh, since the pointer from before the wait may no longer be valid, then moved
  // off the field whether or not the cast succeeded.
  if (RangeSkillDetector* detector = FindDetector(side, data.SkillId))
    detector->SetDetrctorPos(kParkedDetector.x, kParkedDetector.y, kParkedDetector.z);
}

}  // namespace siege::battle_heroes
