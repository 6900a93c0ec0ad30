/*
 * Drives small object trees through frames and compares the callbacks that components log with an
 * exact list. Within a frame the order is a Start pass, an Update pass, a LateUpdate pass, and
 * last the OnDisable and OnDestroy calls of what was destroyed. Awake and OnEnable don't wait for
 * a frame: on an active object they run inside AddComponent. GameObject::Create is given no
 * engine, so the tests build an Engine before any object. Many tests run a first frame and clear
 * the log, so that the expected list holds only the calls under study.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RecorderComponent.h"

using namespace siege::engine;
using siege::engine::testing::OnUpdate;
using siege::engine::testing::Recorder;
using Log_ = std::vector<std::string>;

TEST(Lifecycle, FullOrderFromCreationToDestruction) {
  Log_ log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject* obj = GameObject::Create("A");
  obj->AddComponent<Recorder>(log, "a");
  EXPECT_EQ(log, (Log_{"a:Awake", "a:OnEnable"}));
  engine.RunFrames(2);
  // Destroyed between frames, so the third frame gives it no Update or LateUpdate and only runs
  // OnDisable and OnDestroy at its end.
  Destroy(obj);
  engine.RunFrames(1);
  EXPECT_EQ(log, (Log_{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update",
                       "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST(Lifecycle, ComponentAddedDuringAFrameStartsInTheNextFrame) {
  Log_ log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject* host = GameObject::Create("host");
  GameObject* target = GameObject::Create("target");
  host->AddComponent<OnUpdate>([&](int frame) {
    log.push_back("frame" + std::to_string(frame));
    // Frame 1's Start pass is already over here. AddComponent still runs Awake and OnEnable at
    // once, but Start waits for the pass of frame 2, which comes before that frame's first Update;
    // hence late:Start stands before frame2.
    if (frame == 1) target->AddComponent<Recorder>(log, "late");
  });
  engine.RunFrames(1);
  EXPECT_EQ(log, (Log_{"frame1", "late:Awake", "late:OnEnable"}));
  engine.RunFrames(1);
  EXPECT_EQ(log, (Log_{"frame1", "late:Awake", "late:OnEnable", "late:Start", "frame2", "late:Update",
                       "late:LateUpdate"}));
}

// One change to a parent and child that have already run a frame. The expected calls begin with
// act itself, so no case lists Awake or Start, and a second Start after reactivation would fail
// the comparison.
struct ActivationCase {
  const char* name;
  std::function<void(GameObject* parent, GameObject* child, Component* comp)> act;
  Log_ expected;
};

class Activation : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(Activation, CallsFollowTheHierarchy) {
  Log_ log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent);
  Component* comp = child->AddComponent<Recorder>(log, "c");
  engine.RunFrames(1);
  log.clear();
  GetParam().act(parent, child, comp);
  EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Activation,
    ::testing::Values(ActivationCase{"DeactivateSelfThenReactivate",
                                     [](GameObject*, GameObject* c, Component*) {
                                       c->SetActive(false);
                                       Engine::Current().RunFrames(1);
                                       c->SetActive(true);
                                       Engine::Current().RunFrames(1);
                                     },
                                     {"c:OnDisable", "c:OnEnable", "c:Update", "c:LateUpdate"}},
                      ActivationCase{"DeactivateParentDisablesChild",
                                     [](GameObject* p, GameObject* c, Component*) {
                                       // The child keeps its own active flag and is switched off
                                       // only through its parent, so the parent's return brings it
                                       // back. No frame runs after that, which is why the list
                                       // ends at OnEnable.
                                       p->SetActive(false);
                                       EXPECT_TRUE(c->ActiveSelf());
                                       EXPECT_FALSE(c->ActiveInHierarchy());
                                       Engine::Current().RunFrames(1);
                                       p->SetActive(true);
                                     },
                                     {"c:OnDisable", "c:OnEnable"}},
                      ActivationCase{"InactiveChildStaysDisabledWhenParentReturns",
                                     [](GameObject* p, GameObject* c, Component*) {
                                       // The child goes off by its own flag first. Hiding the
                                       // parent then gives no second OnDisable, and showing it
                                       // gives no OnEnable, since the child's flag is still false.
                                       c->SetActive(false);
                                       p->SetActive(false);
                                       p->SetActive(true);
                                       Engine::Current().RunFrames(1);
                                     },
                                     {"c:OnDisable"}},
                      ActivationCase{"DisabledComponentGetsNoUpdate",
                                     [](GameObject*, GameObject*, Component* comp) {
                                       comp->SetEnabled(false);
                                       Engine::Current().RunFrames(1);
                                       comp->SetEnabled(true);
                                       Engine::Current().RunFrames(1);
                                     },
                                     {"c:OnDisable", "c:OnEnable", "c:Update", "c:LateUpdate"}},
                      ActivationCase{"MovingUnderAnInactiveParentDisables",
                                     [](GameObject*, GameObject* c, Component*) {
                                       GameObject* off = GameObject::Create("off");
                                       off->SetActive(false);
                                       // SetParent itself applies the new parent's state:
                                       // OnDisable is logged without any frame being run.
                                       c->SetParent(off);
                                     },
                                     {"c:OnDisable"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Hides another object from its OnDisable, inside the first object's own hiding.
class HidesOnDisable : public Component {
 public:
  explicit HidesOnDisable(GameObject* other) : other_(other) {}
  void OnDisable() override { other_->SetActive(false); }

 private:
  GameObject* other_;
};

// The inner object isn't a child of the outer one, so its hiding is a second walk started in the
// middle of the first. HidesOnDisable was added before o1, so i1 and i2 are logged first; o1 and
// o2 must still follow, which fails if the two walks share a list or position that the inner one
// overwrites.
TEST(Lifecycle, HidingAnObjectFromOnDisableLeavesTheOuterHidingWhole) {
  Log_ log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject* inner = GameObject::Create("inner");
  inner->AddComponent<Recorder>(log, "i1");
  inner->AddComponent<Recorder>(log, "i2");
  GameObject* outer = GameObject::Create("outer");
  outer->AddComponent<HidesOnDisable>(inner);
  outer->AddComponent<Recorder>(log, "o1");
  GameObject::Create("child", outer)->AddComponent<Recorder>(log, "o2");
  log.clear();
  outer->SetActive(false);
  EXPECT_EQ(log, (Log_{"i1:OnDisable", "i2:OnDisable", "o1:OnDisable", "o2:OnDisable"}));
}

// An inactive object holds back Awake as well as OnEnable. Activating it releases both, and the
// next frame then goes through Start, Update and LateUpdate as for a new component.
TEST(Lifecycle, ComponentOnInactiveObjectAwakesAtFirstActivation) {
  Log_ log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject* obj = GameObject::Create("sleeper");
  obj->SetActive(false);
  obj->AddComponent<Recorder>(log, "s");
  engine.RunFrames(2);
  EXPECT_TRUE(log.empty());
  obj->SetActive(true);
  engine.RunFrames(1);
  EXPECT_EQ(log, (Log_{"s:Awake", "s:OnEnable", "s:Start", "s:Update", "s:LateUpdate"}));
  // Never-awoken components get no OnDestroy.
  GameObject* never = GameObject::Create("never");
  never->SetActive(false);
  never->AddComponent<Recorder>(log, "n");
  Destroy(never);
  log.clear();
  engine.RunFrames(1);
  EXPECT_EQ(log, (Log_{"s:Update", "s:LateUpdate"}));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  Log_ log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject* victim = GameObject::Create("victim");
  GameObject* kid = GameObject::Create("kid", victim);
  kid->AddComponent<Recorder>(log, "kid");
  // These handles are taken while the objects live and must turn empty by themselves when the
  // frame destroys them; the raw victim pointer must not be used after that.
  ObjectRef victimRef(victim), kidRef(kid);
  Handle<Recorder> compRef(kid->GetComponent<Recorder>());
  GameObject* killer = GameObject::Create("killer");
  killer->AddComponent<OnUpdate>([&](int frame) {
    // Frame 1 is left to the Start calls; the destroy falls in the Update pass of frame 2, so that
    // Update and LateUpdate of one frame lie on either side of it.
    if (frame != 2) return;
    Destroy(victim);
    EXPECT_TRUE(victimRef);  // still there until the frame ends
    EXPECT_TRUE(victim->IsDestroying());
  });
  engine.RunFrames(1);
  log.clear();
  engine.RunFrames(1);
  // kid was made before killer, so its Update ran this frame; its LateUpdate did not.
  EXPECT_EQ(log, (Log_{"kid:Update", "kid:OnDisable", "kid:OnDestroy"}));
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(kidRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(victimRef.Get(), nullptr);
  // Only killer is left. kid was never a root, and went with its parent though Destroy was called
  // on victim alone.
  EXPECT_EQ(engine.RootCount(), 1);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
  Log_ log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject* obj = GameObject::Create("obj");
  auto* a = obj->AddComponent<Recorder>(log, "a");
  obj->AddComponent<Recorder>(log, "b");
  engine.RunFrames(1);
  log.clear();
  // Already marked when the frame begins, so a gets no Update, yet its OnDisable comes after b's
  // calls because removal waits for the frame's end.
  Destroy(a);
  engine.RunFrames(1);
  EXPECT_EQ(log, (Log_{"b:Update", "b:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
  EXPECT_EQ(obj->ComponentCount(), 1);
  EXPECT_EQ(obj->GetComponents<Recorder>().size(), 1u);
}

// Components leave the frame lists from the middle, the front and the end,
// over several frames and with newer ones added between: the rest are still
// updated, late-updated and found in creation order.
TEST(Lifecycle, DestroysAnywhereKeepTheOthersInOrder) {
  Log_ log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject* obj = GameObject::Create("obj");
  // Live components by name. An entry is erased with its Destroy, since the pointer goes stale and
  // its address may be used again by a newer component.
  std::map<std::string, Recorder*> made;
  auto add = [&](const std::string& name) { made[name] = obj->AddComponent<Recorder>(log, name); };
  for (const char* name : {"0", "1", "2", "3", "4", "5"}) add(name);
  engine.RunFrames(1);
  struct Change {
    // left holds the names expected after the change, in creation order, such as 1 2 4 6 7 once 5
    // and 0 have gone and 6 and 7 were added.
    std::vector<std::string> destroy, add, left;
  };
  const Change changes[] = {
      {{"3"}, {}, {"0", "1", "2", "4", "5"}},
      {{"5", "0"}, {"6", "7"}, {"1", "2", "4", "6", "7"}},
      {{"4"}, {"8"}, {"1", "2", "6", "7", "8"}},
      {{"8", "1", "6"}, {}, {"2", "7"}},
  };
  for (const Change& change : changes) {
    for (const std::string& name : change.destroy) {
      Destroy(made.at(name));
      made.erase(name);
    }
    for (const std::string& name : change.add) add(name);
    // This frame takes out the destroyed components and starts the added ones. Its calls are
    // dropped, and the next frame shows the settled order.
    engine.RunFrames(1);
    log.clear();
    engine.RunFrames(1);
    // Whole passes follow each other: after the last change this gives 2:Update, 7:Update,
    // 2:LateUpdate, 7:LateUpdate.
    Log_ expected;
    for (const char* what : {":Update", ":LateUpdate"})
      for (const std::string& name : change.left) expected.push_back(name + what);
    EXPECT_EQ(log, expected);
    Log_ found;
    for (Recorder* r : engine.FindObjectsOfType<Recorder>())
      for (const auto& [name, live] : made)
        if (live == r) found.push_back(name);
    EXPECT_EQ(found, change.left);
  }
}

// Notes "<tag><frame>" when it starts, then runs an optional callback.
class StartNote : public Component {
 public:
  StartNote(Log_& log, std::string tag, std::function<void()> then = {})
      : log_(log), tag_(std::move(tag)), then_(std::move(then)) {}
  void Start() override {
    log_.push_back(tag_ + std::to_string(GetEngine().Time().FrameCount()));
    if (then_) then_();
  }

 private:
  Log_& log_;
  std::string tag_;
  std::function<void()> then_;
};

// Components wait unstarted while inactive, for any number of frames. Each
// starts in the first Start pass after it is enabled, in creation order; one
// enabled by another's Start starts in that pass only if it was created later.
TEST(Lifecycle, ComponentsStartInThePassAfterTheyAreEnabled) {
  Log_ log;
  Engine engine;
  std::map<std::string, GameObject*> objects;
  auto make = [&](const std::string& tag, std::function<void()> then = {}) {
    GameObject* o = GameObject::Create(tag);
    o->SetActive(false);
    o->AddComponent<StartNote>(log, tag, std::move(then));
    objects[tag] = o;
  };
  make("a");
  make("b");
  make("s", [&] {
    // Runs in the Start pass of frame 7. That pass has already gone past a, which was created
    // before s, so a waits for frame 8; c was created after s and is still ahead, so it starts in
    // frame 7. Objects are looked up by name at that time because c doesn't exist yet when this
    // lambda is made.
    objects.at("a")->SetActive(true);
    objects.at("c")->SetActive(true);
  });
  make("c");
  make("d");
  GameObject::Create("script")->AddComponent<OnUpdate>([&](int frame) {
    if (frame == 4) {
      // Frame 4's Start pass is over, so both start in frame 5. d is activated first, but b was
      // created first and starts first: b5, d5.
      objects.at("d")->SetActive(true);
      objects.at("b")->SetActive(true);
    }
    if (frame == 6) objects.at("s")->SetActive(true);
  });
  engine.RunFrames(10);
  EXPECT_EQ(log, (Log_{"b5", "d5", "s7", "c7", "a8"}));
}

class Thrower : public Component {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST(Lifecycle, CallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
  Log_ log;
  Engine engine;
  LogCapture capture;
  GameObject::Create("bad")->AddComponent<Thrower>();
  GameObject::Create("good")->AddComponent<Recorder>(log, "g");
  engine.RunFrames(1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Update of bad failed: boom"));
  EXPECT_EQ(log, (Log_{"g:Awake", "g:OnEnable", "g:Start", "g:Update", "g:LateUpdate"}));
}

// Throws from one frame callback, a standard exception or anything else.
class ThrowsIn : public Component {
 public:
  ThrowsIn(std::string what, bool standard, int& calls) : what_(std::move(what)), standard_(standard), calls_(calls) {}
  void Start() override { Maybe("Start"); }
  void Update() override { Maybe("Update"); }
  void LateUpdate() override { Maybe("LateUpdate"); }

 private:
  void Maybe(const char* what) {
    if (what_ != what) return;
    ++calls_;
    if (standard_) throw std::runtime_error("boom");
    // An int carries no what() text, so the logged line ends after the owner's name instead of
    // adding boom.
    throw 7;
  }
  std::string what_;
  bool standard_;
  int& calls_;
};

// Start has 1 call in two frames where Update and LateUpdate have 2: a Start that threw counts as
// done and is not tried again.
struct ThrowCase {
  const char* what;
  bool standard;
  const char* line;
  int calls;  // in two frames
};

class Throws : public ::testing::TestWithParam<ThrowCase> {};

// The error names the callback and its owner, the components after it in the
// same pass still run, and the thrower is called again in the next frame.
TEST_P(Throws, LoggedAndThePassGoesOn) {
  const ThrowCase& c = GetParam();
  Log_ log;  // outlives the engine, whose teardown still logs
  Engine engine;
  LogCapture capture;
  GameObject::Create("first")->AddComponent<Recorder>(log, "a");
  int calls = 0;
  GameObject::Create("bad")->AddComponent<ThrowsIn>(c.what, c.standard, calls);
  GameObject::Create("good")->AddComponent<Recorder>(log, "g");
  engine.RunFrames(2);
  EXPECT_EQ(calls, c.calls);
  std::vector<std::string> errors;
  for (const LogRecord& r : capture.Records())
    if (r.level == LogLevel::Error) errors.push_back(r.text);
  EXPECT_EQ(errors, std::vector<std::string>(c.calls, c.line));
  EXPECT_EQ(log, (Log_{"a:Awake", "a:OnEnable", "g:Awake", "g:OnEnable", "a:Start", "g:Start", "a:Update", "g:Update",
                       "a:LateUpdate", "g:LateUpdate", "a:Update", "g:Update", "a:LateUpdate", "g:LateUpdate"}));
}

INSTANTIATE_TEST_SUITE_P(Callbacks, Throws,
                         ::testing::Values(ThrowCase{"Start", true, "Start of bad failed: boom", 1},
                                           ThrowCase{"Update", true, "Update of bad failed: boom", 2},
                                           ThrowCase{"Update", false, "Update of bad failed", 2},
                                           ThrowCase{"LateUpdate", true, "LateUpdate of bad failed: boom", 2},
                                           ThrowCase{"LateUpdate", false, "LateUpdate of bad failed", 2}),
                         [](const auto& info) {
                           return std::string(info.param.what) + (info.param.standard ? "Standard" : "Other");
                         });

class SeesChildren : public Component {
 public:
  void Awake() override { childrenAtAwake = GetGameObject()->ChildCount(); }
  // -1 means Awake has not run, which 0 could not tell apart from an Awake that saw no children.
  int childrenAtAwake = -1;
};

TEST(Lifecycle, TemplateTreeIsCompleteBeforeAwake) {
  Engine engine;
  ObjectTemplate tmpl = [](GameObject* parent) {
    GameObject* root = GameObject::Create("Build", parent);
    // Added before the children exist. Were Awake run right here, it would count 0; Instantiate
    // holds it back until the template has returned, so it counts View and HUD and gets 2.
    root->AddComponent<SeesChildren>();
    GameObject::Create("View", root);
    GameObject::Create("HUD", root);
    return root;
  };
  GameObject* map = GameObject::Create("Map");
  GameObject* a = Instantiate(tmpl, map);
  GameObject* b = Instantiate(tmpl, map);
  EXPECT_EQ(a->GetComponent<SeesChildren>()->childrenAtAwake, 2);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->GetSiblingIndex(), 1);

  // Under an inactive parent nothing awakes yet.
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  GameObject* c = Instantiate(tmpl, off);
  EXPECT_EQ(c->GetComponent<SeesChildren>()->childrenAtAwake, -1);

  engine.RegisterTemplate("Map/TurretBullet", tmpl);
  EXPECT_NE(engine.Instantiate("Map/TurretBullet", map), nullptr);
  LogCapture capture;
  // An unregistered name gives null and a logged error instead of an exception.
  EXPECT_EQ(engine.Instantiate("Map/Nothing", map), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Unknown object template: Map/Nothing"));
}

namespace {

// Callbacks overridden at different depths of a class tree.
class LateOnly : public Component {
 public:
  explicit LateOnly(Log_& log) : log_(log) {}
  void LateUpdate() override { log_.push_back("late:LateUpdate"); }

 protected:
  Log_& log_;
};
class UpdatesToo : public LateOnly {
 public:
  using LateOnly::LateOnly;
  void Update() override { log_.push_back("too:Update"); }
};
class InheritsBoth : public UpdatesToo {
 public:
  using UpdatesToo::UpdatesToo;
};
class Silent : public Component {};
// Declarations the engine cannot take the address of from outside.
class PrivateUpdate : public Component {
 public:
  explicit PrivateUpdate(Log_& log) : log_(log) {}

 private:
  // A call through Component reaches this override even so, because access is checked against the
  // type used in the call.
  void Update() override { log_.push_back("private:Update"); }
  Log_& log_;
};
class OverloadedUpdate : public Component {
 public:
  explicit OverloadedUpdate(Log_& log) : log_(log) {}
  void Update() override { log_.push_back("overloaded:Update"); }
  // With a second overload, &OverloadedUpdate::Update names two functions and doesn't settle on
  // one without a cast or a target type.
  void Update(int) {}

 private:
  Log_& log_;
};

}  // namespace

TEST(Lifecycle, UpdateAndLateUpdateReachWhicheverClassOverridesThem) {
  Log_ log;
  Engine engine;
  GameObject* obj = GameObject::Create("A");
  obj->AddComponent<Silent>();
  obj->AddComponent<LateOnly>(log);
  obj->AddComponent<InheritsBoth>(log);
  obj->AddComponent<PrivateUpdate>(log);
  obj->AddComponent<OverloadedUpdate>(log);
  engine.RunFrames(2);
  // too:Update comes from InheritsBoth. late:LateUpdate appears twice since LateOnly and
  // InheritsBoth both log that text; Silent leaves no trace.
  const Log_ frame{"too:Update", "private:Update", "overloaded:Update", "late:LateUpdate", "late:LateUpdate"};
  Log_ twice = frame;
  twice.insert(twice.end(), frame.begin(), frame.end());
  EXPECT_EQ(log, twice);
}

namespace {

// Keeps what the engine hands it at destruction.
class Shelf : public Component, public ComponentShelf {
 public:
  // Takes over ownership, so the component lives on until it is reattached or the shelf goes. New
  // ones go to the back, where the tests pick them up.
  void Shelve(std::unique_ptr<Component> c) noexcept override { kept.push_back(std::move(c)); }
  std::vector<std::unique_ptr<Component>> kept;
};

}  // namespace

TEST(Lifecycle, AShelvedComponentComesBackAsANewOne) {
  Log_ log;  // outlives the engine, whose teardown still logs
  Engine engine;
  Shelf* shelf = GameObject::Create("shelf")->AddComponent<Shelf>();
  GameObject* first = GameObject::Create("first");
  GameObject* second = GameObject::Create("second");
  auto* rec = first->AddComponent<Recorder>(log, "r");
  rec->KeepOnDestroy(shelf, shelf);
  engine.RunFrames(1);
  Handle<Recorder> stale = rec;
  Destroy(rec);
  engine.RunFrames(1);
  ASSERT_EQ(shelf->kept.size(), 1u);
  // The component is still alive on the shelf, yet handles from before the Destroy count its use
  // as over.
  EXPECT_FALSE(stale);
  EXPECT_EQ(first->ComponentCount(), 0);
  EXPECT_TRUE(engine.FindObjectsOfType<Recorder>().empty());
  log.clear();

  // The shelf holds base pointers while Reattach is used with the real type. The cast is right
  // only because the one shelved component is known to be a Recorder. release leaves a null entry
  // in kept, which the next line drops.
  std::unique_ptr<Recorder> back(static_cast<Recorder*>(shelf->kept.back().release()));
  shelf->kept.pop_back();
  Recorder* again = second->Reattach(std::move(back));
  EXPECT_EQ(again, rec);  // the same memory serves again
  EXPECT_FALSE(stale);    // but the last use's handles stay empty
  EXPECT_TRUE(Handle<Recorder>(again));
  EXPECT_EQ(again->GetGameObject(), second);
  // The log was cleared before Reattach, so the full list shows that a second use goes through
  // Awake and Start again and not only OnEnable.
  engine.RunFrames(1);
  EXPECT_EQ(log, (Log_{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST(Lifecycle, AReattachedComponentUpdatesAfterThoseMadeBeforeIt) {
  Log_ log;  // outlives the engine, whose teardown still logs
  Engine engine;
  Shelf* shelf = GameObject::Create("shelf")->AddComponent<Shelf>();
  GameObject* obj = GameObject::Create("obj");
  auto* rec = obj->AddComponent<OnUpdate>([&](int) { log.push_back("reused"); });
  rec->KeepOnDestroy(shelf, shelf);
  // Created after the reused component, so in the first frame it updates second. The expected list
  // is the reverse, which shows the old place isn't kept.
  GameObject::Create("other")->AddComponent<OnUpdate>([&](int) { log.push_back("other"); });
  engine.RunFrames(1);
  Destroy(rec);
  engine.RunFrames(1);
  std::unique_ptr<OnUpdate> back(static_cast<OnUpdate*>(shelf->kept.back().release()));
  shelf->kept.pop_back();
  obj->Reattach(std::move(back));
  log.clear();
  engine.RunFrames(1);
  // As a component added now would: at the end of the update order.
  EXPECT_EQ(log, (Log_{"other", "reused"}));
}
