// The hero garrison of a building: heroes coming and going, their recovery,
// and the hero models the view draws before the building.
#include <algorithm>
#include <string>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/BuildHeroMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/buildings/HeroDefenseRange.h"
#include "battle/buildings/IHeroCastItem.h"
#include "battle/data/SectionData.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "progression/HeroConfig.h"

namespace siege::battle {

using core::EventName;
using engine::EventBus;
using engine::Routine;

namespace {

constexpr float kModelScale = 1.7f;
constexpr float kLineSpacing = 3.f;
// The walk starts 10 units from the building toward negative x and covers 6 of them in 0.6 game
// seconds, so the model is last drawn 4 units short of the building's position.
constexpr float kWalkInFrom = 10.f;
constexpr float kWalkInDistance = 6.f;
constexpr double kWalkInSeconds = 0.6;
// How long a dying defender stays on the field for its death animation.
constexpr double kDeathSeconds = 1.0;

HeroDefenseModel MakeModel(int heroID, engine::Vec3 position, AIState state) {
  HeroDefenseModel m;
  m.heroId = heroID;
  m.name = "hero" + std::to_string(heroID);
  m.position = position;
  m.scale = kModelScale;
  m.state = state;
  return m;
}

// Picks the voice of the death sound. The registry's isFemaleHero hook wins when it is set;
// otherwise the hero table is asked, and a lookup that throws is logged and answered with false,
// so the death still gets the male sound.
bool IsFemale(int heroID) {
  if (auto* r = ExpeditionBuildMgr::Instance; r && r->isFemaleHero) return r->isFemaleHero(heroID);
  try {
    return progression::HeroConfig::GetHeroSex(heroID) == progression::HeroData::HeroSex::Woman;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("No hero record for the death sound: ") + e.what());
    return false;
  }
}

}  // namespace

// The approach is polled each frame; models appear or vanish here when it changes, while the
// UpdateHeroDefense overloads refresh them when the garrison changes.
void BuildBaseMgr::Update() { CheckSetDefenseHero(); }

// Puts a hero into the garrison. The event goes out first, so a listener that runs during the
// raise finds the hero not yet in the list. The health top-up is done on a copy, which leaves the
// caller's hero unchanged.
void BuildBaseMgr::SetHeroToBuild(const progression::Hero::HeroPropertyData& hero, bool isFullOfHp,
                                  IHeroCastItem* heroCastItem) {
  EventBus::Current().Raise<int, BuildBaseMgr*>(EventName::OnSetHeroToBuild, hero.HeroId, this);
  auto entering = hero;
  // A marching hero that joins keeps its own health.
  if (isFullOfHp) entering.FullOfHp(soldierPower());
  // The manager exists only from the first hero on, and CancelHero destroys it and nulls the
  // pointer, so a later hero gets one again. Its range must be added along with it: without a
  // range IsApproached stays false and no defenders are ever shown.
  if (!m_BuildHero) {
    m_BuildHero = garrisonShelf.AttachHeroMgr(*GetGameObject(), *this);
    m_BuildHero->AddHeroDefenseCollider(this);
  }
  m_BuildHero->OnSetHero(entering);
  ShowHeroIcon(entering.HeroId, heroCastItem);
  UpdateFightingCapability();
  UpdateHeroDefense();
}

// Takes one hero out without a death: the models are rebuilt from the remaining list, with no
// dying model and no sound. The id is read before the removal because the event and the icon still
// need it afterwards.
void BuildBaseMgr::ClearHeroFromBuild() {
  if (!m_BuildHero || !m_BuildHero->haveHero()) return;
  int id = m_BuildHero->HeroId();
  EventBus::Current().Raise<int, BuildBaseMgr*>(EventName::OnClearHeroFromBuild, id, this);
  HideHeroIcon(id);
  m_BuildHero->OnRemoveHero();
  UpdateFightingCapability();
  UpdateHeroDefense();
}

// Takes out a given hero, showing its death if its model is on the field. The hero must leave the
// list before UpdateHeroDefense runs, since that rebuilds the models from the list and would
// otherwise put the dead hero back in line. It erases from heros, so it must not be called while
// looping over that list; TryHeroCapabilityInvincible gathers its dead first for this reason.
void BuildBaseMgr::ClearHeroFromBuildByHeroID(int heroID) {
  if (!m_BuildHero) return;
  const auto& list = m_BuildHero->heros;
  if (std::none_of(list.begin(), list.end(), [&](const auto& h) { return h.HeroId == heroID; })) {
    engine::Log::Error("Hero " + std::to_string(heroID) + " is not in " + GetGameObject()->Path());
    return;
  }
  EventBus::Current().Raise<int, BuildBaseMgr*>(EventName::OnClearHeroFromBuild, heroID, this);
  HideHeroIcon(heroID);
  m_BuildHero->OnRemoveHero(heroID);
  UpdateFightingCapability();
  UpdateHeroDefense(heroID);
}

// Changes the garrison list alone: no event is raised, and icons and models are not touched here.
void BuildBaseMgr::OnClearHero() {
  if (m_BuildHero) m_BuildHero->OnRemoveHero();
}

void BuildBaseMgr::ShowHeroIcon(int heroID, IHeroCastItem* card) {
  shownHeroIcons.push_back(heroID);
  currentHeroCastItem = card;
}

// The card is forgotten whichever hero leaves, so a CancelHero that follows has no cooldown to
// start unless another card has been set since. At most one icon goes, the first with this id.
void BuildBaseMgr::HideHeroIcon(int heroID) {
  currentHeroCastItem = nullptr;
  auto it = std::find(shownHeroIcons.begin(), shownHeroIcons.end(), heroID);
  if (it != shownHeroIcons.end()) shownHeroIcons.erase(it);
}

// While canSetDefense is false no defenders are on show, and CheckSetDefenseHero will build them
// from the then current list once the building is approached.
void BuildBaseMgr::UpdateHeroDefense() {
  if (!canSetDefense) return;
  SetRemoveHeroDefense();
  SetAddHeroDefense();
}

void BuildBaseMgr::UpdateHeroDefense(int heroID) {
  if (!canSetDefense) return;
  SetRemoveHeroDefense(heroID);
  SetAddHeroDefense();
}

bool BuildBaseMgr::IsApproached() const {
  return m_BuildHero && m_BuildHero->m_HeroDefenseRange && m_BuildHero->m_HeroDefenseRange->haveDefenseHero();
}

// Acts only when the wanted state differs from canSetDefense. Without that flag SetAddHeroDefense
// would append another full set of models every frame.
void BuildBaseMgr::CheckSetDefenseHero() {
  if (!m_BuildHero) return;
  bool show = m_BuildHero->haveHero() && IsApproached();
  if (show && !canSetDefense) {
    SetAddHeroDefense();
    canSetDefense = true;
  } else if (!show && canSetDefense) {
    // This clears the defenders but not dyingDefenseModels, so the last hero's death animation can
    // run on after the garrison is empty.
    SetRemoveHeroDefense();
    canSetDefense = false;
  }
}

// Appends one model per garrisoned hero, all at the same spot, and lets BeTheLine spread them. The
// model list must be empty on entry, because BeTheLine moves every model in it and would shift old
// ones a second time.
void BuildBaseMgr::SetAddHeroDefense() {
  if (!m_BuildHero) return;
  const engine::Vec3 home = Position();
  const engine::Vec3 at =
      m_BuildHero->m_HeroDefenseRange ? m_BuildHero->m_HeroDefenseRange->GetHeroDefensePosition() : home;
  for (const auto& hero : m_BuildHero->heros) {
    auto model = MakeModel(hero.HeroId, at, AIState::Attack);
    // Facing away from the building, toward the approach.
    model.LookAt(at * 2.f - home);
    heroDefenseManagers.push_back(std::move(model));
  }
  BeTheLine();
}

// Forms two files, three units to either side of the shared spot, with a new row for every pair.
// Models 0 and 1 stand at -3 and +3 sideways with depth 0, models 2 and 3 at -3 and +3 with depth
// 3, as k / 2 is an integer division.
void BuildBaseMgr::BeTheLine() {
  for (std::size_t k = 0; k < heroDefenseManagers.size(); ++k) {
    auto& m = heroDefenseManagers[k];
    const bool even = k % 2 == 0;
    const float side = even ? -kLineSpacing : kLineSpacing;
    const float depth = kLineSpacing * static_cast<float>(k / 2);
    m.position += m.Right() * side + m.Forward() * depth;
    // The quarter turn comes after the shift, so sideways and depth are measured in the facing the
    // model had before it; the two files turn in opposite directions.
    m.yaw += even ? 90.f : -90.f;
  }
}

void BuildBaseMgr::SetRemoveHeroDefense() { heroDefenseManagers.clear(); }

// Moves the hero's model, at the place it held in line, to the dying list, then drops all
// defenders. The caller must add the survivors again, which also closes the gap in the line. If
// the hero had no model on show, there is neither a sound nor a dying model.
void BuildBaseMgr::SetRemoveHeroDefense(int heroID) {
  for (auto& m : heroDefenseManagers) {
    if (m.heroId != heroID) continue;
    m.state = AIState::Die;
    dyingDefenseModels.push_back(m);
    if (auto* r = Registry(); r && r->playSound)
      r->playSound(std::string(IsFemale(heroID) ? "女" : "男") + "武将死亡");
    StartRoutine(ForgetDyingModel(heroID));
    break;
  }
  heroDefenseManagers.clear();
}

// The model is looked up by id after the wait, since other deaths may have added or erased entries
// meanwhile and an iterator kept from before could dangle. If the same hero id is listed twice,
// each routine removes the first one found.
Routine BuildBaseMgr::ForgetDyingModel(int heroID) {
  co_await engine::WaitGameSeconds(kDeathSeconds);
  auto it = std::find_if(dyingDefenseModels.begin(), dyingDefenseModels.end(),
                         [&](const auto& m) { return m.heroId == heroID; });
  if (it != dyingDefenseModels.end()) dyingDefenseModels.erase(it);
}

// Shows a hero running up to the building. This is view only: the garrison is not changed here.
// With the building at x = 50 the model starts at x = 40 and stops at 46.
void BuildBaseMgr::SetHeroUpBuildAnimator(int heroID) {
  const engine::Vec3 home = Position();
  auto model = MakeModel(heroID, home + engine::Vec3{-kWalkInFrom, 0, 0}, AIState::Run);
  model.LookAt(home);
  runUpBuildObjs.push_back(std::move(model));
  StartRoutine(WalkIn(heroID));
}

Routine BuildBaseMgr::WalkIn(int heroID) {
  // The search is repeated after every frame wait, because other walk-ins can grow or shrink the
  // vector and so invalidate iterators. A model that is already gone ends the routine.
  auto find = [this, heroID] {
    return std::find_if(runUpBuildObjs.begin(), runUpBuildObjs.end(),
                        [&](const auto& m) { return m.heroId == heroID; });
  };
  auto& time = engine::Engine::Current().Time();
  const double begin = time.Time();
  const engine::Vec3 from = Position() + engine::Vec3{-kWalkInFrom, 0, 0};
  while (true) {
    co_await engine::NextFrame();
    auto it = find();
    if (it == runUpBuildObjs.end()) co_return;
    // The defenders take over as soon as the building is approached.
    if (m_BuildHero && m_BuildHero->haveHero() && IsApproached()) {
      runUpBuildObjs.erase(it);
      co_return;
    }
    // Progress comes from elapsed game time, not from a frame count, and is capped at 1 so a long
    // frame cannot overshoot. After 0.3 seconds t is 0.5 and the model has covered 3 of its 6
    // units.
    const double t = std::min(1.0, (time.Time() - begin) / kWalkInSeconds);
    it->position = from + engine::Vec3{kWalkInDistance * static_cast<float>(t), 0, 0};
    if (t >= 1.0) {
      runUpBuildObjs.erase(it);
      co_return;
    }
  }
}

// Endless recovery loop, one step per unitTime for every hero in the garrison. Before the battle
// starts it looks again every 0.1 game seconds, so recovery timing begins at most about that long
// after the start.
Routine BuildBaseMgr::HeroRecoverHp(float allTime, float unitTime) {
  // The wakes on the step's clock that would find nothing to do are left to
  // the scheduler: most buildings hold no hero most of the time.
  auto idle = [this] { return isStartGame && !(m_BuildHero && m_BuildHero->haveHero()); };
  while (true) {
    if (!isStartGame) {
      co_await engine::WaitGameSeconds(0.1);
      continue;
    }
    co_await engine::WaitGameSecondsWhile(unitTime, idle);
    // The garrison is checked afresh after the wait, as CancelHero may have destroyed the manager
    // in the meantime.
    if (m_BuildHero && m_BuildHero->haveHero()) {
      for (auto& hero : m_BuildHero->heros) hero.TryRecoverHp(allTime, unitTime);
      UpdateFightingCapability();
    }
  }
}

// Garrisons the first enemy hero of the section, at full health. No card is passed, so no cooldown
// will follow when this hero is cleared. A section without enemy heroes is normal and passes
// silently; missing stats are logged.
void BuildBaseMgr::InitBossLevelHero() {
  if (!m_cfg_section || m_cfg_section->EnemyHeros.empty()) return;
  const auto& boss = m_cfg_section->EnemyHeros.front();
  auto hero = progression::HeroConfig::GetHeroPropertyData(boss.HeroId, boss.HeroLevel, false);
  if (!hero) {
    engine::Log::Error("No hero stats for boss hero " + std::to_string(boss.HeroId));
    return;
  }
  SetHeroToBuild(*hero, true, nullptr);
}

void BuildBaseMgr::OnShowAndHideMissionClock(const std::string& str, float silderValue, bool active) {
  missionClockText = str;
  missionClockFill = silderValue;
  missionClockActive = active;
  // The sign takes over the current side only when the clock is hidden; while the clock runs it
  // keeps showing the side it had before.
  if (!active) finalitySign = m_Type;
}

}  // namespace siege::battle
