#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/RoutineOwner.h"

namespace siege::engine {

class Engine;
class GameObject;
class UpdateRun;

// A class with a static UpdateTogether(UpdateRun&) gets its Updates that way:
// each unbroken run of its components in update order goes to one call, which
// updates them in that order exactly as their Update would (many units can
// then share what they read of the world). The run skips the components that
// would get no Update at their turn.
using UpdateRunFn = void (*)(UpdateRun& run);

class Component;

// Takes a component at its destruction instead of freeing it, to attach it
// again later (GameObject::Reattach): a pool of marching units keeps their
// memory and buffers that way.
class ComponentShelf {
 public:
  virtual void Shelve(std::unique_ptr<Component> component) noexcept = 0;

 protected:
  ~ComponentShelf() = default;
};

// Base of every behaviour on a scene object. Life cycle, per component:
//   Awake        when added to an active object (or at its first activation);
//                a template or scene build awakes its tree once it is complete
//   OnEnable     right after Awake, and on every later enabling
//   Start        in the frame after it was added, before its first Update
//   Update, LateUpdate   every frame while enabled and active in hierarchy
//   OnDisable    when its object leaves the active hierarchy or it is disabled;
//                its routines are stopped (suspended) first
//   OnDestroy    at the end of the frame Destroy was asked; its routines end
// A callback that throws is logged with the object's name; the frame goes on.
class Component : public Tracked, public RoutineOwner {
 public:
  Component() = default;
  ~Component() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  GameObject* GetGameObject() const { return object_; }
  Engine& GetEngine() const { return *engine_; }
  // The object's name.
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in hierarchy, and OnEnable has run.
  bool IsActiveAndEnabled() const { return enabledInWorld_; }
  bool IsStarted() const { return started_; }
  bool IsDestroying() const { return destroying_; }
  // Gets its Update at its turn this frame.
  bool DueForUpdate() const { return started_ && enabledInWorld_ && !destroying_; }

  // A component whose Update has nothing to do until something it watches
  // changes leaves the frame's Update list (SleepUpdates); whoever changes that
  // calls WakeUpdates, and its Updates come back at their old place in the
  // order (this frame too when its turn is still to come). Becoming enabled
  // wakes it as well. Waking costs a pass over the list: for long idle spells.
  void SleepUpdates();
  void WakeUpdates();
  bool UpdatesAsleep() const { return asleep_; }

  // Shortcuts to the object's lookups (defined in GameObject.h).
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  std::string RoutineOwnerName() const override;
  bool CanRunRoutines() const override;

  // At its destruction the component goes to shelf (while owner lives) instead of being freed.
  void KeepOnDestroy(ComponentShelf* shelf, Component* owner) {
    shelf_ = shelf;
    shelfOwner_ = owner;
  }

 private:
  friend class GameObject;
  friend class Engine;

  // A shelved component made ready to be attached as a new one.
  void Revive();

  GameObject* object_ = nullptr;
  Engine* engine_ = nullptr;
  std::size_t registryIndex_ = 0;
  std::size_t updateIndex_ = 0;      // in the engine's list of Update callers
  std::size_t lateUpdateIndex_ = 0;  // in its list of LateUpdate callers
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledInWorld_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool asleep_ = false;  // off the Update list (SleepUpdates)
  // Set when registered: the class has its own Update / LateUpdate to call.
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
  UpdateRunFn updateRun_ = nullptr;
  ComponentShelf* shelf_ = nullptr;
  Handle<Component> shelfOwner_;
};

// The components of one run, handed out in update order.
class UpdateRun {
 public:
  // The next one due for its Update, nullptr at the end of the run. Inline:
  // a run of soldiers asks it once per soldier per frame.
  Component* Next() {
    current_ = nullptr;
    while (next_ < end_) {
      Component* c = list_[next_++];
      if (c && c->DueForUpdate()) return current_ = c;
    }
    return nullptr;
  }

 private:
  friend class Engine;
  // The engine's list of Update callers may grow during the run (and a woken
  // component cut it short): indices, not pointers.
  UpdateRun(const std::vector<Component*>& list, std::size_t begin, std::size_t end)
      : list_(list), next_(begin), end_(end) {}
  const std::vector<Component*>& list_;
  std::size_t next_;
  std::size_t end_;
  Component* current_ = nullptr;
};

}  // namespace siege::engine

#include "engine/GameObject.h"
