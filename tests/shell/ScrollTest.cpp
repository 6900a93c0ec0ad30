/*
 * Tests two ways of moving a list: a vertical one that glides on after release, and a horizontal
 * one that settles on pages. ScrollScene and PageScene build a small canvas with one view each and
 * run a frame before a test touches it. Most checks call the drag handlers directly with chosen
 * numbers, which makes the arithmetic exact. One test for each component sends real pointer input
 * through the frames instead, to show that the handlers are reached that way too.
 */
#include <gtest/gtest.h>

#include "ShellScene.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ScrollView.h"
#include "shell/Scroll.h"
#include "shell/UICenterOnChild.h"

namespace siege::shell {
namespace {

using engine::GameObject;
using engine::PointerEventData;
using engine::RectTransform;
using testing::ShellScene;

// A 1000-high window over a list of the given height, anchored at its top.
struct ScrollScene : ShellScene {
  Scroll* scroll = nullptr;
  RectTransform* content = nullptr;

  explicit ScrollScene(float contentHeight) {
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>()->Stretch();
    canvas->AddComponent<engine::Canvas>();
    GameObject* view = engine.CreateObject("Viewport", canvas);
    view->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 1000});
    view->AddComponent<engine::Image>();
    GameObject* list = engine.CreateObject("Content", view);
    content = list->AddComponent<RectTransform>();
    // Anchors and pivot at the top centre make anchoredPosition.y the distance scrolled: 0 at the
    // top, and at the bottom the content height less the window's 1000, so 4000 for a list of
    // 5000.
    content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1};
    content->sizeDelta = {400, contentHeight};
    scroll = view->AddComponent<Scroll>();
    scroll->viewport = view->GetComponent<RectTransform>();
    scroll->content = content;
    Frames(1);
  }
  // Pointer positions on the reference canvas, y down.
  static PointerEventData At(float y) {
    PointerEventData e;
    e.position = {540, y};
    return e;
  }
};

// The speed shrinks before it is applied: 10 first moves the list by 8, then 6, and so on to 1, 29
// units in all. A speed of 2 gives a single step of 1, and a speed of 1 dies without moving
// anything.
TEST(Scroll, InertiaDecaysByWholeUnits) {
  struct Case {
    const char* name;
    float velocity;
    std::vector<float> steps;
  } cases[] = {
      {"ten", 10, {8, 6, 5, 4, 3, 2, 1}},
      {"ten downwards", -10, {-8, -6, -5, -4, -3, -2, -1}},
      {"two", 2, {1}},
      {"one", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollScene s(5000);
    // Far from both ends of the 0 to 4000 range, so clamping cannot cut a step short.
    s.content->anchoredPosition.y = 2000;
    s.scroll->velocity = c.velocity;
    std::vector<float> steps;
    // Twelve frames for at most seven steps; the spare ones show that the list has come to rest.
    // Frames without movement are not recorded.
    for (int i = 0; i < 12; ++i) {
      float before = s.content->anchoredPosition.y;
      s.Frames(1);
      if (float d = s.content->anchoredPosition.y - before; d != 0) steps.push_back(d);
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(s.scroll->velocity, 0);
  }
}

// The divisor stays four even with fewer samples. One drag of 8 plus the release's 0 gives 8 / 4 =
// 2. In the second case the steps are 4, 8, 12, 16, 20 and 0, of which the last four make 48 / 4 =
// 12.
TEST(Scroll, ReleaseVelocityIsTheLastFourStepsOverFour) {
  struct Case {
    const char* name;
    std::vector<float> dragYs;  // after the press at 1000; y down, so smaller is up
    float velocity;
  } cases[] = {
      // The release adds one more sample at the last position: a step of 0.
      {"single step of 8", {992}, 2},
      {"only the last four count", {996, 988, 976, 960, 940}, (12 + 16 + 20 + 0) / 4.0f},
      {"downwards", {1012, 1024}, -(12 + 12) / 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollScene s(5000);
    s.content->anchoredPosition.y = 2000;
    PointerEventData e = ScrollScene::At(1000);
    s.scroll->OnPointerDown(e);
    for (float y : c.dragYs) {
      e = ScrollScene::At(y);
      s.scroll->OnDrag(e);
    }
    float moved = s.content->anchoredPosition.y - 2000;
    // One unit of finger movement is one unit of content: from 1000 to 940 the list moves up by
    // 60.
    EXPECT_FLOAT_EQ(moved, 1000 - c.dragYs.back()) << "the content follows the finger";
    e = ScrollScene::At(c.dragYs.back());
    s.scroll->OnEndDrag(e);
    EXPECT_FLOAT_EQ(s.scroll->velocity, c.velocity);
    // Emptied on release, so that the next drag does not average in steps of this one.
    EXPECT_TRUE(s.scroll->offsets.empty());
  }
}

TEST(Scroll, RangePositionAndClamping) {
  {
    // 800 in a window of 1000 leaves a range of 0. The normalized position is then 0, not the 1
    // that a longer list reports at its top.
    ScrollScene s(800);  // shorter than the window
    EXPECT_EQ(s.scroll->CaculateDeltaSize(), 0);
    PointerEventData e = ScrollScene::At(1000);
    s.scroll->OnPointerDown(e);
    e = ScrollScene::At(900);
    s.scroll->OnDrag(e);
    EXPECT_EQ(s.content->anchoredPosition.y, 0) << "nothing to scroll";
    EXPECT_EQ(s.scroll->verticalNormalizedPosition(), 0);
  }
  ScrollScene s(5000);
  int changes = 0;
  s.scroll->onValueChanged.AddListener([&] { ++changes; });
  EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 1) << "at the top";
  // The scale runs from 1 at the top to 0 at the bottom, so 0.25 over a range of 4000 lands at
  // 0.75 * 4000 = 3000.
  s.scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 3000);
  s.scroll->SetVerticalNormalizedPosition(-3);
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 4000);
  // The call with -3 was already clamped to 0, so this one changes nothing and raises no event.
  s.scroll->SetVerticalNormalizedPosition(0);
  EXPECT_EQ(changes, 2) << "only a change of position is told";
  s.scroll->OffsetContent(500);
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 4000) << "clamped at the bottom";
  EXPECT_EQ(changes, 3) << "an offset always tells";
  s.scroll->OffsetContent(-9000);
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 0);

  // The wheel moves by its steps times the sensitivity and counts as a step of the average.
  s.scroll->scrollSensitivity = 30;
  PointerEventData wheel;
  wheel.scrollDelta = {0, 2};
  // Two wheel steps at 30 each make 60.
  s.scroll->OnScroll(wheel);
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 60);
  // The offsets of 500 and -9000 above left no sample here; the wheel's step did.
  EXPECT_EQ(s.scroll->offsets, std::vector<float>{60});
}

TEST(Scroll, RealPointerDragThrowsTheListOn) {
  ScrollScene s(5000);
  s.fe.GetInput().PointerDown({540, 1200});
  s.Frames(1);
  // Five moves of 30, from 1200 up to 1050, carry the list 150 units. The check after the release
  // leaves one unit of slack.
  for (float y = 1170; y >= 1050; y -= 30) {
    s.fe.GetInput().PointerMove({540, y});
    s.Frames(1);
  }
  s.fe.GetInput().PointerUp({540, 1050});
  s.Frames(1);
  float released = s.content->anchoredPosition.y;
  EXPECT_GT(released, 150 - 1) << "followed the finger up";
  s.Frames(30);
  EXPECT_GT(s.content->anchoredPosition.y, released) << "and glided on";
}

// Five pages in a horizontal view 1000 wide over 5000 of content.
struct PageScene : ShellScene {
  UICenterOnChild* pages = nullptr;
  engine::ScrollView* view = nullptr;
  int ends = 0;

  PageScene() {
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>()->Stretch();
    canvas->AddComponent<engine::Canvas>();
    GameObject* v = engine.CreateObject("Pages", canvas);
    v->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {1000, 600});
    v->AddComponent<engine::Image>();
    GameObject* c = engine.CreateObject("Content", v);
    auto* crt = c->AddComponent<RectTransform>();
    crt->anchorMin = crt->anchorMax = crt->pivot = {0, 1};
    crt->sizeDelta = {5000, 600};
    view = v->AddComponent<engine::ScrollView>();
    view->horizontal = true;
    view->vertical = false;
    view->content = crt;
    // Kept inactive while the component is added, so that pageCount is already 5 when the
    // component comes alive with the object.
    v->SetActive(false);
    pages = v->AddComponent<UICenterOnChild>();
    pages->pageCount = 5;
    v->SetActive(true);
    pages->EndDragAction.AddListener([this] { ++ends; });
    Frames(1);
  }
  // Plants the position, distance and time of a drag instead of measuring them. They are set after
  // OnBeginDrag, so that the start of the drag cannot overwrite them. No frame runs, so the result
  // is the decision alone, without the glide.
  void EndDragAt(float position, float offsetX, float dragTime) {
    PointerEventData e;
    pages->OnBeginDrag(e);
    view->SetHorizontalNormalizedPosition(position);
    pages->offsetX = offsetX;
    pages->dragTime = dragTime;
    pages->OnEndDrag(e);
  }
};

// Page i of n sits at i / (n - 1): with five pages, page 3 is at 0.75. A single page would give 0
// / 0 and has to be placed at 0.
TEST(UICenterOnChild, PagesSitEvenlyAndASinglePageDoesNotDivideByZero) {
  PageScene s;
  EXPECT_EQ(s.pages->pageArray, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(s.pages->GetTotalPages(), 5);
  s.pages->InitPageArray(5, 3);
  EXPECT_FLOAT_EQ(s.pages->targetPagePosition, 0.75f);
  s.pages->InitPageArray(1, 0);
  EXPECT_EQ(s.pages->pageArray, (std::vector<float>{0}));
  EXPECT_EQ(s.pages->targetPagePosition, 0);
}

// A release at 0.55 is nearest to 0.5, page 2. A flick then steps one page from there, back for a
// positive offsetX and forward for a negative one. It takes less than 0.3 s and enough distance:
// 20 counts, 5 does not.
TEST(UICenterOnChild, ReleaseSnapsToTheNearestPageAndAQuickFlickStepsOneFurther) {
  struct Case {
    const char* name;
    float position, offsetX, dragTime;
    // One event for the snap and a second for the flick's step, even when there is no further page
    // to step to.
    int page, endDragEvents;
  } cases[] = {
      {"slow drag snaps", 0.55f, 20, 0.5f, 2, 1},
      {"short quick drag to the right ends a page before", 0.55f, 20, 0.2f, 1, 2},
      {"quick drag to the left goes on a page", 0.55f, -20, 0.2f, 3, 2},
      {"too little movement is no flick", 0.55f, 5, 0.1f, 2, 1},
      {"exactly 0.3 s is no flick", 0.55f, 20, 0.3f, 2, 1},
      {"a tie goes to the lower page", 0.375f, 0, 0.5f, 1, 1},
      {"flick past the last page stays but still tells", 1, -20, 0.1f, 4, 2},
      {"flick before the first page stays but still tells", 0, 20, 0.1f, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageScene s;
    engine::LogCapture log;
    s.EndDragAt(c.position, c.offsetX, c.dragTime);
    EXPECT_EQ(s.pages->GetCurrentPageIndex(), c.page);
    EXPECT_FLOAT_EQ(s.pages->targetPagePosition, s.pages->pageArray[static_cast<size_t>(c.page)]);
    EXPECT_EQ(s.ends, c.endDragEvents);
    // Distance and time are cleared, so a finished flick cannot count towards the next drag.
    EXPECT_EQ(s.pages->offsetX, 0);
    EXPECT_EQ(s.pages->dragTime, 0);
    EXPECT_EQ(log.Count("   "), 1) << "offset and time logged";
  }
}

// At the last page the index stays put, yet the event is still raised, so a listener hears of
// every press.
TEST(UICenterOnChild, ToRightOnTheLastPageStillRaisesEndDrag) {
  PageScene s;
  s.pages->SetCurrentPageIndex(4);
  s.pages->ToRight();
  EXPECT_EQ(s.pages->GetCurrentPageIndex(), 4);
  EXPECT_EQ(s.ends, 1);
  s.pages->ToLeft();
  EXPECT_EQ(s.pages->GetCurrentPageIndex(), 3);
  EXPECT_EQ(s.ends, 2);
}

TEST(UICenterOnChild, RealFlickReadsMouseXAndTheViewGlidesToThePage) {
  PageScene s;
  std::vector<float> seen;
  s.pages->DragingAction.AddListener([&](float p) { seen.push_back(p); });
  s.pages->SetCurrentPageIndex(2);
  s.Seconds(2);
  EXPECT_NEAR(s.view->HorizontalNormalizedPosition(), 0.5f, 1e-3) << "glided to page 2";
  // A quick swipe to the left: 300 pixels in 5 frames.
  s.fe.GetInput().PointerDown({700, 960});
  s.Frames(1);
  for (int i = 1; i <= 5; ++i) {
    s.fe.GetInput().PointerMove({700.0f - 60 * i, 960});
    s.Frames(1);
  }
  s.fe.GetInput().PointerUp({400, 960});
  // The page is decided in the frame of the release; the view takes longer to get there, hence the
  // two seconds that follow.
  s.Frames(1);
  EXPECT_EQ(s.pages->GetCurrentPageIndex(), 3);
  s.Seconds(2);
  EXPECT_NEAR(s.view->HorizontalNormalizedPosition(), 0.75f, 1e-3);
  EXPECT_FALSE(seen.empty());
  // The listener hears positions during the glide as well, the last of them at the page itself.
  EXPECT_NEAR(seen.back(), 0.75f, 1e-3);
}

}  // namespace
}  // namespace siege::shell
