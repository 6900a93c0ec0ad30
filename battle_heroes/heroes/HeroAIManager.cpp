/*
 * Runs one coroutine per dead hero: it lists the hero as waiting, sleeps for the revive time, then
 * tries once per retry interval to put the hero on a building of its side. The waiting lists are
 * what the dead-hero queries read, so an id stays there until TryRevive succeeds. The end of the
 * game stops the revives still running. A player's revive also adds a glow, which a second short
 * coroutine removes.
 */
#include "battle_heroes/heroes/HeroAIManager.h"

#include <algorithm>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle_heroes/heroes/ExpeditionHeroPanel.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "progression/HeroConfig.h"

namespace siege::battle_heroes {

using battle::BuildBelong;
using core::EventName;

namespace {

bool Eliminated(BuildBelong side) {
  auto* registry = battle::ExpeditionBuildMgr::Instance;
  // A missing registry counts as elimination, so waiting revives end instead of retrying without a
  // battle.
  return registry == nullptr || registry->IsDeadByBuildBlong(side);
}

void EraseFirst(std::vector<int>& list, int id) {
  // Removes one entry only. Both computer sides share a list, so {101, 101} can mean two dead
  // heroes, and reviving one must leave the other waiting.
  if (auto it = std::find(list.begin(), list.end(), id); it != list.end()) list.erase(it);
}

}  // namespace

void HeroAIManager::Start() {
  // A side brings at most MaxHeroCountInCombat heroes, and each waits for one
  // revive at a time: room for all of them, so a death in battle takes none.
  constexpr auto kPerSide = static_cast<std::size_t>(progression::HeroConfig::MaxHeroCountInCombat);
  playerWaitReviveHeros.reserve(kPerSide);
  enemyWaitReviveHeros.reserve(2 * kPerSide);
  enumerators.reserve(3 * kPerSide);
  completed_ =
      GetEngine().Events().AddListener<bool>(EventName::OnCompletedGame, [this](bool win) { OnCompletedGame(win); });
}

void HeroAIManager::OnDestroy() {
  if (auto* bus = engine::Services::Current().events) bus->RemoveListener(completed_);
}

void HeroAIManager::StartReviveHero(BuildBelong buildBelong, const HeroRecord& heroPropertyData) {
  if (buildBelong != BuildBelong::Player && buildBelong != BuildBelong::Enemy &&
      buildBelong != BuildBelong::YellowEnemy)
    return;
  // Only revives still on their way need stopping at the end.
  std::erase_if(enumerators, [](const engine::Routine& r) { return r.IsDone() || r.IsStopped(); });
  enumerators.push_back(StartRoutine(Revive(buildBelong, heroPropertyData)));
}

void HeroAIManager::OnCompletedGame(bool) {
  // Glow coroutines are not kept in this list, so a glow already flying still finishes.
  for (const auto& r : enumerators) StopRoutine(r);
}

bool HeroAIManager::GetPlayerHeroIsDeaded(int heroID) const {
  return std::find(playerWaitReviveHeros.begin(), playerWaitReviveHeros.end(), heroID) !=
         playerWaitReviveHeros.end();
}

bool HeroAIManager::GetEnemyHeroIsDeaded(int heroID) const {
  return std::find(enemyWaitReviveHeros.begin(), enemyWaitReviveHeros.end(), heroID) != enemyWaitReviveHeros.end();
}

// The hero is taken by value because the coroutine outlives the call that reported the death, and
// a reference could dangle across the waits.
engine::Routine HeroAIManager::Revive(BuildBelong side, HeroRecord hero) {
  auto& waiting = side == BuildBelong::Player ? playerWaitReviveHeros : enemyWaitReviveHeros;
  waiting.push_back(hero.HeroId);
  GetEngine().Events().Raise<int, float, BuildBelong>(EventName::OnHeroRevive, hero.HeroId, hero.para4, side);
  co_await engine::WaitGameSeconds(hero.para4);
  // Leaving here keeps the id in the waiting list, so a hero of an eliminated side goes on
  // counting as dead.
  if (Eliminated(side)) co_return;
  // With a revive time of 10 s and no building free until 10.4 s, the try at 10 fails and the one
  // at 11 succeeds. Elimination is checked again before each further wait.
  while (!TryRevive(side, hero)) {
    if (Eliminated(side)) co_return;
    co_await engine::WaitGameSeconds(kRetrySeconds);
  }
}

bool HeroAIManager::TryRevive(BuildBelong side, const HeroRecord& hero) {
  auto* registry = battle::ExpeditionBuildMgr::Instance;
  if (registry == nullptr) return false;
  battle::BuildBaseMgr* build = registry->OnGetRandomBuildByType(side);
  if (build == nullptr) return false;
  const bool player = side == BuildBelong::Player;
  // Taken off the list only once a building is found, and before the events go out, so listeners
  // that ask no longer see the hero as dead.
  EraseFirst(player ? playerWaitReviveHeros : enemyWaitReviveHeros, hero.HeroId);
  build->SetHeroToBuild(hero, true, nullptr);
  if (player) {
    build->SetHeroUpBuildAnimator(hero.HeroId);
    StartGlow(hero.HeroId, build->Position());
  }
  GetEngine().Events().Raise<int, BuildBelong>(EventName::OnHeroBattle, hero.HeroId, side);
  return true;
}

void HeroAIManager::StartGlow(int heroId, engine::Vec3 to) {
  // Without a screen there is no card to fly from.
  auto* panel = ExpeditionHeroPanel::instance;
  if (engine::FrontEnd::CurrentOrNull() == nullptr || panel == nullptr) return;
  glows.push_back({heroId, panel->GetCardWorldPos(heroId), to, GetEngine().Time().Time()});
  StartRoutine(EndGlow(heroId));
}

engine::Routine HeroAIManager::EndGlow(int heroId) {
  co_await engine::WaitGameSeconds(kGlowSeconds);
  // Glows are appended in order and all last equally long, so the first match for a hero is the
  // oldest one, the one due to end.
  auto it = std::find_if(glows.begin(), glows.end(), [heroId](const Glow& g) { return g.heroId == heroId; });
  if (it != glows.end()) glows.erase(it);
}

}  // namespace siege::battle_heroes
