/*
 * Tests small UI behaviours on throwaway ShellScenes. A test builds a canvas and widgets, attaches
 * the component, fills in its fields, then steps frames or seconds and reads back the transform,
 * text, sprite or active flag. The fields are set before the first step because several checks
 * look at the state right after it. ScrollHider differs: it is driven through static calls and
 * runs no frames.
 */
#include <gtest/gtest.h>

#include "ShellScene.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "shell/AnimateOnEnable.h"
#include "shell/BtnPos.h"
#include "shell/DelayEnableChild.h"
#include "shell/FillParent.h"
#include "shell/HorizontalCenterInParent.h"
#include "shell/ImageSwitcher.h"
#include "shell/InActiveInGame.h"
#include "shell/LockText.h"
#include "shell/ScrollHider.h"
#include "shell/ToggleTextColor.h"
#include "shell/UIPageChangeTween.h"

namespace siege::shell {
namespace {

using engine::GameObject;
using engine::RectTransform;
using testing::Canvas;
using testing::ShellScene;
using testing::Widget;

// An out-cubic curve has covered 1 - 0.5^3 = 0.875 of the way at half time, leaving x near -135,
// past the -216 bound; a linear slide would still be at -540. The page must stay active while it
// slides out, then switch off once it arrives.
TEST(UIPageChangeTween, SlidesInFromTheSideAndOutHidingThePage) {
  ShellScene s;
  GameObject* page = Widget(s, Canvas(s), "Page");
  auto* rt = page->GetComponent<RectTransform>();
  auto* slide = page->AddComponent<UIPageChangeTween>();
  slide->leftvalue = -1080;
  slide->rightvalue = 1080;
  page->SetActive(false);
  slide->ShowBehavior(UIPageChangeTween::Direction::Left);
  EXPECT_TRUE(page->ActiveSelf());
  // No frame has run yet, so ShowBehavior itself must activate the page and place it at the side.
  EXPECT_EQ(rt->anchoredPosition.x, -1080);
  s.Seconds(0.2);
  EXPECT_GT(rt->anchoredPosition.x, -1080 * 0.2f) << "out-cubic: most of the way at half time";
  s.Seconds(0.25);
  EXPECT_NEAR(rt->anchoredPosition.x, 0, 1e-3);
  slide->HideBehavior(UIPageChangeTween::Direction::Right);
  s.Seconds(0.15);
  EXPECT_TRUE(page->ActiveSelf());
  s.Seconds(0.1);
  EXPECT_NEAR(rt->anchoredPosition.x, 1080, 1e-3);
  EXPECT_FALSE(page->ActiveSelf()) << "half the duration";
}

TEST(DelayEnableChild, ShowsChildrenOneByOneWithAPopIn) {
  ShellScene s;
  GameObject* list = Widget(s, Canvas(s), "List");
  list->SetActive(false);
  GameObject* kids[3];
  for (int i = 0; i < 3; ++i) kids[i] = Widget(s, list, "Item");
  auto* d = list->AddComponent<DelayEnableChild>();
  d->interval = 0.2f;
  d->showAnimation = DelayEnableChild::ShowAnimation::Scale;
  list->SetActive(true);
  for (GameObject* k : kids) {
    EXPECT_FALSE(k->ActiveSelf());
    EXPECT_NE(k->GetComponent<AnimateOnEnable>(), nullptr);
  }
  // The first child waits one interval too: they appear at about 0.2, 0.4 and 0.6 s, so 0.25 s
  // shows one and 0.65 s all three.
  s.Seconds(0.25);
  EXPECT_TRUE(kids[0]->ActiveSelf());
  EXPECT_FALSE(kids[1]->ActiveSelf());
  s.Seconds(0.4);
  EXPECT_TRUE(kids[2]->ActiveSelf());
}

TEST(ImageSwitcher, FollowsTheIndexAndRefusesOneOutsideTheList) {
  ShellScene s;
  GameObject* o = Widget(s, Canvas(s), "Flag");
  auto* image = o->AddComponent<engine::Image>();
  auto* sw = o->AddComponent<ImageSwitcher>();
  sw->image = image;
  sw->sprites = {"P_L_1", "E_L_1"};
  s.Frames(1);
  EXPECT_EQ(image->sprite, "P_L_1");
  sw->index = 1;
  s.Frames(1);
  EXPECT_EQ(image->sprite, "E_L_1");
  engine::LogCapture log;
  // Only indices 0 and 1 exist. A refused index leaves the last good sprite in place, and holding
  // it for three frames exposes repeated logging.
  sw->index = 5;
  s.Frames(3);
  EXPECT_EQ(image->sprite, "E_L_1");
  EXPECT_EQ(log.Count("ImageSwitcher: index 5"), 1) << "logged once, not every frame";
  EXPECT_EQ(sw->ImageCount(), 2);
}

TEST(ScrollHider, AnItemCountsWhenAnEdgeLiesStrictlyInsideTheBand) {
  ShellScene s;
  GameObject* view = Widget(s, Canvas(s), "View");
  view->GetComponent<RectTransform>()->sizeDelta = {400, 1000};
  GameObject* list = s.engine.CreateObject("Content", view);
  auto* content = list->AddComponent<RectTransform>();
  content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1};
  content->sizeDelta = {400, 3000};
  auto* scroll = view->AddComponent<engine::ScrollView>();
  scroll->content = content;
  // The content is 2000 taller than the view, so half way leaves 1000 above; the view's own 1000
  // puts the band's bottom at 2000.
  scroll->SetVerticalNormalizedPosition(0.5f);  // band 1000..2000
  // Setup has to come before HideObject, which is given only a position and a height and so
  // depends on the static band.
  ScrollHider::Setup(*scroll);
  EXPECT_FLOAT_EQ(ScrollHider::contentTop, 1000);
  EXPECT_FLOAT_EQ(ScrollHider::contentBottom, 2000);
  // Positions count as distances from the content's top, whatever their sign: 950 with height 100
  // spans 950 to 1050, and 1050 is inside. An item spanning exactly 1000 to 2000 has neither edge
  // strictly inside, so the answer is false although it fills the band.
  struct Case {
    const char* name;
    float position, height;
    bool visible;
  } cases[] = {
      {"inside", -1200, 100, true},
      {"top at the band's top, bottom inside", -1000, 100, true},
      {"top at the band's top, bottom at its bottom", -1000, 1000, false},
      {"above", -500, 100, false},
      {"bottom edge in", 950, 100, true},
      {"below", 2100, 100, false},
  };
  // Despite its name, HideObject returns true for an item that is visible.
  for (const Case& c : cases) EXPECT_EQ(ScrollHider::HideObject(c.position, c.height), c.visible) << c.name;
}

TEST(ToggleTextColor, RecoloursOnChangesOnlyAndOnlyWhatIsSet) {
  ShellScene s;
  GameObject* o = Widget(s, Canvas(s), "Tab");
  o->AddComponent<engine::Image>();
  auto* toggle = o->AddComponent<engine::Toggle>();
  auto* label = o->AddComponent<engine::Text>();
  label->color = engine::Color(1, 2, 3);
  auto* c = o->AddComponent<ToggleTextColor>();
  c->text = label;
  c->选中颜色 = engine::Color(255, 220, 0);
  c->取消颜色 = engine::Color(120, 120, 120);
  c->选中描边 = engine::Color(90, 40, 0);
  // Lets the component start before the toggle changes. No frame runs after SetIsOn, so the
  // recolouring must happen within that call.
  s.Frames(1);
  EXPECT_EQ(label->color, engine::Color(1, 2, 3)) << "the initial state is not applied";
  toggle->SetIsOn(true);
  EXPECT_EQ(label->color, engine::Color(255, 220, 0));
  EXPECT_EQ(label->outline, engine::Color(90, 40, 0));
  toggle->SetIsOn(false);
  EXPECT_EQ(label->color, engine::Color(120, 120, 120));
  EXPECT_EQ(label->outline, engine::Color(90, 40, 0)) << "no off outline set";
}

TEST(BtnPos, BobsTheSameAtAnyFrameRate) {
  float travelled[2];
  int frames[2] = {60, 30};
  for (int i = 0; i < 2; ++i) {
    ShellScene s;
    GameObject* o = Widget(s, Canvas(s), "Btn");
    o->AddComponent<BtnPos>();
    // Integer division gives 15 steps of 1/60 s but 7 of 1/30 s, about 0.233 s; the 15% tolerance
    // has to cover that gap as well as the coarser steps.
    for (int f = 0; f < frames[i] / 4; ++f) s.fe.RunFrame(1.0 / frames[i]);  // a quarter second
    travelled[i] = o->GetComponent<RectTransform>()->anchoredPosition.y;
  }
  // The tolerance scales with the distance, so without this check a button that never moved would
  // pass the comparison.
  EXPECT_GT(travelled[0], 10);
  EXPECT_NEAR(travelled[0], travelled[1], travelled[0] * 0.15f);
}

TEST(LayoutHelpers, FillCentreAndEditorOnlyObjects) {
  ShellScene s;
  GameObject* canvas = Canvas(s);
  GameObject* fill = Widget(s, canvas, "Fill");
  auto* frt = fill->GetComponent<RectTransform>();
  // With anchors stretched to the parent's corners, offsets act as margins. FillParent must clear
  // all four, HorizontalCenterInParent only the left and right ones.
  frt->anchorMin = {0, 0};
  frt->anchorMax = {1, 1};
  frt->SetOffsetMin({10, 20});
  frt->SetOffsetMax({-30, -40});
  fill->AddComponent<FillParent>();
  GameObject* centre = Widget(s, canvas, "Centre");
  auto* crt = centre->GetComponent<RectTransform>();
  crt->anchorMin = {0, 0};
  crt->anchorMax = {1, 1};
  crt->SetOffsetMin({10, 20});
  crt->SetOffsetMax({-30, -40});
  centre->AddComponent<HorizontalCenterInParent>();
  GameObject* editorOnly = Widget(s, canvas, "Gizmo");
  editorOnly->AddComponent<InActiveInGame>();
  s.Frames(2);
  EXPECT_EQ(frt->OffsetMin(), (engine::Vec2{0, 0}));
  EXPECT_EQ(frt->OffsetMax(), (engine::Vec2{0, 0}));
  EXPECT_EQ(crt->OffsetMin(), (engine::Vec2{0, 20}));
  EXPECT_EQ(crt->OffsetMax(), (engine::Vec2{0, -40}));
  EXPECT_FALSE(editorOnly->ActiveSelf());
  EXPECT_EQ(editorOnly->GetComponent<InActiveInGame>(), nullptr);
}

// The level is part of the expected text, so changing an unlock level means changing it here too.
// A tab without one gets empty labels.
TEST(LockText, ArenaAndMilitaryNameTheLevelToClear) {
  struct Case {
    MainTabs tab;
    const char* lock;
    const char* function;
  } cases[] = {
      {MainTabs::Arena, "通过第20关解锁竞技场", "竞技场"},
      {MainTabs::Military, "通过第27关解锁挑战", "挑战"},
      {MainTabs::Shop, "", ""},
  };
  for (const Case& c : cases) {
    ShellScene s;
    GameObject* o = Widget(s, Canvas(s), "Cover");
    auto* lock = o->AddComponent<engine::Text>();
    auto* function = Widget(s, o, "Function")->AddComponent<engine::Text>();
    auto* t = o->AddComponent<LockText>();
    t->tab = c.tab;
    t->lockText = lock;
    t->functionText = function;
    s.Frames(1);
    EXPECT_EQ(lock->text, c.lock);
    EXPECT_EQ(function->text, c.function);
  }
}

}  // namespace
}  // namespace siege::shell
