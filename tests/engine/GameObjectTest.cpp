/*
 * Tests the tree of game objects, the components on them, and the engine as the current provider
 * of services. Tests that build objects first put an Engine on the stack, and GameObject::Create
 * finds it without being handed it. Destroy hides a component from lookups at once, while the
 * tests run a frame before they check that an object's own lists have changed. Several tests ask
 * the same question before and after a change, so that a remembered answer that went stale is
 * caught.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

using namespace siege::engine;

namespace {

// Reads the names in sibling order, so one comparison checks both who the children are and how
// they are ordered.
std::vector<std::string> ChildNames(const GameObject* o) {
  std::vector<std::string> out;
  for (int i = 0; i < o->ChildCount(); ++i) out.push_back(o->GetChild(i)->Name());
  return out;
}

class Marker : public Component {
 public:
  explicit Marker(int id = 0) : id(id) {}
  int id;
};
// Adds nothing of its own; it lets the tests check that a lookup for Marker also finds a subclass.
class SubMarker : public Marker {
 public:
  using Marker::Marker;
};

}  // namespace

TEST(GameObject, ChildrenKeepTheirOrderAndSiblingIndex) {
  Engine engine;
  GameObject* root = GameObject::Create("root");
  for (const char* n : {"a", "b", "c", "d"}) GameObject::Create(n, root);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c", "d"}));
  // From a b c d the moves give d a b c, then d b c a. Index 99 is cut to the last place, which
  // gives d c a b.
  root->Find("d")->SetSiblingIndex(0);
  root->Find("a")->SetAsLastSibling();
  root->Find("b")->SetSiblingIndex(99);  // clamped
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"d", "c", "a", "b"}));
  EXPECT_EQ(root->Find("a")->GetSiblingIndex(), 2);
  // An index one past the end or below zero gives null.
  EXPECT_EQ(root->GetChild(4), nullptr);
  EXPECT_EQ(root->GetChild(-1), nullptr);

  GameObject* other = GameObject::Create("other");
  // The child leaves the old parent's list, which closes the gap, and joins the new one.
  root->Find("c")->SetParent(other);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"d", "a", "b"}));
  EXPECT_EQ(other->GetChild(0)->Parent(), other);
  other->GetChild(0)->SetName("renamed");
  EXPECT_EQ(other->Find("renamed")->Path(), "other/renamed");
}

TEST(GameObject, FindByNameOrPath) {
  Engine engine;
  GameObject* dlg = GameObject::Create("CommonAlert");
  GameObject* bg = GameObject::Create("BG", dlg);
  GameObject* btn = GameObject::Create("GetNowBtn", bg);
  GameObject::Create("ExitBtn", bg)->SetActive(false);
  struct Case {
    const char* path;
    GameObject* expected;
  };
  // Find goes down one level per slash and does not search deeper, so GetNowBtn alone fails from
  // the dialog. It does reach inactive objects: ExitBtn is switched off and still found.
  for (const Case& c : {Case{"BG/GetNowBtn", btn}, Case{"BG", bg}, Case{"BG/ExitBtn", bg->GetChild(1)},
                        Case{"GetNowBtn", nullptr}, Case{"BG/Missing", nullptr}, Case{"", nullptr}})
    EXPECT_EQ(dlg->Find(c.path), c.expected) << c.path;
  // The scene-wide search sees active objects only.
  EXPECT_EQ(engine.FindObject("GetNowBtn"), btn);
  EXPECT_EQ(engine.FindObject("CommonAlert/BG/GetNowBtn"), btn);
  EXPECT_EQ(engine.FindObject("ExitBtn"), nullptr);
}

TEST(GameObject, ParentCycleIsRefused) {
  Engine engine;
  LogCapture capture;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a);
  // b is already a child of a, so this would close a loop. The call must leave both parent links
  // as they were and log an error.
  a->SetParent(b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), a);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "SetParent refused"));
}

TEST(GameObject, ComponentLookups) {
  Engine engine;
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root);
  GameObject* leaf = GameObject::Create("leaf", mid);
  GameObject* hidden = GameObject::Create("hidden", root);
  hidden->SetActive(false);
  hidden->AddComponent<Marker>(1);
  leaf->AddComponent<SubMarker>(2);
  leaf->AddComponent<Marker>(3);

  EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(leaf->GetComponent<Marker>()->id, 2);  // a subclass counts
  EXPECT_EQ(leaf->GetComponents<Marker>().size(), 2u);
  EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 2);  // skips the inactive one
  // Including inactive objects changes nothing here: the branch under mid comes before hidden, so
  // id 2 is met before id 1.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true)->id, 2);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 3u);
  // The search upwards starts at the object itself, so leaf finds its own component.
  EXPECT_EQ(leaf->GetComponentInParent<SubMarker>()->id, 2);
  EXPECT_EQ(leaf->GetComponent<Marker>()->GetComponent<SubMarker>()->id, 2);

  auto found = FindObjectsOfType<Marker>();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->id, 2);
  EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 3u);
  Destroy(leaf->GetComponent<SubMarker>());
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);  // gone for lookups at once
  engine.RunFrames(1);
  // After a frame the destroyed component has left the object's list too, and only id 3 remains.
  EXPECT_EQ(leaf->GetComponents<Marker>().size(), 1u);
}

TEST(GameObject, EngineSetsServicesAndRestoresThem) {
  // Holds only if no engine is alive when the test begins, so other tests must not leave one
  // behind.
  EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
  {
    Engine engine;
    EXPECT_EQ(&Engine::Current(), &engine);
    EXPECT_EQ(Services::Current().time, &engine.Time());
    EXPECT_EQ(Services::Current().events, &engine.Events());
    EXPECT_EQ(&EventBus::Current(), &engine.Events());
    EXPECT_EQ(&Messenger::Current(), &engine.Messages());
  }
  // With the engine gone, CurrentOrNull gives null and Current throws, so code that may run
  // without an engine has to use the former.
  EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
  EXPECT_EQ(Services::Current().time, nullptr);
  EXPECT_THROW(Engine::Current(), std::logic_error);
}

TEST(GameObject, SiblingIndexFollowsEveryChangeOfTheList) {
  Engine engine;
  GameObject* root = GameObject::Create("root");
  GameObject* other = GameObject::Create("other");
  for (const char* n : {"a", "b", "c", "d", "e"}) GameObject::Create(n, root);
  // Reads the index of every child under both parents, since a move between them shifts the
  // siblings on each side.
  auto expectIndicesMatchOrder = [&](const char* step) {
    for (GameObject* parent : {root, other})
      for (int i = 0; i < parent->ChildCount(); ++i)
        EXPECT_EQ(parent->GetChild(i)->GetSiblingIndex(), i) << step << ": " << parent->GetChild(i)->Name();
  };
  // Each step runs after every index was read, so a remembered index is stale.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"move to front", [&] { root->Find("e")->SetSiblingIndex(0); }},
      {"move to back", [&] { root->Find("a")->SetAsLastSibling(); }},
      {"reparent", [&] { root->Find("b")->SetParent(other); }},
      {"reparent back", [&] { other->Find("b")->SetParent(root); }},
      {"new first sibling", [&] { GameObject::Create("f", root)->SetAsFirstSibling(); }},
      {"destroyed sibling",
       [&] {
         // The frame lets the removal finish before the indices are read again.
         Destroy(root->Find("c"));
         engine.RunFrames(1);
       }},
  };
  // This first pass reads every index once, so the very first change already has old answers to
  // make stale.
  expectIndicesMatchOrder("start");
  for (const auto& [name, change] : steps) {
    change();
    expectIndicesMatchOrder(name);
  }
  // From a b c d e the order becomes e a b c d, e b c d a, e c d a, e c d a b and f e c d a b;
  // destroying c leaves f e d a b.
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"f", "e", "d", "a", "b"}));
}

namespace {

// An interface a component may carry beside Component (a cross-cast).
class Tagged {
 public:
  // Tagged is not derived from Component, so a lookup for it can succeed only by checking the
  // component's real type at run time.
  virtual ~Tagged() = default;
  virtual int Tag() const = 0;
};
class TaggedMarker : public Marker, public Tagged {
 public:
  using Marker::Marker;
  int Tag() const override { return id * 10; }
};

}  // namespace

TEST(GameObject, GetComponentSeesEveryAddAndRemove) {
  Engine engine;
  GameObject* obj = GameObject::Create("obj");
  // Each lookup is asked again after every change, answers and misses alike.
  EXPECT_EQ(obj->GetComponent<Marker>(), nullptr);
  // Asking while the answer is still null matters: a remembered miss must be dropped when the
  // component is added.
  EXPECT_EQ(obj->GetComponent<Tagged>(), nullptr);
  auto* tagged = obj->AddComponent<TaggedMarker>(1);
  EXPECT_EQ(obj->GetComponent<Marker>(), tagged);
  EXPECT_EQ(obj->GetComponent<Tagged>()->Tag(), 10);
  obj->AddComponent<Marker>(2);
  EXPECT_EQ(obj->GetComponent<Marker>()->id, 1);  // the first one still
  Destroy(tagged);
  engine.RunFrames(1);
  // With the first match gone, the next one in order of adding takes its place.
  EXPECT_EQ(obj->GetComponent<Marker>()->id, 2);
  EXPECT_EQ(obj->GetComponent<Tagged>(), nullptr);
  EXPECT_EQ(obj->GetComponent<TaggedMarker>(), nullptr);
  // More types than an object remembers at once.
  EXPECT_EQ(obj->GetComponent<SubMarker>(), nullptr);
  // Every component is a Component, so the remaining Marker answers this lookup.
  EXPECT_NE(obj->GetComponent<Component>(), nullptr);
  obj->AddComponent<SubMarker>(3);
  // The second round repeats the questions with nothing changed in between, so remembered answers
  // must equal fresh ones. Marker still gives 2, because that component was added before the
  // SubMarker with id 3.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(obj->GetComponent<SubMarker>()->id, 3);
    EXPECT_EQ(obj->GetComponent<Marker>()->id, 2);
    EXPECT_EQ(obj->GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(obj->GetComponent<TaggedMarker>(), nullptr);
    EXPECT_EQ(obj->GetComponent<const Marker>()->id, 2);
    EXPECT_EQ(obj->GetComponent<Component>(), obj->GetComponent<Marker>());
  }
}

namespace {

// The active-in-hierarchy flag is kept, not computed when read: every change
// of an ancestor's flag or of the parent must reach the whole subtree.
TEST(GameObjectActive, HierarchyFlagFollowsAncestorsAndMoves) {
  Engine engine;
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root);
  GameObject* leaf = GameObject::Create("leaf", mid);
  GameObject* other = GameObject::Create("other");
  other->SetActive(false);
  struct Step {
    const char* what;
    std::function<void()> act;
    // The expected state in the hierarchy after the step, which can differ from the object's own
    // flag.
    bool mid, leaf;
  };
  // The steps build on one another, so their order matters. Leaf is switched off while root is
  // off, and the own flag must be kept: when root comes back on, mid is active and leaf is not.
  const std::vector<Step> steps = {
      {"root off", [&] { root->SetActive(false); }, false, false},
      {"leaf off under an inactive root", [&] { leaf->SetActive(false); }, false, false},
      {"root on, leaf still off", [&] { root->SetActive(true); }, true, false},
      {"leaf on", [&] { leaf->SetActive(true); }, true, true},
      {"mid moved under an inactive root", [&] { mid->SetParent(other); }, false, false},
      {"that root on", [&] { other->SetActive(true); }, true, true},
      {"mid becomes a root", [&] { mid->SetParent(nullptr); }, true, true},
      {"mid off", [&] { mid->SetActive(false); }, false, false},
      {"leaf moved out of mid", [&] { leaf->SetParent(root); }, false, true},
  };
  for (const Step& s : steps) {
    s.act();
    // Both objects are checked after every step, because a change to one ancestor can alter either
    // of them.
    EXPECT_EQ(mid->ActiveInHierarchy(), s.mid) << s.what;
    EXPECT_EQ(leaf->ActiveInHierarchy(), s.leaf) << s.what;
  }
  // A child made under an inactive parent starts inactive in the hierarchy.
  EXPECT_FALSE(GameObject::Create("new", mid)->ActiveInHierarchy());
}

}  // namespace
