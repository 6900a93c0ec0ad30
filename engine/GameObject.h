#pragma once

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/BlockStore.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::engine {

class Engine;

// A named scene object: active flag, parent, ordered children (the sibling
// index means something to the game) and components. Objects are made through
// Create / Engine::CreateObject and freed only by Destroy (end of frame) or a
// scene load; keep a Handle across frames, not the pointer.
class GameObject;
// From the block store: an object's first child, or a pool's hundredth, takes no heap call in a battle.
using ObjectList = std::vector<std::unique_ptr<GameObject>, StoreAllocator<std::unique_ptr<GameObject>>>;

class GameObject : public Tracked {
 public:
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // A new active object under parent, or a root of the active scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  static GameObject* Create(const char* name, GameObject* parent = nullptr);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // A kind label the game sets ("Respawn", "GameController"); queries that
  // hit an object report it. "Untagged" until set.
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // "Root/Child/This", for logs.
  std::string Path() const;

  bool ActiveSelf() const { return activeSelf_; }
  // Kept up to date by SetActive and SetParent: read for every component every frame.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  GameObject* Parent() const { return parent_; }
  // Moves this object to the end of parent's children (nullptr: a root). A
  // parent inside this object's own subtree is refused with an error.
  void SetParent(GameObject* parent);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // nullptr when out of range.
  GameObject* GetChild(int index) const;
  int GetSiblingIndex() const;
  // Clamped to the sibling range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // A descendant by child name or "/"-separated path ("BG/GetNowBtn"),
  // inactive ones included; first match among siblings; nullptr if none.
  GameObject* Find(std::string_view path) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return Adopt(std::make_unique<T>(std::forward<Args>(args)...));
  }
  // Attaches a component made apart from any object, as AddComponent would.
  template <class T>
  T* Adopt(std::unique_ptr<T> component) {
    // Most components (transforms, colliders, data holders) have no Update or
    // LateUpdate of their own; the engine skips calling the empty base for them.
    Component& base = *component;
    base.hasUpdate_ = OwnUpdate<T>();
    base.hasLateUpdate_ = OwnLateUpdate<T>();
    if constexpr (requires(UpdateRun& run) { T::UpdateTogether(run); }) base.updateRun_ = &T::UpdateTogether;
    return static_cast<T*>(Attach(std::move(component)));
  }
  // Attaches a component an engine shelved at its destruction (see
  // Component::KeepOnDestroy) as a new one: it wakes, enables and starts
  // again, and handles to its last use stay empty. Its state is the caller's.
  template <class T>
  T* Reattach(std::unique_ptr<T> component) {
    Component& base = *component;
    if (base.object_) throw std::logic_error("Reattach: the component is still attached");
    base.Revive();
    return static_cast<T*>(Attach(std::move(component)));
  }
  template <class T>
  T* GetComponent() const {
    // Views ask their object for the same few types every frame, and a
    // failing dynamic_cast walks the whole class tree: the last answers per
    // type are kept until a component is added or removed.
    for (const Lookup& l : lookups_)
      if (l.type == &typeid(T)) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) {
        found = t;
        break;
      }
    lookups_[nextLookup_] = {&typeid(T), const_cast<std::remove_cv_t<T>*>(found)};
    nextLookup_ = (nextLookup_ + 1) % lookups_.size();
    return found;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  static constexpr std::size_t kComponentRoom = 4;
  // Room in the thread's block store for count objects with their token and component list.
  static void ReserveRoom(BlockStore::Reservation& room, std::size_t count);
  // Room for this many children in all, so a pool filling up mid-battle grows no list.
  void ReserveChildren(std::size_t count) { children_.reserve(count); }

  bool IsDestroying() const { return destroying_; }
  bool IsDontDestroyOnLoad() const;
  Engine& GetEngine() const { return *engine_; }

 private:
  // &T::Update has the type of the class that last declared it, so it names
  // Component when no class on the way overrides it. A declaration this code
  // cannot see (not public, or overloaded) counts as an override.
  template <class T>
  static constexpr bool OwnUpdate() {
    if constexpr (requires { &T::Update; })
      return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    return true;
  }
  template <class T>
  static constexpr bool OwnLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
      return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    return true;
  }

  friend class Engine;
  GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

  Component* Attach(std::unique_ptr<Component> component);
  ObjectList& Siblings() const;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren(out, includeInactive);
  }

  struct Lookup {
    const std::type_info* type = nullptr;
    void* found = nullptr;  // the T* GetComponent<T> gives
  };
  // Recomputes activeInHierarchy_ here and below; true when this object's changed.
  bool RefreshActiveInHierarchy();
  // Called whenever components_ changes.
  void ForgetLookups() const {
    lookups_ = {};
    nextLookup_ = 0;
  }

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // this and every ancestor active
  bool destroying_ = false;
  bool dontDestroyOnLoad_ = false;
  GameObject* parent_ = nullptr;
  // Last known place among the siblings; checked before use, never trusted.
  mutable int siblingIndex_ = -1;
  mutable std::array<Lookup, 4> lookups_{};
  mutable std::size_t nextLookup_ = 0;
  // In the store with room for a few from the first: a battle reserves room
  // for its units' lists (ReserveRoom).
  std::vector<std::unique_ptr<Component>, StoreAllocator<std::unique_ptr<Component>>> components_;
  ObjectList children_;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return object_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace siege::engine
