#include "battle/buildings/BuildHeroMgr.h"

#include <algorithm>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/HeroDefenseRange.h"
#include "battle/buildings/WorldTransform.h"
#include "engine/Engine.h"

namespace siege::battle {

float BuildHeroMgr::GetAllHeroPower() const {
  float total = 0;
  for (const auto& h : heros) total += h.currentHp;
  return total;
}

bool BuildHeroMgr::OnRemoveHero(int heroID) {
  auto it = std::find_if(heros.begin(), heros.end(), [&](const auto& h) { return h.HeroId == heroID; });
  if (it == heros.end()) return false;
  heros.erase(it);
  return true;
}

bool BuildHeroMgr::OnRemoveHero() {
  if (heros.empty()) return false;
  heros.erase(heros.begin());
  return true;
}

void BuildHeroMgr::AddHeroDefenseCollider(BuildBaseMgr* buildBaseMgr) {
  engine::GameObject* child = GetEngine().CreateObject("HeroDefenseRange", GetGameObject());
  // The range sits on the building (local position 0, scale 1).
  child->AddComponent<WorldTransform>()->position = buildBaseMgr ? buildBaseMgr->Position() : engine::Vec3{};
  m_HeroDefenseRange = child->AddComponent<HeroDefenseRange>();
  m_HeroDefenseRange->buildBaseManager = buildBaseMgr;
  rangeObject_ = child;
}

void BuildHeroMgr::OnDestroy() {
  // The next garrison gets a range of its own.
  if (auto* child = rangeObject_.Get()) engine::Destroy(child);
  m_HeroDefenseRange = nullptr;
}

}  // namespace siege::battle
