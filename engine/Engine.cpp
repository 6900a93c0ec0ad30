/*
 * Runs a tree of objects and their components frame by frame. Frame goes through fixed phases:
 * Starts, Updates, due routines, LateUpdates, end-of-frame routines, queued destructions, then a
 * pending scene load. Components stand in flat lists in registration order; a removed or sleeping
 * one leaves a null hole, so a pass under way keeps its indices, and ProcessDestroys closes the
 * holes later. Refresh turns changes of state into Awake, OnEnable and OnDisable, and holds them
 * back while a BuildScope is open. Destroy only marks and queues.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/Log.h"

namespace siege::engine {
namespace {

// Each engine remembers the one before it in previous_ and puts it back at its end if it is still
// the current one itself.
Engine* g_current = nullptr;

void LogFailure(const char* what, const Component* c, const char* reason) {
  std::string line = std::string(what) + " of " + (c ? c->RoutineOwnerName() : std::string("a component")) + " failed";
  if (reason) line += std::string(": ") + reason;
  Log::Error(line);
}

bool DueForUpdate(const Component* c) {
  return c && c->DueForUpdate();
}

// A frame phase's pass over a list: step(i, current) moves i on and then calls
// the callback of current. One try covers the pass, not each call: a callback
// that throws is logged and the pass goes on after its component.
template <class StepFn>
void GuardedPass(std::size_t n, const char* what, StepFn step) {
  // i lives outside the try and has moved on before the callback runs: if entry 4 throws, the pass
  // resumes at 5 instead of calling 4 again. n is fixed at the start, so entries added during the
  // pass wait for a later one.
  std::size_t i = 0;
  while (i < n) {
    Component* current = nullptr;
    try {
      while (i < n) step(i, current);
    } catch (const std::exception& e) {
      LogFailure(what, current, e.what());
    } catch (...) {
      LogFailure(what, current, nullptr);
    }
  }
}

}  // namespace

Engine::Engine() : previous_(g_current), previousServices_(Services::Current()) {
  g_current = this;
  spareNames_.reserve(kSpareNames);
  Services& s = Services::Current();
  s.time = &time_;
  s.events = &events_;
  s.messenger = &messenger_;
}

Engine::~Engine() {
  // The objects go the normal way first, so their OnDisable and OnDestroy run while the engine and
  // its services are still in place.
  DestroyAll(false);
  ProcessDestroys();
  roots_.clear();
  // Put back only what this engine set, so services swapped in since survive.
  Services& s = Services::Current();
  if (s.time == &time_) s.time = previousServices_.time;
  if (s.events == &events_) s.events = previousServices_.events;
  if (s.messenger == &messenger_) s.messenger = previousServices_.messenger;
  if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine exists");
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

// The exception ends here, so callers such as Refresh and DestroyNow still finish their own steps
// after a callback has failed.
template <class Fn>
void Engine::Call(Component* c, Fn fn, const char* what) {
  try {
    (c->*fn)();
  } catch (const std::exception& e) {
    LogFailure(what, c, e.what());
  } catch (...) {
    LogFailure(what, c, nullptr);
  }
}

void Engine::UpdateTogether(UpdateRunFn fn, std::size_t begin, std::size_t end) {
  UpdateRun run(updaters_, begin, end);
  activeRun_ = &run;
  // One that throws is logged and the run goes on after it, as with single Updates.
  for (;;) {
    try {
      // run keeps its place across a throw: Next has already moved past the failing component, so
      // calling fn again with the same run carries on behind it.
      fn(run);
      activeRun_ = nullptr;
      return;
    } catch (const std::exception& e) {
      LogFailure("Update", run.current_, e.what());
    } catch (...) {
      LogFailure("Update", run.current_, nullptr);
    }
  }
}

void Engine::Frame(double realDelta) {
  // phase_ also guards against re-entry: a nested frame would reset updateNext_ and close holes
  // under the pass that is still walking the list.
  if (phase_ != FramePhase::Idle) {
    Log::Error("Engine::Frame called from inside a frame; ignored");
    return;
  }
  time_.BeginFrame(realDelta);

  phase_ = FramePhase::Start;
  // Spares the scan in frames where nothing became enabled. The flag is cleared before the pass,
  // so a component enabled by some Start sets it again for the next frame.
  if (startPending_) {
    startPending_ = false;
    GuardedPass(unstarted_.size(), "Start", [this](std::size_t& i, Component*& current) {
      Component* c = unstarted_[i++];
      // A disabled component stays in unstarted_; when Refresh enables it, startPending_ is set
      // again and it gets its turn.
      if (!c || c->started_ || !c->enabledInWorld_ || c->destroying_) return;
      // Set before the call, so a Start that throws is not tried again and the component's Updates
      // follow all the same.
      c->started_ = true;
      current = c;
      c->Start();
    });
    std::erase_if(unstarted_, [](const Component* c) { return !c || c->started_; });
  }

  phase_ = FramePhase::Update;
  UpdatePass();

  phase_ = FramePhase::Routines;
  routines_.ResumeDue();

  phase_ = FramePhase::LateUpdate;
  GuardedPass(lateUpdaters_.size(), "LateUpdate", [this](std::size_t& i, Component*& current) {
    Component* c = lateUpdaters_[i++];
    if (c && c->started_ && c->enabledInWorld_ && !c->destroying_) {
      current = c;
      c->LateUpdate();
    }
  });

  phase_ = FramePhase::EndOfFrame;
  routines_.ResumeEndOfFrame();

  phase_ = FramePhase::Destroy;
  // No pass is walking the lists any more, so their holes can be closed and the indices
  // renumbered.
  ProcessDestroys();

  phase_ = FramePhase::SceneLoad;
  ProcessSceneLoad();

  phase_ = FramePhase::Idle;
}

void Engine::UpdatePass() {
  // Members, not locals, because Wake has to shift them when it inserts into the list during the
  // pass. Components registered meanwhile lie beyond updateEnd_ and are not reached.
  updateNext_ = 0;
  updateEnd_ = updaters_.size();
  // One try covers the pass, not each call: an Update that throws is logged
  // and the pass goes on after its component.
  while (updateNext_ < updateEnd_) {
    Component* current = nullptr;
    try {
      while (updateNext_ < updateEnd_) {
        Component* c = updaters_[updateNext_];
        // With A1, A2, a hole, A3, B1 in the list, where the A's share one updateRun_, A1 opens a
        // run over indices 0 to 3 and the pass goes on at 4.
        if (c && c->updateRun_) {
          // Holes (removed components) do not break a run.
          std::size_t end = updateNext_ + 1;
          while (end < updateEnd_ && (!updaters_[end] || updaters_[end]->updateRun_ == c->updateRun_)) ++end;
          const std::size_t begin = updateNext_;
          // The pass already stands at the run's end while the run works. Wake relies on this when
          // it shifts both, or cuts the run short and sends the pass back.
          updateNext_ = end;
          current = nullptr;
          UpdateTogether(c->updateRun_, begin, end);
          continue;
        }
        ++updateNext_;
        if (DueForUpdate(c)) {
          current = c;
          c->Update();
        }
      }
    } catch (const std::exception& e) {
      LogFailure("Update", current, e.what());
    } catch (...) {
      LogFailure("Update", current, nullptr);
    }
  }
  updateNext_ = updateEnd_ = 0;
}

void Engine::Sleep(Component* c) {
  // The index alone proves nothing: it is 0 in a component that was never listed, and stale in one
  // already asleep. The slot has to hold this very component.
  if (c->updateIndex_ >= updaters_.size() || updaters_[c->updateIndex_] != c) return;
  // A hole like a removed one's: the pass in progress walks on unchanged.
  updaters_[c->updateIndex_] = nullptr;
  firstUpdateHole_ = std::min(firstUpdateHole_, c->updateIndex_);
}

// A binary search for the first entry registered after c. With registry indices 2, hole, 5, 9 and
// c at 7, mid is 2 and finds 5, so lo becomes 3; slot 3 holds 9, so hi becomes 3, and c belongs at
// 3, between 5 and 9.
std::size_t Engine::UpdatePlace(const Component* c) const {
  // updaters_ is in registration order, which registryIndex_ keeps; a hole
  // counts as the next component after it.
  std::size_t lo = 0;
  std::size_t hi = updaters_.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    std::size_t probe = mid;
    while (probe < hi && !updaters_[probe]) ++probe;
    // When probe runs up to hi there are only holes from mid on, and whatever stands at hi is
    // known not to come before c, so the search goes left.
    if (probe < hi && updaters_[probe]->registryIndex_ < c->registryIndex_)
      lo = probe + 1;
    else
      hi = mid;
  }
  return lo;
}

void Engine::Wake(Component* c) {
  // The place is worked out from registryIndex_, so only a component that is registered right now
  // can be put back.
  if (c->registryIndex_ >= components_.size() || components_[c->registryIndex_] != c) return;
  const std::size_t at = UpdatePlace(c);
  updaters_.insert(updaters_.begin() + static_cast<std::ptrdiff_t>(at), c);
  for (std::size_t i = at; i < updaters_.size(); ++i)
    if (updaters_[i]) updaters_[i]->updateIndex_ = i;
  // The insertion pushed everything from at on up by one, the first hole included: a hole at 6 is
  // at 7 after an insertion at 4.
  if (firstUpdateHole_ != kNoHole && firstUpdateHole_ >= at) ++firstUpdateHole_;
  if (phase_ != FramePhase::Update) return;
  // In the pass: its turn comes this frame if the pass has not gone by it
  // (one registered since the pass began waits for its Start all the same).
  ++updateEnd_;
  // Take a run that ends at 20 with next_ at 14. An insertion at 12 is behind it, so next_ becomes
  // 15 and both ends 21, and nobody is updated twice or missed. An insertion at 17 is still ahead:
  // the run ends at 17 and the pass resumes there with the woken component. From 20 on nothing
  // needs shifting, as the pass comes to it later.
  if (activeRun_ && at < activeRun_->end_) {
    if (at < activeRun_->next_) {
      ++activeRun_->next_;
      ++activeRun_->end_;
      ++updateNext_;
    } else {
      // Inside what the run has left: it stops there and the pass goes on from it.
      activeRun_->end_ = at;
      updateNext_ = at;
    }
  } else if (at < updateNext_) {
    ++updateNext_;
  }
}

void Engine::RunFrames(int count, double step) {
  for (int i = 0; i < count; ++i) Frame(step);
}

void Engine::RunSeconds(double seconds, double step) {
  if (step <= 0) return;
  // A part step gets a whole frame: 1 second in steps of 0.3 runs 4 frames. The small subtraction
  // keeps a quotient a hair above 3 from becoming 4.
  RunFrames(static_cast<int>(std::ceil(seconds / step - 1e-9)), step);
}

bool Engine::RunUntil(const std::function<bool()>& pred, int maxFrames, double step) {
  for (int i = 0; i < maxFrames; ++i) {
    // The condition is tested after each frame, so one frame runs even when it already holds.
    Frame(step);
    if (pred()) return true;
  }
  return false;
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  if (parent && &parent->GetEngine() != this) throw std::invalid_argument("parent belongs to another engine");
  std::unique_ptr<GameObject> obj(new GameObject(*this, std::move(name)));
  GameObject* raw = obj.get();
  raw->parent_ = parent;
  raw->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
  ListOf(parent).push_back(std::move(obj));
  // A child made under a doomed parent is doomed at once. It needs no place in the queue, as it
  // goes with the parent.
  if (parent && parent->destroying_) raw->destroying_ = true;
  return raw;
}

GameObject* Engine::CreateObject(const char* name, GameObject* parent) {
  return CreateObject(NameFor(name), parent);
}

namespace {

// Names up to this long are held in the string itself.
const std::size_t kInlineName = std::string().capacity();

}  // namespace

// Reuses a kept buffer for a name too long for the string's own room, which saves an allocation.
// The match is swapped to the back before it is taken, so that no other entry has to move.
std::string Engine::NameFor(std::string_view name) {
  if (name.size() > kInlineName)
    for (std::size_t i = spareNames_.size(); i-- > 0;)
      if (spareNames_[i].capacity() >= name.size()) {
        std::swap(spareNames_[i], spareNames_.back());
        std::string kept = std::move(spareNames_.back());
        spareNames_.pop_back();
        kept.assign(name);
        return kept;
      }
  return std::string(name);
}

void Engine::KeepName(std::string& name) noexcept {
  // The constructor reserved kSpareNames places and the size is tested here, so push_back does not
  // have to grow the vector and cannot throw out of this noexcept function.
  if (name.capacity() > kInlineName && spareNames_.size() < kSpareNames)
    spareNames_.push_back(std::move(name));
}

GameObject* Engine::GetRoot(int index) const {
  if (index < 0 || index >= RootCount()) return nullptr;
  return roots_[static_cast<std::size_t>(index)].get();
}

void Engine::Reserve(std::size_t components, std::size_t routines) {
  for (std::vector<Component*>* list : {&components_, &updaters_, &lateUpdaters_, &unstarted_})
    list->reserve(list->size() + components);
  // Both lists of each pair get room, because ProcessDestroys swaps them and either one may be
  // filled next.
  for (auto* list : {&destroyComponents_, &destroyingComponents_}) list->reserve(components);
  for (auto* list : {&destroyObjects_, &destroyingObjects_}) list->reserve(components);
  routines_.Reserve(routines_.RunningCount() + routines);
  // Names of effects and ranges made mid-battle run a little past the inline room.
  while (spareNames_.size() < kSpareNames) spareNames_.emplace_back().reserve(31);
}

// Appending keeps the lists in registration order, which UpdatePlace needs for its search. It is
// allowed during a pass, since passes go by index up to an end fixed beforehand.
void Engine::Register(Component* c) {
  c->registryIndex_ = components_.size();
  components_.push_back(c);
  if (c->hasUpdate_) {
    c->updateIndex_ = updaters_.size();
    updaters_.push_back(c);
  }
  if (c->hasLateUpdate_) {
    c->lateUpdateIndex_ = lateUpdaters_.size();
    lateUpdaters_.push_back(c);
  }
  if (!c->started_) unstarted_.push_back(c);
}

void Engine::Unregister(Component* c) {
  // A second call for the same component does nothing, because its slot no longer holds it.
  if (c->registryIndex_ >= components_.size() || components_[c->registryIndex_] != c) return;
  components_[c->registryIndex_] = nullptr;
  ++holes_;
  firstHole_ = std::min(firstHole_, c->registryIndex_);
  // A sleeping component has no slot here, and its old index may belong to another by now, hence
  // the comparison.
  if (c->hasUpdate_ && c->updateIndex_ < updaters_.size() && updaters_[c->updateIndex_] == c) {
    updaters_[c->updateIndex_] = nullptr;
    firstUpdateHole_ = std::min(firstUpdateHole_, c->updateIndex_);
  }
  if (c->hasLateUpdate_ && c->lateUpdateIndex_ < lateUpdaters_.size() &&
      lateUpdaters_[c->lateUpdateIndex_] == c) {
    lateUpdaters_[c->lateUpdateIndex_] = nullptr;
    firstLateUpdateHole_ = std::min(firstLateUpdateHole_, c->lateUpdateIndex_);
  }
  if (!c->started_) std::replace(unstarted_.begin(), unstarted_.end(), c, static_cast<Component*>(nullptr));
}

// Compares what the component has been told (awoken_, enabledInWorld_) with what its state asks
// for and sends only the difference, so a repeated call does nothing. Awake needs just an active
// object: a disabled component gets it too, without OnEnable.
void Engine::Refresh(Component* c) {
  if (buildDepth_ > 0) {
    deferred_.emplace_back(c);
    return;
  }
  if (!c->object_ || c->destroying_) return;
  GameObject* o = c->object_;
  Handle<Component> alive(c);
  if (!c->awoken_) {
    if (!o->ActiveInHierarchy()) return;
    c->awoken_ = true;
    Call(c, &Component::Awake, "Awake");
    // Awake may have destroyed this component or switched things off, so it is checked again and
    // want is worked out only afterwards.
    if (!alive || c->destroying_) return;
  }
  bool want = c->enabled_ && o->ActiveInHierarchy();
  if (want && !c->enabledInWorld_) {
    // Changed before the callback, so that a Refresh from inside OnEnable finds nothing left to
    // do.
    c->enabledInWorld_ = true;
    if (!c->started_) startPending_ = true;
    c->WakeUpdates();
    Call(c, &Component::OnEnable, "OnEnable");
  } else if (!want && c->enabledInWorld_) {
    c->enabledInWorld_ = false;
    c->StopAllRoutines();
    Call(c, &Component::OnDisable, "OnDisable");
  }
}

// The lists are used as a stack: when a callback starts another subtree walk, that walk gets the
// next list and leaves the outer one alone. They are cleared, not freed, so their buffers serve
// again.
Engine::ScratchList::ScratchList(Engine& e)
    : engine_(e),
      list_((e.scratch_.size() <= e.scratchInUse_ ? e.scratch_.emplace_back() : e.scratch_[e.scratchInUse_])) {
  ++engine_.scratchInUse_;
}

Engine::ScratchList::~ScratchList() {
  list_.clear();
  --engine_.scratchInUse_;
}

void Engine::CollectComponents(GameObject* o, std::vector<Handle<Component>>& out) const {
  for (auto& c : o->components_) out.emplace_back(c.get());
  for (auto& child : o->children_) CollectComponents(child.get(), out);
}

// The handles are collected first, because the callbacks may add, move or free components and
// children; each one is looked up again just before its turn.
void Engine::RefreshSubtree(GameObject* o) {
  ScratchList scratch(*this);
  std::vector<Handle<Component>>& handles = *scratch;
  CollectComponents(o, handles);
  if (buildDepth_ > 0) {
    deferred_.insert(deferred_.end(), handles.begin(), handles.end());
    return;
  }
  for (auto& h : handles)
    if (Component* c = h.Get()) Refresh(c);
}

// Marks the whole tree at once, so its components get no further Start, Update or LateUpdate, not
// even later in this frame.
void Engine::MarkDestroying(GameObject* o) {
  o->destroying_ = true;
  for (auto& c : o->components_) c->destroying_ = true;
  for (auto& child : o->children_) MarkDestroying(child.get());
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  MarkDestroying(object);
  // Only the top object is queued, since DestroyNow takes the tree below along; destroying_ keeps
  // a second request out.
  destroyObjects_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  component->destroying_ = true;
  destroyComponents_.emplace_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  // The mark goes on the root, as DestroyAll looks at roots only.
  root->dontDestroyOnLoad_ = true;
}

void Engine::DestroyNow(GameObject* o) {
  ScratchList scratch(*this);
  std::vector<Handle<Component>>& handles = *scratch;
  CollectComponents(o, handles);
  // Two rounds: each collected component is disabled before the first OnDestroy runs, so none of
  // them is still active by then. A component that never had its Awake gets no OnDestroy either.
  for (auto& h : handles) {
    Component* c = h.Get();
    if (!c || !c->enabledInWorld_) continue;
    c->enabledInWorld_ = false;
    c->StopAllRoutines();
    Call(c, &Component::OnDisable, "OnDisable");
  }
  for (auto& h : handles) {
    Component* c = h.Get();
    if (!c) continue;
    c->EndAllRoutines();
    if (c->awoken_) Call(c, &Component::OnDestroy, "OnDestroy");
  }
  ObjectRef alive(o);
  if (!alive) return;
  auto& list = ListOf(o->parent_);
  auto it = std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
  if (it == list.end()) return;
  // Taken out of the list before it is freed, so the list no longer holds it while the destructor
  // runs.
  std::unique_ptr<GameObject> doomed = std::move(*it);
  list.erase(it);
  doomed.reset();
}

void Engine::DestroyNow(Component* c) {
  if (c->enabledInWorld_) {
    c->enabledInWorld_ = false;
    c->StopAllRoutines();
    Call(c, &Component::OnDisable, "OnDisable");
  }
  c->EndAllRoutines();
  if (c->awoken_) Call(c, &Component::OnDestroy, "OnDestroy");
  auto& list = c->object_->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it == list.end()) return;
  std::unique_ptr<Component> doomed = std::move(*it);
  list.erase(it);
  c->object_->ForgetLookups();
  // shelf_ is a plain pointer and is followed only while the owner's handle still resolves;
  // otherwise the component is freed like others.
  if (c->shelf_ && c->shelfOwner_) {
    // Gone from the world as if freed; the shelf keeps it for a later use.
    c->MarkDead();
    Unregister(c);
    c->object_ = nullptr;
    c->engine_ = nullptr;
    // Ownership passes to the shelf here, so c must not be touched afterwards.
    c->shelf_->Shelve(std::move(doomed));
    return;
  }
  doomed.reset();
}

void Engine::ProcessDestroys() {
  // Never nested: the callbacks it runs cannot start a frame or a scene load.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // The callbacks may ask for more destructions. Those land in the emptied queues while the
    // swapped-out ones are walked, and the outer loop takes them in the same frame.
    destroyingObjects_.swap(destroyObjects_);
    destroyingComponents_.swap(destroyComponents_);
    for (auto& h : destroyingComponents_)
      if (Component* c = h.Get()) DestroyNow(c);
    for (auto& h : destroyingObjects_)
      if (GameObject* o = h.Get()) DestroyNow(o);
    destroyingObjects_.clear();
    destroyingComponents_.clear();
  }
  // Only what lies after the first hole moves, so only that is renumbered.
  auto close = [](std::vector<Component*>& list, std::size_t& from, std::size_t Component::*index) {
    // A, hole, B, hole, C with from at 1 becomes A, B, C, and B and C get the indices 1 and 2.
    // Unregister and Sleep find a component's slot by these numbers.
    if (from < list.size()) {
      list.erase(std::remove(list.begin() + static_cast<std::ptrdiff_t>(from), list.end(), nullptr), list.end());
      for (std::size_t i = from; i < list.size(); ++i) list[i]->*index = i;
    }
    from = kNoHole;
  };
  // Sleepers leave holes in the Update list without any removal.
  close(updaters_, firstUpdateHole_, &Component::updateIndex_);
  if (holes_ > 0) {
    holes_ = 0;
    close(components_, firstHole_, &Component::registryIndex_);
    close(lateUpdaters_, firstLateUpdateHole_, &Component::lateUpdateIndex_);
    std::erase(unstarted_, nullptr);
  }
}

// Only marks and queues the roots; a ProcessDestroys has to follow before anything is gone.
void Engine::DestroyAll(bool keepDontDestroyOnLoad) {
  std::vector<GameObject*> doomed;
  for (auto& r : roots_)
    if (!keepDontDestroyOnLoad || !r->dontDestroyOnLoad_) doomed.push_back(r.get());
  for (GameObject* o : doomed) Destroy(o);
}

void Engine::ProcessSceneLoad() {
  if (!scenes_.pending_) return;
  std::string name = std::move(*scenes_.pending_);
  // Emptied before any callback runs, so a load asked for by an OnDestroy or by the builder stays
  // pending for the next frame.
  scenes_.pending_.reset();
  DestroyAll(true);
  ProcessDestroys();
  auto it = scenes_.scenes_.find(name);
  if (it == scenes_.scenes_.end()) return;
  scenes_.active_ = name;
  SceneManager::Builder builder = it->second;  // a builder may register scenes
  // Opened outside the try, so it closes after a failed build too: what the builder had made by
  // then stays and gets its callbacks.
  BuildScope scope(*this);
  try {
    builder(*this);
  } catch (const std::exception& e) {
    Log::Error("Scene " + name + " failed to build: " + e.what());
  }
}

Engine::BuildScope::BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }

Engine::BuildScope::~BuildScope() {
  // Only the outermost scope sends the callbacks, so a template made inside a scene build waits
  // until the whole scene stands.
  if (--engine_.buildDepth_ > 0) return;
  // Every change held back during the build, in the order it happened.
  auto held = std::move(engine_.deferred_);
  // Must be empty before the loop, because a callback may open a build of its own, which fills and
  // drains deferred_ while held is still being walked.
  engine_.deferred_.clear();
  for (auto& h : held)
    if (Component* c = h.Get()) engine_.Refresh(c);
}

GameObject* Engine::Instantiate(const ObjectTemplate& tmpl, GameObject* parent) {
  if (!tmpl) {
    Log::Error("Instantiate: empty object template");
    return nullptr;
  }
  BuildScope scope(*this);
  return tmpl(parent);
}

void Engine::RegisterTemplate(std::string name, ObjectTemplate tmpl) {
  templates_[std::move(name)] = std::move(tmpl);
}

bool Engine::HasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

GameObject* Engine::Instantiate(std::string_view templateName, GameObject* parent) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) {
    Log::Error("Unknown object template: " + std::string(templateName));
    return nullptr;
  }
  // Works on a copy, as the template may register another under its own name while it runs and so
  // replace the stored function.
  ObjectTemplate tmpl = it->second;
  return Instantiate(tmpl, parent);
}

// Walks the tree depth first. For "Camp/Gate" it looks for an object named Camp at any depth and
// asks its Find for Gate; if that gives nothing active, the walk goes on to the next Camp.
GameObject* Engine::FindObject(std::string_view nameOrPath) const {
  std::size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  std::vector<GameObject*> stack;
  // Pushed in reverse because the stack hands out the last one first, so siblings are visited in
  // their list order.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // The children are not pushed either, so everything below an inactive object is passed over.
    if (!o->activeSelf_ || o->destroying_) continue;
    if (o->name_ == first) {
      if (rest.empty()) return o;
      GameObject* found = o->Find(rest);
      if (found && found->ActiveInHierarchy() && !found->destroying_) return found;
    }
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

GameObject* Instantiate(const ObjectTemplate& tmpl, GameObject* parent) {
  // The parent decides the engine, since CreateObject refuses a parent from another one; without a
  // parent there has to be a current engine.
  Engine& e = parent ? parent->GetEngine() : Engine::Current();
  return e.Instantiate(tmpl, parent);
}

void Destroy(GameObject* object) {
  if (object) object->GetEngine().Destroy(object);
}

void Destroy(Component* component) {
  if (component) component->GetEngine().Destroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object) object->GetEngine().DontDestroyOnLoad(object);
}

// Asks the services, not the current engine, so a bus swapped in since is the one returned.
EventBus& EventBus::Current() {
  if (!Services::Current().events) throw std::logic_error("no event bus in the services");
  return *Services::Current().events;
}

Messenger& Messenger::Current() {
  if (!Services::Current().messenger) throw std::logic_error("no messenger in the services");
  return *Services::Current().messenger;
}

}  // namespace siege::engine
