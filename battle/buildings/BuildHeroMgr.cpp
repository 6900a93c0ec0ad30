/*
 * Keeps the heroes garrisoned in a building, together with the child object that carries their
 * defense range, and implements the shelf that lets a building reuse both components. Prepare
 * builds them ahead of time, and the Attach calls hand them out or create one when the slot is
 * empty. Each attached component is registered with the shelf, and Shelve takes it back on
 * destruction for the next garrison. A reused component is reset before it is attached again, so
 * no hero or range pointer carries over.
 */
#include "battle/buildings/BuildHeroMgr.h"

#include <algorithm>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/HeroDefenseRange.h"
#include "battle/buildings/WorldTransform.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "progression/HeroConfig.h"

namespace siege::battle {

float BuildHeroMgr::GetAllHeroPower() const {
  float total = 0;
  for (const auto& h : heros) total += h.currentHp;
  return total;
}

// Removes the first hero with this id and keeps the order of the others; false means the id was
// not in the list.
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

// With a building given, the range comes from that building's shelf; without one it is a plain new
// component at the origin that no shelf takes back.
void BuildHeroMgr::AddHeroDefenseCollider(BuildBaseMgr* buildBaseMgr) {
  engine::GameObject* child = GetEngine().CreateObject("HeroDefenseRange", GetGameObject());
  // The range sits on the building (local position 0, scale 1).
  child->AddComponent<WorldTransform>()->position = buildBaseMgr ? buildBaseMgr->Position() : engine::Vec3{};
  m_HeroDefenseRange = buildBaseMgr ? buildBaseMgr->garrisonShelf.AttachRange(*child, *buildBaseMgr)
                                    : child->AddComponent<HeroDefenseRange>();
  m_HeroDefenseRange->buildBaseManager = buildBaseMgr;
  rangeObject_ = child;
}

void BuildHeroMgr::OnDestroy() {
  // The next garrison gets a range object of its own. The range goes first,
  // on its own: only a component destroyed by itself goes back to its shelf.
  if (m_HeroDefenseRange && !m_HeroDefenseRange->IsDestroying()) engine::Destroy(m_HeroDefenseRange);
  // The handle may yield null when the child is already gone, so it is asked again here instead of
  // keeping a raw pointer.
  if (auto* child = rangeObject_.Get()) engine::Destroy(child);
  m_HeroDefenseRange = nullptr;
}

void BuildHeroMgr::ResetForReuse() {
  // Clearing a vector keeps its capacity, so the room taken by Reserve survives from one garrison
  // to the next.
  heros.clear();
  m_HeroDefenseRange = nullptr;
  rangeObject_ = {};
}

void BuildHeroMgr::Reserve() { heros.reserve(progression::HeroConfig::MaxHeroCountInCombat); }

// Constructor and destructor are defined here because the slots' unique_ptrs need the complete
// component types to delete them.
GarrisonShelf::GarrisonShelf() = default;
GarrisonShelf::~GarrisonShelf() = default;

// A slot that still holds a component is left alone, so calling Prepare again is harmless. The
// fresh mark records that the component has never been on an object.
template <class T>
void GarrisonShelf::Fill(Slot<T>& slot) {
  if (slot.kept) return;
  slot.kept = std::make_unique<T>();
  slot.kept->Reserve();
  slot.fresh = true;
}

void GarrisonShelf::Prepare() {
  Fill(heroMgr_);
  Fill(range_);
}

// A prepared component is adopted on its first use; one that came back is reset and reattached.
// Clearing fresh on every path is what sends the second use down the reset branch. KeepOnDestroy
// is called even for a component made on the spot, so that one can fill the empty slot later.
template <class T>
T* GarrisonShelf::Attach(Slot<T>& slot, engine::GameObject& object, engine::Component& owner) {
  T* c = nullptr;
  if (!slot.kept) {
    c = object.AddComponent<T>();
  } else if (slot.fresh) {
    c = object.Adopt(std::move(slot.kept));
  } else {
    slot.kept->ResetForReuse();
    c = object.Reattach(std::move(slot.kept));
  }
  slot.fresh = false;
  c->KeepOnDestroy(this, &owner);
  return c;
}

BuildHeroMgr* GarrisonShelf::AttachHeroMgr(engine::GameObject& object, engine::Component& owner) {
  return Attach(heroMgr_, object, owner);
}

HeroDefenseRange* GarrisonShelf::AttachRange(engine::GameObject& object, engine::Component& owner) {
  return Attach(range_, object, owner);
}

// Ownership is released just before the slot takes the pointer, so two owners never hold it at
// once. Whatever is not kept is freed when the parameter goes out of scope.
void GarrisonShelf::Shelve(std::unique_ptr<engine::Component> component) noexcept {
  // One of each is all a building uses at a time; a second is freed.
  if (auto* h = dynamic_cast<BuildHeroMgr*>(component.get()); h && !heroMgr_.kept) {
    component.release();
    heroMgr_.kept.reset(h);
  } else if (auto* r = dynamic_cast<HeroDefenseRange*>(component.get()); r && !range_.kept) {
    component.release();
    range_.kept.reset(r);
  }
}

}  // namespace siege::battle
