#pragma once

#include <memory>

#include "engine/Component.h"

namespace siege::battle {

class BuildHeroMgr;
class HeroDefenseRange;

// A building's garrison components (its hero list and its defence range),
// kept when a garrison ends so the next one reuses them with their buffers.
// Filled with room at the building's start: heroes coming, going and coming
// back through a battle then take no memory for them.
class GarrisonShelf final : public engine::ComponentShelf {
 public:
  GarrisonShelf();
  ~GarrisonShelf();
  GarrisonShelf(const GarrisonShelf&) = delete;
  GarrisonShelf& operator=(const GarrisonShelf&) = delete;

  // New components, with room, in the places that are empty.
  void Prepare();
  // The kept component made ready as a new one, or a new one; either comes
  // back here when destroyed while owner lives.
  BuildHeroMgr* AttachHeroMgr(engine::GameObject& object, engine::Component& owner);
  HeroDefenseRange* AttachRange(engine::GameObject& object, engine::Component& owner);

  bool HoldsHeroMgr() const { return heroMgr_.kept != nullptr; }
  bool HoldsRange() const { return range_.kept != nullptr; }

  void Shelve(std::unique_ptr<engine::Component> component) noexcept override;

 private:
  // A component made by Prepare is attached as AddComponent would (which
  // notes what it has to be called for); one back from a use, as a new one.
  template <class T>
  struct Slot {
    std::unique_ptr<T> kept;
    bool fresh = false;
  };
  template <class T>
  T* Attach(Slot<T>& slot, engine::GameObject& object, engine::Component& owner);
  template <class T>
  static void Fill(Slot<T>& slot);

  Slot<BuildHeroMgr> heroMgr_;
  Slot<HeroDefenseRange> range_;
};

}  // namespace siege::battle
