/*
 * Holds each side's soldiers as handles and keeps its running attack and blood totals. Registering
 * files a handle under the side and adds its strength; a loss is subtracted by a separate call, so
 * dropping a dead soldier from a list never changes the totals. Living and Heroes purge before
 * they return, and the target search runs on those purged lists. Every loss, and the end of
 * sending, is followed by the game-over check on the combat models.
 */
#include "legacy/soldiers/SoldierList.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "legacy/combat/CombatModels.h"

namespace siege::legacy {

engine::Handle<SoldierList> SoldierList::instance_;

namespace {

bool Gone(const engine::Handle<Soldier>& h) { return !h || h->IsDead(); }

}  // namespace

void SoldierList::Awake() { instance_ = this; }

void SoldierList::OnDestroy() {
  // A newer registry may already have taken the slot in Awake; only the current one may clear it.
  if (instance_.Get() == this) instance_.Reset();
}

// The side must already be checked, since it indexes the array directly. The purge can move
// entries, so a loop over this list must not lead to another call for the same side.
SoldierList::List& SoldierList::Living(CountryType side) {
  List& list = lists_[Index(side)];
  std::erase_if(list, Gone);
  return list;
}

const std::map<int, engine::Handle<Soldier>>& SoldierList::Heroes(CountryType side) {
  auto& map = heroes_[Index(side)];
  std::erase_if(map, [](const auto& entry) { return Gone(entry.second); });
  return map;
}

void SoldierList::SoldierRegister(Soldier* soldier, const MilitaryStrength& strength) {
  const CountryType side = soldier->m_CountryType;
  if (!IsSide(side)) return;
  // A second hero with the same id replaces the first in the map, while the list below keeps both.
  if (soldier->m_SoldierType == SoldierType::Hero) heroes_[Index(side)][soldier->HeroId] = soldier;
  lists_[Index(side)].emplace_back(soldier);
  UpdateMilitaryStrength(side, strength);
}

void SoldierList::UpdateMilitaryStrength(CountryType side, const MilitaryStrength& strength) {
  if (!IsSide(side)) return;
  // The maximum grows here but no loss lowers it: two soldiers of 100 blood with one lost leave
  // 200 maximum and 100 current.
  bloodMax_[Index(side)] += strength.BloodDefault;
  attack_[Index(side)] += strength.AttackDefault;
  blood_[Index(side)] += strength.BloodDefault;
}

void SoldierList::MinusMilitaryStrength(CountryType side, const MilitaryStrength& strength) {
  if (IsSide(side)) {
    attack_[Index(side)] -= strength.AttackDefault;
    blood_[Index(side)] -= strength.BloodDefault;
  }
  if (CombatModels* models = CombatModels::Instance()) models->CheckGameOver(CheckGameState);
}

void SoldierList::StopSend() {
  // Raised before the check so that later losses are also checked with sending over.
  CheckGameState = true;
  CombatModels* models = CombatModels::Instance();
  if (models) models->CheckGameOver(true);
  if (blood_[0] <= Unit::zero) CombatModels::MitigationRating = 2.0f;
}

Soldier* SoldierList::FindTargetInList(const Soldier& focus, float distance, List& list, List* heroes) {
  Soldier* best = nullptr;
  // Starting at the limit with a strict comparison leaves out a soldier exactly at that distance,
  // and a tie keeps the earlier one in the list.
  float bestDistance = distance;
  for (const auto& h : list) {
    Soldier* s = h.Get();
    if (!s || s->IsDead()) continue;
    // Heroes are set aside before the grounded test; the later pass over them, with no list to
    // fill, applies it.
    if (heroes && s->m_SoldierType == SoldierType::Hero) {
      heroes->emplace_back(s);
      continue;
    }
    if (!s->Grounded()) continue;
    const float d = engine::Distance(s->Position(), focus.Position());
    if (d < bestDistance) {
      bestDistance = d;
      best = s;
    }
  }
  return best;
}

Soldier* SoldierList::MatchingTarget(const Soldier& focus) {
  CountryType a, b;
  switch (focus.m_CountryType) {
    case CountryType::Human:
      a = CountryType::Deity, b = CountryType::Demon;
      break;
    case CountryType::Deity:
      a = CountryType::Demon, b = CountryType::Human;
      break;
    case CountryType::Demon:
      a = CountryType::Human, b = CountryType::Deity;
      break;
    default:
      return nullptr;
  }
  // Preference goes before distance: for a Human soldier, a Deity soldier 900 away beats a Demon
  // soldier 5 away. Heroes are considered only when neither enemy side offers an ordinary grounded
  // soldier in range.
  List heroes;
  if (Soldier* s = FindTargetInList(focus, SearchRadius, Living(a), &heroes)) return s;
  if (Soldier* s = FindTargetInList(focus, SearchRadius, Living(b), &heroes)) return s;
  return FindTargetInList(focus, SearchRadius, heroes, nullptr);
}

void SoldierList::RemoveMatching(Soldier* soldier) {
  if (!soldier || !IsSide(soldier->m_CountryType)) return;
  std::erase_if(lists_[Index(soldier->m_CountryType)], [soldier](const auto& h) { return h.Get() == soldier; });
}

bool SoldierList::IsSoldierLive(CountryType side) { return IsSide(side) && !Living(side).empty(); }

const SoldierList::List* SoldierList::GetSoldierMatchingList(int index) {
  if (index < 0 || index > 2) return nullptr;
  return &Living(static_cast<CountryType>(index));
}

Unit SoldierList::GetMaxBlood() const { return std::max({bloodMax_[0], bloodMax_[1], bloodMax_[2]}); }

void SoldierList::DeleteAll() {
  for (int side = 0; side < 3; ++side) {
    for (auto& [id, h] : heroes_[side])
      if (h) GetEngine().Destroy(h->GetGameObject());
    for (auto& h : lists_[side])
      if (h) GetEngine().Destroy(h->GetGameObject());
    lists_[side].clear();
    heroes_[side].clear();
    attack_[side] = blood_[side] = bloodMax_[side] = Unit::zero;
  }
}

}  // namespace siege::legacy
