/*
 * Turns the drop of a hero card on a building into a hero stationed there. DropOn runs all the
 * checks, announces the confirmed drop so the card's own listener starts the cooldown, stores the
 * target in the strategy and executes. The strategy then either moves the standing hero or places
 * it from its record, and shows a run of tips over the building. It learns where each player hero
 * stands from the building events, and that list feeds both the checks and the move.
 */
#include "battle_heroes/heroes/HeroCastItem.h"

#include <algorithm>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/BuildHeroMgr.h"
#include "battle/units/HeroPathFindingMgr.h"
#include "battle_heroes/heroes/ExpeditionHeroPanel.h"
#include "core/ColorStringUtils.h"
#include "core/EventName.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Engine.h"
#include "progression/HeroConfig.h"

namespace siege::battle_heroes {

using battle::BuildBaseMgr;
using battle::BuildBelong;
using core::EventName;

bool IHeroAttackStrategy::GetIsCurrentSkill(int id) const {
  return std::find(heroTypes.begin(), heroTypes.end(), id) != heroTypes.end();
}

battle::BuildBaseMgr* IHeroAttackStrategy::BuildOf(int heroId) const {
  for (const auto& [id, build] : dic_HeroBuild)
    if (id == heroId) return build;
  return nullptr;
}

void HeroAStrategy::Start() {
  dic_HeroBuild.reserve(progression::HeroConfig::MaxHeroCountInCombat);
  auto& bus = GetEngine().Events();
  // Only the player's own buildings hold the player's heroes; a computer
  // hero of the same id is not tracked. A hero already listed keeps its building.
  subs_.push_back(bus.AddListener<int, BuildBaseMgr*>(EventName::OnSetHeroToBuild, [this](int id, BuildBaseMgr* b) {
    // A listed hero is not overwritten, so its old building must be cleared before a new one can
    // be recorded.
    if (b && b->OnGetType() == BuildBelong::Player && !BuildOf(id)) dic_HeroBuild.emplace_back(id, b);
  }));
  subs_.push_back(bus.AddListener<int, BuildBaseMgr*>(EventName::OnClearHeroFromBuild, [this](int id, BuildBaseMgr* b) {
    // Id and building must both match, so clearing a computer hero of the same id, or a building
    // the hero has already left, does not touch the current entry.
    std::erase_if(dic_HeroBuild, [&](const auto& e) { return e.first == id && e.second == b; });
  }));
}

void HeroAStrategy::OnDestroy() {
  // The event bus may already be gone at teardown, so it is fetched as a pointer and checked.
  if (auto* bus = engine::Services::Current().events)
    for (const auto& sub : subs_) bus->RemoveListener(sub);
  subs_.clear();
}

bool HeroAStrategy::CanStation(int heroId, const BuildBaseMgr& build) const {
  // A drop is refused in three cases: the hero already stands on this building, it is walking
  // across the map, or it is waiting for its revive.
  if (BuildOf(heroId) == &build) return false;
  // Released units are passed over, since such an object can still be found with its last hero's
  // id on it.
  for (battle::HeroPathFindingMgr* hero : GetEngine().FindObjectsOfType<battle::HeroPathFindingMgr>())
    if (hero->HeroId() == heroId && hero->OnGetBelong() == BuildBelong::Player && !hero->IsReleased())
      return false;
  if (auto* panel = ExpeditionHeroPanel::instance; panel && panel->GetPlayerHeroIsDeaded(heroId)) return false;
  return true;
}

void HeroAStrategy::HeroExecute(const progression::Hero::HeroPropertyData& data, HeroCastItem& card) {
  if (buildBaseMgr) ShowHero(*buildBaseMgr, data, card);
}

void HeroAStrategy::ShowHero(BuildBaseMgr& build, const progression::Hero::HeroPropertyData& data,
                             HeroCastItem& card) {
  // A hero in the list but missing from that building's garrison leaves standing null and is
  // placed like a new one.
  BuildBaseMgr* from = BuildOf(data.HeroId);
  const battle::BuildHeroMgr* garrison = from ? from->OnGetBuildHero() : nullptr;
  const progression::Hero::HeroPropertyData* standing = nullptr;
  if (garrison)
    for (const auto& h : garrison->heros)
      if (h.HeroId == data.HeroId) standing = &h;
  if (standing) {
    // A move is no cure: the hero keeps the hit points it has.
    const progression::Hero::HeroPropertyData moving = *standing;
    // The copy above has to be made first, because standing points into the garrison that this
    // call empties of the hero. Clearing also has to come before setting, or the listener would
    // still find the hero listed and ignore the new building.
    from->ClearHeroFromBuildByHeroID(data.HeroId);
    build.SetHeroToBuild(moving, false, &card);
  } else {
    // A hero standing nowhere comes in from its battle record, with the same flag a revive uses.
    build.SetHeroToBuild(data, true, &card);
  }
  // The tips outlast this call, so the coroutine gets an object reference it can test, not a bare
  // pointer.
  StartRoutine(BoostTips(engine::ObjectRef(build.GetGameObject())));
}

engine::Routine HeroAStrategy::BoostTips(engine::ObjectRef build) {
  static constexpr const char* kTips[] = {"战力+", "统筹+", "行军+"};
  for (std::size_t i = 0; i < std::size(kTips); ++i) {
    // No wait before the first tip: the three appear at 0, one gap and two gaps. The building is
    // looked up again after each wait, and the rest are dropped once it is gone.
    if (i > 0) co_await engine::WaitGameSeconds(kTipGap);
    engine::GameObject* anchor = build.Get();
    if (anchor == nullptr) co_return;
    GetEngine().Events().Raise<std::string, engine::GameObject*>(
        EventName::OnShowBuildTips, core::ColorStringUtils::GetColorString(kTips[i], kTipColor), anchor);
  }
}

void HeroCastItem::Start() {
  StartBase();
  heroId = ID;
  if (const auto* hero = progression::HeroConfig::GetHero(ID)) heroData = *hero;
  // The card works on its own copy of the panel's record, so later changes to the panel's list do
  // not reach it.
  if (auto* panel = ExpeditionHeroPanel::instance)
    if (const auto* record = panel->OnGetHeroByHeroId(ID)) data = *record;
  isAutoExecute = false;
  isRangeSkill = false;
  icon = economy::PlayerAssetsManager::Instance().GetHeroIcon(ID, economy::HeroIconType::Square).value_or("");
  auto& bus = GetEngine().Events();
  Listen(bus.AddListener<int, BuildBelong>(EventName::OnConfirmExecuteHero,
                                          [this](int id, BuildBelong side) { OnConfirmExecuteSkill(id, side); }));
  Listen(bus.AddListener<int, float, BuildBelong>(EventName::OnHeroRevive, [this](int id, float cd, BuildBelong side) {
    // A computer side can bring a hero with the same id, so without the side check its revive
    // would put the player's card on countdown.
    if (side == BuildBelong::Player) OnHeroRevive(id, cd);
  }));
  Listen(bus.AddListener<int, BuildBelong>(EventName::OnHeroBattle, [this](int id, BuildBelong side) {
    if (side == BuildBelong::Player) OnHeroBattle(id);
  }));
}

void HeroCastItem::Execute() {
  if (heroExecute) heroExecute->HeroExecute(data, *this);
}

void HeroCastItem::DragChooseUnitExecute(BuildBaseMgr* build) { DropOn(build); }

bool HeroCastItem::DropOn(BuildBaseMgr* build) {
  // All refusals come before the event below, so a refused drop costs no cooldown.
  if (build == nullptr || isDeaded || IsCd()) return false;
  if (!ExpeditionHeroPanel::IsCanExecute(data.HeroId, build->OnGetType(), BuildBelong::Player)) return false;
  if (heroExecute == nullptr || !heroExecute->CanStation(data.HeroId, *build)) return false;
  // With its side, so the card's own listener hears it and the cooldown starts.
  GetEngine().Events().Raise<int, BuildBelong>(EventName::OnConfirmExecuteHero, data.HeroId, BuildBelong::Player);
  // The strategy is shared by the cards, so the target is set right before Execute and not kept
  // from an earlier drop.
  heroExecute->buildBaseMgr = build;
  Execute();
  return true;
}

void HeroCastItem::OnConfirmExecuteSkill(int type, BuildBelong bl) {
  // Each card hears each confirmed drop; the id picks out the one whose cooldown starts.
  if (bl == BuildBelong::Player && type == data.HeroId) StartCalculateCD();
}

}  // namespace siege::battle_heroes
