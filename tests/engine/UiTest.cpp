/*
 * Checks widget layout, pointer and keyboard routing, drawing and the headless frame loop on real
 * engine objects. The tests build object trees on a 1080 by 1920 reference canvas, where anchored
 * positions count y upward while bounds and pointer positions count it downward, so a widget
 * placed at (0, -300) from the centre is tapped at (540, 1260). UiScene holds the scene shared by
 * the UiSystem tests: a test queues input, calls Frame to have it routed and the engine stepped,
 * then reads what the widgets' callbacks recorded. The FrontEnd test drives input, tweens and
 * sound through one loop instead.
 */
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/sdl/Renderer.h"
#include "engine/ScrollView.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/UiSystem.h"

namespace siege::engine {
namespace {

// Gets the object's RectTransform or adds one, so it works on a fresh object and can be called
// again later without adding a second.
RectTransform* Rect(GameObject* o) {
  auto* rt = o->GetComponent<RectTransform>();
  return rt ? rt : o->AddComponent<RectTransform>();
}

GameObject* Widget(Engine& e, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* o = e.CreateObject(name, parent);
  Rect(o)->Place(anchor, pos, size);
  return o;
}

TEST(RectTransform, AnchorsPivotAndOffsetsPlaceTheRect) {
  Engine e;
  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  Rect(canvas)->Stretch();
  // In "bottom-left pivot" the corner lies 20 above the canvas bottom, so the lower edge is at
  // 1900 and the top at 1900 - 50 = 1850. In "top strip" the anchors span the full width, so a
  // size of -40 means 1080 - 40 = 1040 wide, with 20 left free on either side.
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    RectF bounds;  // on the reference canvas, y down
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
      {"moved up", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {200, 100}, {440, 810, 200, 100}},
      {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 1850, 100, 50}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 120}, {20, 0, 1040, 120}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = e.CreateObject(c.name, canvas);
    RectTransform* rt = Rect(o);
    rt->anchorMin = c.anchorMin, rt->anchorMax = c.anchorMax, rt->pivot = c.pivot;
    rt->anchoredPosition = c.pos, rt->sizeDelta = c.size;
    RectF b = rt->CanvasBounds();
    EXPECT_NEAR(b.x, c.bounds.x, 1e-3);
    EXPECT_NEAR(b.y, c.bounds.y, 1e-3);
    EXPECT_NEAR(b.w, c.bounds.w, 1e-3);
    EXPECT_NEAR(b.h, c.bounds.h, 1e-3);
  }
  // Offsets round trip and a child follows its parent's scale.
  GameObject* panel = Widget(e, "panel", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
  // Moving the lower-left offset must leave the upper-right one alone: the offsets start at -200
  // and 200, and the panel grows to 500 by 450 with OffsetMax still at 200.
  Rect(panel)->SetOffsetMin({-300, -250});
  EXPECT_NEAR(Rect(panel)->OffsetMin().x, -300, 1e-3);
  EXPECT_NEAR(Rect(panel)->OffsetMin().y, -250, 1e-3);
  EXPECT_NEAR(Rect(panel)->OffsetMax().x, 200, 1e-3);
  // Back to the centred 400 square that the corner arithmetic below relies on.
  Rect(panel)->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
  // The child's centre sits on the panel's top-right corner, 200 right of and 200 above the
  // middle. At half scale that distance becomes 100 and the child's width of 10 becomes 5.
  GameObject* child = Widget(e, "child", panel, {1, 1}, {0, 0}, {10, 10});
  Rect(panel)->localScale = {0.5f, 0.5f};
  RectF cb = Rect(child)->CanvasBounds();
  EXPECT_NEAR(cb.Center().x, 540 + 100, 1e-3) << "the corner moved in with the scale";
  EXPECT_NEAR(cb.w, 5, 1e-3);
  Rect(panel)->rotationZ = 90;  // counter-clockwise: the top-right corner goes to the top-left
  // The corner offset (100, 100), y up, turns into (-100, 100), which is x 440 and, counted
  // downward, y 860.
  EXPECT_NEAR(Rect(child)->CanvasBounds().Center().x, 540 - 100, 1e-3);
  EXPECT_NEAR(Rect(child)->CanvasBounds().Center().y, 960 - 100, 1e-3);
}

// A deep screen (a list row inside a scroll view inside a page inside the
// home frame) is placed by one walk up its parents: sixty levels would never
// finish if each level asked its parent twice.
TEST(RectTransform, ADeepChainIsPlacedThroughEveryLevel) {
  Engine e;
  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  Rect(canvas)->Stretch();
  GameObject* o = canvas;
  // Each level 1 right of and 2 below its parent's top-left corner.
  for (int i = 0; i < 60; ++i) {
    o = Widget(e, "level", o, {0, 1}, {1, -2}, {900, 1800});
    // With the pivot on the same corner as the anchor, the offset runs from corner to corner and
    // the size plays no part in it.
    Rect(o)->pivot = {0, 1};
  }
  const RectF b = Rect(o)->CanvasBounds();
  // Sixty steps of (1, 2) add up to (60, 120), while the width stays that of the last level.
  EXPECT_NEAR(b.x, 60, 1e-2);
  EXPECT_NEAR(b.y, 120, 1e-2);
  EXPECT_NEAR(b.w, 900, 1e-2);
}

// A canvas with a full-size backdrop and, in front of it, a 400 by 160 button covering x 340 to
// 740 and y 1180 to 1340. The button's listener captures this and the recorder points at
// backEvents, so a scene must stay where it was built.
struct UiScene {
  Engine engine;
  UiSystem ui{engine};
  Input input;
  GameObject* canvas;
  GameObject* back;
  GameObject* button;
  int clicks = 0;
  std::vector<std::string> backEvents;

  // Records pointer events reaching the backdrop.
  struct Recorder : Component, IPointerHandler {
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back("down"); }
    void OnPointerClick(PointerEventData&) override { log->push_back("click"); }
  };

  UiScene() {
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    Rect(canvas)->Stretch();
    back = engine.CreateObject("Backdrop", canvas);
    Rect(back)->Stretch();
    back->AddComponent<Image>()->color = Color(20, 30, 60);
    // The recorder writes through this pointer without a check, so it has to be set before any
    // pointer event is routed.
    back->AddComponent<Recorder>()->log = &backEvents;
    button = Widget(engine, "Button", canvas, {0.5f, 0.5f}, {0, -300}, {400, 160});
    button->AddComponent<Image>()->sprite = "btn_green";
    button->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    GameObject* label = engine.CreateObject("Label", button);
    Rect(label)->Stretch();
    auto* text = label->AddComponent<Text>();
    text->text = "<b>出征</b>";
    text->raycastTarget = false;
    engine.RunFrames(1);
  }
  // Handles one frame of input. Events are queued before the call; BeginFrame has to come first so
  // that ProcessInput sees them, and the engine then steps with their effects in place.
  void Frame() {
    input.BeginFrame();
    ui.ProcessInput(input);
    engine.RunFrames(1);
  }
};

TEST(UiSystem, TapOnAButtonClicksItAndNotWhatIsBehind) {
  UiScene s;
  s.input.Tap({540, 1260});
  s.Frame();
  EXPECT_EQ(s.clicks, 1);
  EXPECT_TRUE(s.backEvents.empty());
  // This point is outside the button, so the backdrop gets the tap as a press followed by a click.
  s.input.Tap({100, 100});
  s.Frame();
  EXPECT_EQ(s.clicks, 1);
  EXPECT_EQ(s.backEvents, (std::vector<std::string>{"down", "click"}));

  auto hits = s.ui.RaycastAll({540, 1260});
  ASSERT_EQ(hits.size(), 2u) << "the label is not a raycast target";
  EXPECT_EQ(hits[0], s.button) << "front to back";
  EXPECT_EQ(hits[1], s.back);
}

TEST(UiSystem, ReleaseElsewhereDragOrDisabledButtonGivesNoClick) {
  UiScene s;
  s.input.PointerDown({540, 1260});
  s.Frame();
  EXPECT_NEAR(s.button->GetComponent<RectTransform>()->feedbackScale, 0.94f, 1e-6) << "pressed look";
  // The release lands on the backdrop, away from the pressed button, so neither of them may report
  // a click.
  s.input.PointerUp({100, 100});
  s.Frame();
  EXPECT_EQ(s.clicks, 0);
  EXPECT_EQ(s.button->GetComponent<RectTransform>()->feedbackScale, 1);

  s.button->GetComponent<Button>()->SetInteractable(false);
  EXPECT_TRUE(s.button->GetComponent<Image>()->grey);
  s.input.Tap({540, 1260});
  s.Frame();
  EXPECT_EQ(s.clicks, 0);
  // The log is not cleared in this test, so this also covers the earlier release over the
  // backdrop.
  EXPECT_TRUE(s.backEvents.empty()) << "a disabled button still covers what is behind it";
}

TEST(UiSystem, ToggleScrollViewAndInputField) {
  UiScene s;
  GameObject* t = Widget(s.engine, "Toggle", s.canvas, {0.5f, 0.5f}, {0, 400}, {100, 100});
  t->AddComponent<Image>();
  GameObject* mark = Widget(s.engine, "Check", t, {0.5f, 0.5f}, {0, 0}, {60, 60});
  mark->AddComponent<Image>()->color = Color(0, 200, 0);
  auto* toggle = t->AddComponent<Toggle>();
  toggle->graphic = mark;
  std::vector<bool> changes;
  toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  s.engine.RunFrames(1);
  // The toggle starts off, and after one frame its graphic has been switched off to match.
  EXPECT_FALSE(mark->ActiveSelf());
  s.input.Tap({540, 560});
  s.Frame();
  s.input.Tap({540, 560});
  s.Frame();
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));

  // A 600-high list in a 200-high window.
  GameObject* view = Widget(s.engine, "Scroll", s.canvas, {0.5f, 0.5f}, {0, 0}, {400, 200});
  view->AddComponent<Image>();
  view->AddComponent<RectMask>();
  auto* scroll = view->AddComponent<ScrollView>();
  // The content is 600 high in a window of 200, which leaves a scroll range of 400.
  GameObject* content = Widget(s.engine, "Content", view, {0, 1}, {0, 0}, {400, 600});
  Rect(content)->pivot = {0, 1};
  scroll->content = Rect(content);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1) << "starts at the top";
  // Press, move and release each get a frame of their own, so the movement is handled while the
  // pointer is down.
  s.input.PointerDown({540, 1000});
  s.Frame();
  s.input.PointerMove({540, 900});  // drag up 100: shows more below
  s.Frame();
  s.input.PointerUp({540, 900});
  s.Frame();
  // The drag of 100 uses a quarter of the 400 range, and the position counts down from 1 at the
  // top: 1 - 100 / 400 = 0.75.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.75f, 1e-4);
  // Values outside 0 to 1 are clamped, so -3 ends at the bottom with the content moved up by the
  // whole 400.
  scroll->SetVerticalNormalizedPosition(-3);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
  EXPECT_NEAR(Rect(content)->anchoredPosition.y, 400, 1e-4);

  GameObject* f = Widget(s.engine, "Field", s.canvas, {0.5f, 0.5f}, {0, 700}, {400, 80});
  f->AddComponent<Image>();
  auto* field = f->AddComponent<InputField>();
  // The limit counts characters, not bytes: each character typed below takes three bytes in UTF-8,
  // and four of the five are kept.
  field->characterLimit = 4;
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& v) { ended = v; });
  s.input.TextInput("ignored");
  s.Frame();
  EXPECT_EQ(field->GetText(), "") << "not focused yet";
  s.input.Tap({540, 260});
  s.Frame();
  s.input.TextInput("诸葛亮孔明");
  s.Frame();
  EXPECT_EQ(field->GetText(), "诸葛亮孔");
  // Down and up are queued in the same frame and still count as one press, which removes one whole
  // character.
  s.input.KeyDown(Key::Backspace);
  s.input.KeyUp(Key::Backspace);
  s.Frame();
  s.input.KeyDown(Key::Enter);
  s.Frame();
  EXPECT_EQ(ended, "诸葛亮");

  // Focused by a tap something in front passed on to it: typing still reaches it.
  PointerEventData click;
  // Sends the click straight to the field, bypassing the raycast and ProcessInput, so focus has to
  // come from the click handler itself.
  UiSystem::Execute(f, UiSystem::EventKind::Click, click);
  // Enter has been held since the edit ended and is released before typing goes on.
  s.input.KeyUp(Key::Enter);
  s.input.TextInput("亮");
  s.Frame();
  EXPECT_EQ(field->GetText(), "诸葛亮亮");
}

TEST(UiSystem, RenderPassDrawsWidgetsOverBattleSprites) {
  UiScene s;
  Camera cam;
  s.ui.SetWorldCamera(&cam);
  // The stretched backdrop would cover the world sprite and the black corner read below.
  s.back->SetActive(false);
  GameObject* building = s.engine.CreateObject("Building");
  auto* sr = building->AddComponent<SpriteRenderer>();
  sr->sprite = "solid#FF0000";
  sr->position = {0, 0, 5};  // 480 reference pixels above the centre
  sr->size = {2, 2};
  // Half the reference size, so reference positions halve: the sprite's centre at (540, 480) is
  // pixel (270, 240), and the button covers rows 590 to 670.
  auto r = Renderer::CreateHeadless(540, 960);
  r->BeginFrame();
  r->Clear(colors::Black);
  s.ui.Render(*r);
  // The canvas object has no graphic and the backdrop is inactive, so neither adds to the count.
  EXPECT_EQ(s.ui.DrawnWidgets(), 2) << "button image and label";
  Color red = r->ReadPixel(270, 240), green = r->ReadPixel(270, 600), corner = r->ReadPixel(5, 5);
  EXPECT_GT(red.r, 240);
  EXPECT_LT(red.g, 20);
  EXPECT_GT(green.g, green.r) << "the button";
  EXPECT_EQ(corner, Color(0, 0, 0));
  ASSERT_TRUE(r->SavePng(std::filesystem::path(SIEGE_BINARY_DIR) / "screenshots" / "ui_scene.png"));
}

}  // namespace
}  // namespace siege::engine

namespace siege::engine {
namespace {

// The whole headless loop: a scripted tap reaches a button, a tween runs on
// the frame clock, and the frame is written.
TEST(FrontEnd, HeadlessFramesRouteInputTweensAndScreenshot) {
  Engine engine;
  FrontEnd::Options opt;
  opt.headless = true;
  opt.soundsDir = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets" / "sounds";
  FrontEnd fe(engine, opt);
  GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* b = engine.CreateObject("Button", canvas);
  b->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 120});
  b->AddComponent<Image>()->sprite = "btn_yellow";
  int clicks = 0;
  b->AddComponent<Button>()->onClick.AddListener([&] {
    ++clicks;
    fe.Audio().PlayEffect("dianji");
  });
  auto* rt = b->GetComponent<RectTransform>();
  fe.Tweens()
      .To([rt] { return rt->localScale.x; },
          [rt](float v) {
            rt->localScale = {v, v};
          },
          1.5f, 0.5f)
      ->SetEase(Ease::Linear)
      .SetTarget(rt);
  // Queued before the loop, so the first frame routes it to the button in the centre.
  fe.GetInput().Tap({540, 960});
  // Thirty frames of 1/60 s make 0.5 s, exactly the tween's length, so the scale must have reached
  // its end value.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(fe.RunFrame(1.0 / 60));
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(rt->localScale.x, 1.5f, 1e-4);
  // The cast relies on the headless option, under which the backend is the null one that keeps a
  // list of the effects played.
  EXPECT_EQ(static_cast<NullAudioBackend&>(fe.Audio().Backend()).effects.size(), 1u);
  EXPECT_TRUE(
      fe.SaveScreenshot(std::filesystem::path(SIEGE_BINARY_DIR) / "screenshots" / "front_end_loop.png"));
  fe.App().Quit();
  // After Quit the frame call returns false, which is how a loop around it knows to stop.
  EXPECT_FALSE(fe.RunFrame(1.0 / 60));
  // The tween's getter and setter hold the raw rt pointer, so tweens are dropped while the scene
  // still exists.
  fe.Tweens().KillAll();
}

}  // namespace
}  // namespace siege::engine
