#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/FrameTime.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Messenger.h"
#include "engine/RoutineHost.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"

namespace siege::engine {

// Builds an object tree under parent and returns its root.
using ObjectTemplate = std::function<GameObject*(GameObject* parent)>;

enum class FramePhase { Idle, Start, Update, Routines, LateUpdate, EndOfFrame, Destroy, SceneLoad };

// The world of scene objects and the frame driver. One frame:
//   FrameTime::BeginFrame(realDelta) → pending Starts → Update → routines whose
//   waits ended → LateUpdate → end-of-frame waits → destructions → scene load.
// Headless runs drive it with RunFrames at a fixed step; the window drives it
// with measured deltas. While it lives it is Engine::Current() and its frame
// clock, event bus and messenger are in Services::Current() (restored after).
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Throws std::logic_error when no engine exists.
  static Engine& Current();
  static Engine* CurrentOrNull();

  void Frame(double realDelta);
  void RunFrames(int count, double step = 1.0 / 60.0);
  // Frames of step until seconds of real time have passed.
  void RunSeconds(double seconds, double step = 1.0 / 60.0);
  // Frames until pred holds (checked after each frame); false when maxFrames ran out.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames, double step = 1.0 / 60.0);
  FramePhase Phase() const { return phase_; }

  FrameTime& Time() { return time_; }
  EventBus& Events() { return events_; }
  Messenger& Messages() { return messenger_; }
  SceneManager& Scenes() { return scenes_; }
  RoutineScheduler& Routines() { return routines_; }
  // Always-active routine host; survives scene loads.
  RoutineHost& Host() { return host_; }

  // Room in its lists for this many more components and routines than live
  // now, and spare buffers for long object names: a battle reserves its
  // crowd's at its start, so a peak of units arriving mid-battle grows no list.
  void Reserve(std::size_t components, std::size_t routines);

  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A name too long to be held inline takes the buffer of one an object gave
  // back as it went: a battle making its effect objects anew calls no heap.
  GameObject* CreateObject(const char* name, GameObject* parent = nullptr);
  // Takes effect at the end of the frame (objects: with their subtree). Until
  // then the target gets no Update and its routines are not resumed.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Keeps the object's root across scene loads.
  void DontDestroyOnLoad(GameObject* object);

  // Runs the template with Awake held back until the whole tree exists.
  GameObject* Instantiate(const ObjectTemplate& tmpl, GameObject* parent = nullptr);
  void RegisterTemplate(std::string name, ObjectTemplate tmpl);
  bool HasTemplate(std::string_view name) const;
  // Unknown name: logs "Unknown object template: <name>" and returns nullptr.
  GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr);

  // Components of type T on objects active in hierarchy (disabled components
  // included, as the lookups of the game expect), in creation order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_) {
      if (!c || c->destroying_) continue;
      if (!includeInactive && !c->object_->ActiveInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  // First active object with this name, or at this "/"-separated path.
  GameObject* FindObject(std::string_view nameOrPath) const;

  int RootCount() const { return static_cast<int>(roots_.size()); }
  GameObject* GetRoot(int index) const;

 private:
  friend class GameObject;
  friend class Component;

  // Holds Awake back while a tree is being built.
  class BuildScope {
   public:
    explicit BuildScope(Engine& e);
    ~BuildScope();

   private:
    Engine& engine_;
  };

  void Register(Component* c);
  void Unregister(Component* c);
  void Refresh(Component* c);
  void RefreshSubtree(GameObject* o);
  void CollectComponents(GameObject* o, std::vector<Handle<Component>>& out) const;
  // A list for the components of a subtree, kept for reuse: the callbacks
  // run while one is in use may need another (an OnDisable that hides an object).
  class ScratchList {
   public:
    explicit ScratchList(Engine& e);
    ~ScratchList();
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    std::vector<Handle<Component>>& operator*() { return list_; }

   private:
    Engine& engine_;
    std::vector<Handle<Component>>& list_;
  };
  void MarkDestroying(GameObject* o);
  void DestroyNow(GameObject* o);
  void DestroyNow(Component* c);
  void ProcessDestroys();
  void ProcessSceneLoad();
  void DestroyAll(bool keepDontDestroyOnLoad);
  std::string NameFor(std::string_view name);
  // Called by a dying object with its name; declared before the objects so it outlives them.
  void KeepName(std::string& name) noexcept;
  ObjectList& ListOf(GameObject* parent) {
    return parent ? parent->children_ : roots_;
  }
  template <class Fn>
  void Call(Component* c, Fn fn, const char* what);
  // The Updates of updaters_[begin, end), all of one UpdateRunFn.
  void UpdateTogether(UpdateRunFn fn, std::size_t begin, std::size_t end);
  void UpdatePass();
  void Sleep(Component* c);
  void Wake(Component* c);
  // Where c goes back into updaters_ to keep it in registration order.
  std::size_t UpdatePlace(const Component* c) const;

  FrameTime time_;
  EventBus events_;
  Messenger messenger_;
  SceneManager scenes_;
  RoutineScheduler routines_{time_};
  RoutineHost host_{routines_, "RoutineHost"};

  static constexpr std::size_t kSpareNames = 64;
  std::vector<std::string> spareNames_;
  ObjectList roots_;
  std::vector<Component*> components_;  // creation order; holes until the destroy step
  // The parts of components_ each frame phase walks, in the same order and with
  // the same holes, so a frame does not touch every transform and collider.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> unstarted_;
  // An unstarted component was enabled since the last Start pass began: only
  // then can the pass start anyone, so frames without it skip the list.
  bool startPending_ = false;
  std::size_t holes_ = 0;  // nullptrs in components_
  // The first hole of each list: the destroy step closes them from there on,
  // as the components removed are mostly the newest.
  static constexpr std::size_t kNoHole = static_cast<std::size_t>(-1);
  std::size_t firstHole_ = kNoHole;
  std::size_t firstUpdateHole_ = kNoHole;
  std::size_t firstLateUpdateHole_ = kNoHole;
  // The Update pass in progress: the next place it visits, where it stops,
  // and the run it is in. A woken component moves them.
  std::size_t updateNext_ = 0;
  std::size_t updateEnd_ = 0;
  UpdateRun* activeRun_ = nullptr;
  std::vector<ObjectRef> destroyObjects_;
  std::vector<Handle<Component>> destroyComponents_;
  // The lists of the destroy pass being run; swapped with the two above so
  // neither gives its memory away.
  std::vector<ObjectRef> destroyingObjects_;
  std::vector<Handle<Component>> destroyingComponents_;
  std::deque<std::vector<Handle<Component>>> scratch_;  // a deque: a nested list does not move the others
  std::size_t scratchInUse_ = 0;
  std::map<std::string, ObjectTemplate, std::less<>> templates_;
  int buildDepth_ = 0;
  std::vector<Handle<Component>> deferred_;  // refreshes held back by a build
  FramePhase phase_ = FramePhase::Idle;

  Engine* previous_ = nullptr;
  Services previousServices_;
};

// Shortcuts to the current engine (the object's own engine where there is one).
GameObject* Instantiate(const ObjectTemplate& tmpl, GameObject* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace siege::engine
