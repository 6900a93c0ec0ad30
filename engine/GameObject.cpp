/*
 * Builds the scene tree in which each object owns its children and components, while parent_ is
 * only a pointer back. Moving an object changes its place in an owning list, then brings the
 * active flags up to date from that object downwards. The engine is told to refresh a subtree only
 * when the flag of the subtree's top object changed. Component lookups are cached as raw pointers,
 * so code that alters components_ also clears that cache.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::engine {

GameObject::~GameObject() {
  MarkDead();
  // Children and components go before the fields they may still read.
  children_.clear();
  // Cached answers point into components_, so they are dropped before the components go, and again
  // afterwards in case a destructor looked one up meanwhile.
  ForgetLookups();
  components_.clear();
  ForgetLookups();
  engine_->KeepName(name_);
}

GameObject* GameObject::Create(const char* name, GameObject* parent) {
  Engine& engine = parent ? parent->GetEngine() : Engine::Current();
  return engine.CreateObject(name, parent);
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Engine& engine = parent ? parent->GetEngine() : Engine::Current();
  return engine.CreateObject(std::move(name), parent);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

// Works top down, because each child reads its parent's finished flag. If this object's flag stays
// the same, so do those below, hence one result covers the subtree: switching on a child of an
// inactive root returns false.
bool GameObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  const bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  for (auto& child : children_) child->RefreshActiveInHierarchy();
  return changed;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (RefreshActiveInHierarchy()) engine_->RefreshSubtree(this);
}

ObjectList& GameObject::Siblings() const { return engine_->ListOf(parent_); }

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) {
    SetAsLastSibling();
    return;
  }
  // Walks up from the new parent; meeting this object means the move would close a loop of
  // ownership.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("SetParent refused: " + parent->Path() + " is inside " + Path());
      return;
    }
  }
  if (parent && parent->engine_ != engine_) {
    Log::Error("SetParent refused: " + Path() + " belongs to another engine");
    return;
  }
  // Must be read before parent_ changes, since Siblings() picks the list by parent_.
  auto& from = Siblings();
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  // Ownership is taken out first; erasing a filled slot would delete this object.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  parent_ = parent;
  engine_->ListOf(parent).push_back(std::move(self));
  if (parent && parent->destroying_) engine_->MarkDestroying(this);
  if (RefreshActiveInHierarchy()) engine_->RefreshSubtree(this);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

int GameObject::GetSiblingIndex() const {
  auto& list = Siblings();
  // Building numbers are sibling indices read every frame: the last index is
  // checked first, and the list is searched only after it changed.
  const auto cached = static_cast<std::size_t>(siblingIndex_);
  if (siblingIndex_ >= 0 && cached < list.size() && list[cached].get() == this) return siblingIndex_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) {
      siblingIndex_ = static_cast<int>(i);
      return siblingIndex_;
    }
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = Siblings();
  int from = GetSiblingIndex();
  // The target is the final index, after removal: in A B C D, moving A to 2 erases it, then
  // inserts it at 2, giving B C A D.
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from < 0 || from == to) return;
  auto self = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size()) - 1); }

// Takes the first matching child at each step and never backtracks to a later one of the same
// name. Empty parts are skipped, so "/A//B" equals "A/B", and a path with no names gives nullptr.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (auto& child : at->children_)
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    at = next;
  }
  return at == this ? nullptr : const_cast<GameObject*>(at);
}

bool GameObject::IsDontDestroyOnLoad() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->dontDestroyOnLoad_;
}

void GameObject::ReserveRoom(BlockStore::Reservation& room, std::size_t count) {
  room.Add(sizeof(GameObject), count);
  room.Add(TokenBytes(), count);
  // Matches the first reserve in Attach.
  room.Add(kComponentRoom * sizeof(std::unique_ptr<Component>), count);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  if (components_.capacity() == 0) components_.reserve(kComponentRoom);
  c->object_ = this;
  c->engine_ = engine_;
  c->SetScheduler(&engine_->Routines());
  c->destroying_ = destroying_;
  components_.push_back(std::move(component));
  // A cached "not found" would otherwise hide the new component.
  ForgetLookups();
  engine_->Register(c);
  engine_->Refresh(c);
  return c;
}

}  // namespace siege::engine
