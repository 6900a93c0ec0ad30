/*
 * Builds object trees from JSON and checks the names, order, fields and lifecycle calls that
 * result, and the file and JSON pointer a TemplateError carries when a document is bad. The
 * fixture registers three small components under the type names its documents use. Load checks a
 * document and builds it at once; MakeTemplate checks it and yields a template the engine can
 * instantiate repeatedly; CheckAndRead and Build are the same two steps taken apart, and must be
 * given the same document.
 */
#include "engine/TemplateLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/TempDir.h"
#include "engine/TemplateFields.h"

namespace siege::engine {
namespace {

// Test stand-ins for the game's components: one required and one optional
// field, and a note of what Awake saw.
class Tag : public Component {
 public:
  // The default of 1 for count differs from the member's initial 0, so a count of 1 shows that
  // this method ran and chose the default.
  void Deserialize(const nlohmann::json& data) {
    label = TemplateFields::Required<std::string>(data, "label");
    count = TemplateFields::Optional<int>(data, "count", 1);
  }
  void Awake() override { labelAtAwake = label; }

  std::string label;
  int count = 0;
  // Tells three outcomes apart: this text if Awake never ran, an empty string if it ran before
  // Deserialize, and the label if the order was right.
  std::string labelAtAwake = "<not awoken>";
};

class Spot : public Component {
 public:
  void Deserialize(const nlohmann::json& data) {
    auto p = TemplateFields::Required<std::vector<float>>(data, "position");
    // The component knows neither its file nor its place in the tree, so it gives an empty file
    // and a pointer relative to itself. The loader has to add the rest: the bad-template cases
    // expect "/components/0/position" here.
    if (p.size() != 3) throw TemplateError("", "/position", "three numbers expected");
    x = p[0];
    // The middle number is required but not kept: [1, 0, -2] gives x = 1 and z = -2.
    z = p[2];
  }
  float x = 0, z = 0;
};

// Counts how often its fields are read and its Update runs.
class Ticker : public Component {
 public:
  void Deserialize(const nlohmann::json& data) {
    // Counted before the field is looked up, so a read that throws counts as well.
    ++reads;
    step = TemplateFields::Required<int>(data, "step");
  }
  // Adds step and ignores time, so ticks is step times the number of updates, whatever the frame
  // length.
  void Update() override { ticks += step; }

  static inline int reads = 0;
  int step = 0;
  int ticks = 0;
};

class TemplateLoaderTest : public ::testing::Test {
 protected:
  TemplateLoaderTest() {
    registry.Register<Tag>("Tag");
    registry.Register<Spot>("Spot");
    registry.Register<Ticker>("Ticker");
    // reads is static and outlives each fixture, so without this a test would start from the count
    // left by an earlier one.
    Ticker::reads = 0;
  }

  // Covers the shapes a loader must tell apart: a node with no components, one with two, an
  // inactive one, and siblings whose order matters. Each call parses afresh, so tests share no
  // document.
  static nlohmann::json Tree() {
    return nlohmann::json::parse(R"({
      "name": "Map",
      "components": [{"type": "Tag", "label": "root", "count": 3}],
      "children": [
        {"name": "Ground"},
        {"name": "Builds", "children": [
          {"name": "B0", "components": [{"type": "Spot", "position": [1, 0, -2]}, {"type": "Tag", "label": "b0"}]},
          {"name": "B1", "active": false, "components": [{"type": "Spot", "position": [-4, 0, 5]}]},
          {"name": "B2", "components": [{"type": "Tag", "label": "b2"}]}
        ]}
      ]
    })");
  }

  // loader is constructed from registry, so registry must stay declared before it.
  Engine engine;
  ComponentRegistry registry;
  TemplateLoader loader{registry};
};

TEST_F(TemplateLoaderTest, NestedTreeKeepsNamesOrderAndFields) {
  GameObject* parent = GameObject::Create("Scene");
  GameObject* root = loader.Load(Tree(), "tree.json", parent);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Parent(), parent);
  EXPECT_EQ(root->Name(), "Map");
  ASSERT_NE(root->GetComponent<Tag>(), nullptr);
  EXPECT_EQ(root->GetComponent<Tag>()->count, 3);

  GameObject* builds = root->Find("Builds");
  ASSERT_NE(builds, nullptr);
  ASSERT_EQ(builds->ChildCount(), 3);
  const char* names[] = {"B0", "B1", "B2"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(builds->GetChild(i)->Name(), names[i]);
    // The name shows which child sits in slot i; the sibling index shows that the child itself
    // agrees about its place.
    EXPECT_EQ(builds->GetChild(i)->GetSiblingIndex(), i);
  }
  GameObject* b0 = builds->GetChild(0);
  ASSERT_NE(b0->GetComponent<Spot>(), nullptr);
  EXPECT_FLOAT_EQ(b0->GetComponent<Spot>()->x, 1);
  EXPECT_FLOAT_EQ(b0->GetComponent<Spot>()->z, -2);
  // Optional field left out: its default; Awake ran after the fields were set.
  ASSERT_NE(b0->GetComponent<Tag>(), nullptr);
  EXPECT_EQ(b0->GetComponent<Tag>()->count, 1);
  EXPECT_EQ(b0->GetComponent<Tag>()->labelAtAwake, "b0");
  EXPECT_FALSE(builds->GetChild(1)->ActiveSelf());
  EXPECT_FLOAT_EQ(builds->GetChild(1)->GetComponent<Spot>()->z, 5);
  EXPECT_TRUE(builds->GetChild(2)->ActiveSelf());
}

TEST_F(TemplateLoaderTest, RegisteredTemplateBuildsAgain) {
  engine.RegisterTemplate("Map", loader.MakeTemplate(Tree(), "tree.json"));
  GameObject* a = engine.Instantiate("Map");
  GameObject* b = engine.Instantiate("Map");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // The second instance is the one inspected: building the first must leave the template's
  // document intact. Find takes a slash-separated path from the instance's root.
  EXPECT_EQ(b->Find("Builds/B2")->GetComponent<Tag>()->label, "b2");
}

// A load reads each component once (the check's reading is the one built),
// a template instance reads its own, and a component built from the check's
// reading runs like one added in code.
TEST_F(TemplateLoaderTest, EachComponentIsReadOnceAndRunsAsAdded) {
  const nlohmann::json doc = nlohmann::json::parse(R"({"name": "Map", "children": [
      {"name": "A", "components": [{"type": "Ticker", "step": 2}, {"type": "Tag", "label": "a"}]},
      {"name": "B", "components": [{"type": "Ticker", "step": 5}]}]})");
  GameObject* root = loader.Load(doc, "t.json");
  // The document holds two Tickers. Reading them once for the check and again for the build would
  // give 4.
  EXPECT_EQ(Ticker::reads, 2);
  // One frame must run each Update once, leaving ticks equal to step: 2 for A and 5 for B.
  engine.Frame(0.1);
  EXPECT_EQ(root->Find("A")->GetComponent<Ticker>()->ticks, 2);
  EXPECT_EQ(root->Find("B")->GetComponent<Ticker>()->ticks, 5);
  EXPECT_EQ(root->Find("A")->GetComponent<Tag>()->labelAtAwake, "a");

  // Starts the count anew for the template path: 2 reads in MakeTemplate and 2 in each of the two
  // instances, 6 in all.
  Ticker::reads = 0;
  engine.RegisterTemplate("Map", loader.MakeTemplate(doc, "t.json"));
  engine.Instantiate("Map");
  engine.Instantiate("Map");
  EXPECT_EQ(Ticker::reads, 2 + 2 * 2);  // the check, then each instance
}

// Components read from one document cannot build another.
TEST_F(TemplateLoaderTest, BuildRefusesComponentsOfAnotherDocument) {
  const auto one = nlohmann::json::parse(R"({"name": "A", "components": [{"type": "Ticker", "step": 1}]})");
  const auto other = nlohmann::json::parse(R"({"name": "A", "components": [{"type": "Tag", "label": "x"}]})");
  const auto none = nlohmann::json::parse(R"({"name": "A"})");
  // The three mismatches are a reading of another type, a reading the document has no component
  // for, and a component with no reading. The node is named "A" in all of them, so only the
  // components can give the mismatch away.
  EXPECT_THROW(loader.Build(other, loader.CheckAndRead(one, "one.json")), std::logic_error);
  EXPECT_THROW(loader.Build(none, loader.CheckAndRead(one, "one.json")), std::logic_error);
  EXPECT_THROW(loader.Build(one, loader.CheckAndRead(none, "none.json")), std::logic_error);
}

// pointer must match exactly, while message need only occur somewhere in the error's text, so
// wording around it may change.
struct BadCase {
  const char* name;
  const char* json;
  const char* pointer;
  const char* message;
};

TEST_F(TemplateLoaderTest, BadTemplatesNameFileAndPointerAndBuildNothing) {
  // A missing field is reported at the place it should have been, as in "/children/0/name", and an
  // unknown key at the key itself. The number cases would pass silently if converted: 1.5 would be
  // cut to 1, 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, and 1e39 is beyond the
  // largest float, about 3.4e38.
  const BadCase cases[] = {
      {"unknown type",
       R"({"name": "M", "children": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})",
       "/children/1/components/0/type", "unknown component type \"Nope\""},
      {"missing field", R"({"name": "M", "children": [{"name": "A", "components": [{"type": "Tag"}]}]})",
       "/children/0/components/0/label", "missing field \"label\""},
      {"wrong field type", R"({"name": "M", "components": [{"type": "Tag", "label": 5}]})",
       "/components/0/label", "field \"label\""},
      {"component's own check", R"({"name": "M", "components": [{"type": "Spot", "position": [1, 2]}]})",
       "/components/0/position", "three numbers"},
      {"node without name", R"({"name": "M", "children": [{"components": []}]})", "/children/0/name",
       "missing field \"name\""},
      {"misspelt key", R"({"name": "M", "childern": []})", "/childern", "unknown key"},
      {"children not a list", R"({"name": "M", "children": {}})", "/children", "must be an array"},
      // Numbers are not bent to fit the field.
      {"fraction for an int", R"({"name": "M", "components": [{"type": "Tag", "label": "a", "count": 1.5}]})",
       "/components/0/count", "whole number"},
      {"int out of range",
       R"({"name": "M", "components": [{"type": "Tag", "label": "a", "count": 4294967297}]})",
       "/components/0/count", "out of range"},
      {"float out of range", R"({"name": "M", "components": [{"type": "Spot", "position": [1, 1e39, 2]}]})",
       "/components/0/position/1", "out of range"},
      {"text in a list of numbers",
       R"({"name": "M", "components": [{"type": "Spot", "position": [1, "2", 3]}]})",
       "/components/0/position/1", "a number is expected"},
  };
  for (const auto& c : cases) {
    // Taken anew for each case and compared after the error. In the first case a valid sibling "A"
    // precedes the bad node, so a loader that built while still checking would leave objects
    // behind.
    int roots = engine.RootCount();
    try {
      // Every text here is well-formed JSON, so the error has to come from Load and not from the
      // parser. Another exception type would escape the catch and fail the test.
      loader.Load(nlohmann::json::parse(c.json), "maps/bad.json");
      ADD_FAILURE() << c.name << ": no error";
    } catch (const TemplateError& e) {
      EXPECT_EQ(e.File(), "maps/bad.json") << c.name;
      EXPECT_EQ(e.Pointer(), c.pointer) << c.name << ": " << e.what();
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("maps/bad.json:" + std::string(c.pointer)), std::string::npos);
    }
    EXPECT_EQ(engine.RootCount(), roots) << c.name << ": a bad template left objects behind";
  }
}

// n objects, each the only child of the one before.
std::string Chain(int n) {
  // Opens n - 1 parents, adds the leaf, then closes each parent's list and object: Chain(2) is one
  // parent around one leaf, and Chain(1) is the leaf alone.
  std::string text;
  for (int i = 1; i < n; ++i) text += R"({"name": "N", "children": [)";
  text += R"({"name": "N"})";
  for (int i = 1; i < n; ++i) text += "]}";
  return text;
}

TEST_F(TemplateLoaderTest, DepthIsBoundedBeforeAnythingRecurses) {
  // A tree at the limit loads; one level more is refused by the check.
  auto deepest = TemplateLoader::Parse(Chain(TemplateLoader::kMaxDepth), "deep.json");
  // Each parent adds two JSON levels, its object and its list. With the limit at 64 objects this
  // text is 63 * 2 + 1 = 127 levels deep, so Parse's own nesting limit must let at least that
  // through.
  EXPECT_NO_THROW(loader.Check(deepest, "deep.json"));
  try {
    loader.Check(TemplateLoader::Parse(Chain(TemplateLoader::kMaxDepth + 1), "deep.json"), "deep.json");
    ADD_FAILURE() << "no error";
  } catch (const TemplateError& e) {
    EXPECT_EQ(e.File(), "deep.json");
    EXPECT_NE(e.Message().find("deeper than 64"), std::string::npos) << e.what();
  }
  // 20,000 levels of any JSON are refused while parsing, before the stack is at risk.
  const int n = 20000;
  // Three shapes, so that the parse limit is shown to count lists and objects under any key, not
  // just "children": a template chain, bare arrays, and objects nested under "a".
  const std::string texts[] = {Chain(n), std::string(n, '[') + std::string(n, ']'), [&] {
                                 std::string t;
                                 for (int i = 0; i < n; ++i) t += "{\"a\":";
                                 return t + "1" + std::string(n, '}');
                               }()};
  for (const std::string& text : texts) {
    try {
      TemplateLoader::Parse(text, "deep.json");
      // Prints only the start of the text, which is tens of thousands of characters long.
      ADD_FAILURE() << "no error for " << text.substr(0, 20);
    } catch (const TemplateError& e) {
      EXPECT_EQ(e.File(), "deep.json");
      EXPECT_NE(e.Message().find("nested deeper than"), std::string::npos) << e.what();
    }
  }
}

TEST_F(TemplateLoaderTest, BadJsonFileIsNamed) {
  testing::TempDir dir;
  auto file = dir / "broken.json";
  // Cut off after a comma inside the object, so the parser meets the end of input where a key must
  // follow.
  testing::WriteBytes(file, "{\"name\": \"M\", ");
  try {
    loader.Load(file);
    ADD_FAILURE() << "no error";
  } catch (const TemplateError& e) {
    EXPECT_EQ(e.File(), file.string());
    EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos);
    EXPECT_NE(e.Message().find("bad JSON"), std::string::npos);
  }
  // A file that is absent raises the same type as one that is malformed, so a caller needs one
  // catch for both.
  EXPECT_THROW(loader.Load(dir / "absent.json"), TemplateError);
}

}  // namespace
}  // namespace siege::engine
