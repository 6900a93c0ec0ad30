/*
 * Checks how WidgetTree finds a label by its text and dumps the visible widgets as JSON. The tests
 * build small canvases and query them directly, without running a frame. A search has to return
 * what a player could see and tap: the front-most match, leaving out labels that are hidden,
 * faded, clipped or under something that takes the touch. Positions are in reference canvas
 * coordinates with y counted downward from the top of 1920.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/ui/WidgetTree.h"

namespace siege::engine {
namespace {

GameObject* Canvas(Engine& e, const char* name, int order) {
  GameObject* c = e.CreateObject(name);
  c->AddComponent<RectTransform>()->Stretch();
  // Qualified because this helper has the same name as the component class.
  c->AddComponent<engine::Canvas>()->sortingOrder = order;
  return c;
}

// Anchors the label to its parent's centre, so pos is the distance from there with y upward.
Text* Label(Engine& e, GameObject* parent, const char* name, const std::string& text, Vec2 pos,
            Vec2 size = {200, 80}) {
  GameObject* o = e.CreateObject(name, parent);
  o->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, pos, size);
  auto* t = o->AddComponent<Text>();
  t->text = text;
  return t;
}

TEST(WidgetTree, FindsTheFrontMostVisibleLabel) {
  Engine e;
  GameObject* back = Canvas(e, "Back", 0);
  GameObject* front = Canvas(e, "Front", 10);
  // Front is drawn last, so its label is the one a player sees first.
  Label(e, back, "Behind", "确定", {0, 0});
  // At 500 above the centre this label is at y 960 - 500 = 460, while the one behind it is at 960,
  // so the result tells which was found.
  Label(e, front, "OnTop", "确定", {0, 500});
  auto at = WidgetTree::FindTextCentre(e, "确定");
  ASSERT_TRUE(at.has_value());
  EXPECT_FLOAT_EQ(at->x, 540);
  EXPECT_FLOAT_EQ(at->y, 460);

  // Each entry hides a label in one way. The lambdas capture nothing, which lets them convert to a
  // plain function pointer.
  struct Case {
    const char* name;
    void (*hide)(GameObject* label);
  };
  for (const Case& c : {
           Case{"inactive", [](GameObject* o) { o->SetActive(false); }},
           Case{"faded by its group", [](GameObject* o) { o->AddComponent<CanvasGroup>()->alpha = 0; }},
           Case{"transparent",
                [](GameObject* o) { o->GetComponent<Text>()->color = Color(255, 255, 255, 0); }},
           Case{"off the canvas",
                [](GameObject* o) {
                  // Puts the centre at x 540 + 2000 = 2540, far beyond the canvas width of 1080.
                  o->GetComponent<RectTransform>()->anchoredPosition = {2000, 0};
                }},
           Case{"clipped away",
                [](GameObject* o) {
                  GameObject* mask = o->GetEngine().CreateObject("Mask", o->Parent());
                  mask->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -600}, {100, 100});
                  mask->AddComponent<RectMask>();
                  o->SetParent(mask);
                  // Set after the move, so it counts from the mask's centre. The label then covers
                  // x 740 to 940 and the mask only 490 to 590, so it is clipped although still on
                  // the canvas.
                  o->GetComponent<RectTransform>()->anchoredPosition = {300, 0};
                }},
       }) {
    SCOPED_TRACE(c.name);
    // A fresh engine per case, so an earlier hidden label cannot affect the result.
    Engine world;
    GameObject* canvas = Canvas(world, "C", 0);
    Text* t = Label(world, canvas, "Only", "出征", {0, 0});
    // Shows that the label can be found first; otherwise the check after hiding would prove
    // nothing.
    ASSERT_TRUE(WidgetTree::FindText(world, "出征").has_value());
    c.hide(t->GetGameObject());
    EXPECT_FALSE(WidgetTree::FindText(world, "出征").has_value());
  }
}

// Two cards with an 升级 button: the later one sits under its lock cover, so
// a tap there would hit the cover; a badge on the open button does not hide it.
TEST(WidgetTree, SkipsALabelUnderACoverThatTakesTheTouch) {
  Engine e;
  GameObject* canvas = Canvas(e, "C", 0);
  auto button = [&](const char* name, Vec2 pos) {
    GameObject* b = e.CreateObject(name, canvas);
    b->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, pos, {280, 100});
    b->AddComponent<Image>()->raycastTarget = true;
    Label(e, b, "Text", "升级", {0, 0});
    return b;
  };
  GameObject* open = button("Open", {0, -300});
  // Lies over the middle of the button's label, but as a child of the button it does not count as
  // a cover.
  GameObject* badge = e.CreateObject("Badge", open);
  badge->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {44, 44});
  badge->AddComponent<Image>()->raycastTarget = true;
  button("Locked", {0, 300});
  // Created after both buttons, so it is in front of them. It covers y 460 to 860, which takes in
  // the locked button at 660 and leaves out the open one at 1260.
  GameObject* cover = e.CreateObject("Cover", canvas);
  cover->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 300}, {1000, 400});
  Image* dim = cover->AddComponent<Image>();
  dim->raycastTarget = true;

  auto at = WidgetTree::FindTextCentre(e, "升级");
  ASSERT_TRUE(at.has_value());
  EXPECT_FLOAT_EQ(at->y, 960 + 300);  // the open one, lower down
  dim->raycastTarget = false;         // a picture that lets the touch through hides nothing
  at = WidgetTree::FindTextCentre(e, "升级");
  ASSERT_TRUE(at.has_value());
  // With the cover out of the way the locked button wins, because it was created later and is
  // drawn in front of the open one.
  EXPECT_FLOAT_EQ(at->y, 960 - 300);
}

TEST(WidgetTree, MatchesTheTextWithItsMarkupOrWithout) {
  Engine e;
  GameObject* canvas = Canvas(e, "C", 0);
  Label(e, canvas, "Hint", "通过<color=#FF4242>15关</color>解锁", {0, 0});
  EXPECT_TRUE(WidgetTree::FindText(e, "通过15关解锁").has_value());
  EXPECT_TRUE(WidgetTree::FindText(e, "通过<color=#FF4242>15关</color>解锁").has_value());
  EXPECT_FALSE(WidgetTree::FindText(e, "通过15关").has_value()) << "the whole text, not a part";
}

TEST(WidgetTree, DumpsTheVisibleTreeWithTextsRectsAndStates) {
  Engine e;
  e.CreateObject("WorldThing");  // no rect: not a widget
  GameObject* canvas = Canvas(e, "Home", 0);
  GameObject* play = e.CreateObject("Play", canvas);
  play->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -700}, {500, 160});
  play->AddComponent<Image>()->sprite = "btn_yellow";
  // Set without running a frame; the dump reads the state as it is now.
  play->AddComponent<Button>()->interactable = false;
  Label(e, play, "Text", "出征", {0, 0}, {500, 160});
  GameObject* toggle = e.CreateObject("Music", canvas);
  toggle->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 100});
  toggle->AddComponent<Toggle>()->SetIsOnWithoutNotify(true);
  Label(e, canvas, "Hidden", "看不见", {0, 300})->GetGameObject()->SetActive(false);

  const nlohmann::ordered_json tree = WidgetTree::Dump(e);
  // Only the canvas is at the top level, as the object without a rect is left out.
  ASSERT_EQ(tree.size(), 1u);
  const auto& home = tree[0];
  EXPECT_EQ(home["name"], "Home");
  EXPECT_EQ(home["rect"], nlohmann::ordered_json::parse("[0.0, 0.0, 1080.0, 1920.0]"));
  // The inactive label is dropped, leaving the button and the toggle in the order they were
  // created.
  ASSERT_EQ(home["children"].size(), 2u);
  const auto& button = home["children"][0];
  EXPECT_EQ(button["name"], "Play");
  // Left edge 540 - 250 = 290; the centre is at y 960 + 700 = 1660, so the top is 1660 - 80 =
  // 1580.
  EXPECT_EQ(button["rect"], nlohmann::ordered_json::parse("[290.0, 1580.0, 500.0, 160.0]"));
  EXPECT_EQ(button["sprite"], "btn_yellow");
  EXPECT_EQ(button["button"]["interactable"], false);
  EXPECT_EQ(button["children"][0]["text"], "出征");
  EXPECT_EQ(home["children"][1]["toggle"]["on"], true);
  // A plain byte search is enough here, since dump writes non-ASCII text unescaped by default.
  EXPECT_EQ(tree.dump().find("看不见"), std::string::npos);
}

}  // namespace
}  // namespace siege::engine
