/*
 * Checks the small interface behaviours one at a time, each in a fresh ShellScene with a canvas
 * and a few widgets. A test attaches the behaviour, steps frames or seconds, sometimes feeds
 * pointer input, and reads the effect from the object it sits on. Much of it turns on timing: what
 * happens at once on a call or on enabling, and what waits for a later frame. Several tests set an
 * object inactive before adding the behaviour, so that its fields are filled before enabling
 * starts it.
 */
#include <gtest/gtest.h>

#include "ShellScene.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "shell/AnimateOnEnable.h"
#include "shell/Blockable.h"
#include "shell/ConnectRawImageAndCamera.h"
#include "shell/DelayEnable.h"
#include "shell/DelayEnableSelf.h"
#include "shell/DirtyAwareBehaviour.h"
#include "shell/ImageUtils.h"
#include "shell/ShakeUtils.h"
#include "shell/UIChuanTou.h"
#include "shell/UIClickDetector.h"
#include "shell/UIScaleOnPad.h"
#include "shell/UIWiggle.h"

namespace siege::shell {
namespace {

using engine::GameObject;
using engine::RectTransform;
using testing::Canvas;
using testing::ShellScene;
using testing::Widget;

// Counts the two hooks separately, since the base class calls Reload only when marked but DoUpdate
// on every frame.
struct CountingView : DirtyAwareBehaviour {
  int reloads = 0, updates = 0;
  void Reload() override { ++reloads; }
  void DoUpdate() override { ++updates; }
};

TEST(DirtyAwareBehaviour, ReloadsOncePerFrameHoweverOftenMarked) {
  ShellScene s;
  auto* view = Widget(s, Canvas(s), "View")->AddComponent<CountingView>();
  s.Frames(1);
  EXPECT_EQ(view->reloads, 1) << "a new view fills itself in its first frame";
  s.Frames(1);
  EXPECT_EQ(view->reloads, 1);
  // Marks do not queue: three calls in a row cost one reload in the next frame.
  view->Invalidate();
  view->Invalidate();
  view->Invalidate();
  EXPECT_EQ(view->reloads, 1) << "not before the next frame";
  s.Frames(1);
  EXPECT_EQ(view->reloads, 2);
  view->Invalidate();
  // Reloads inside the call and clears the pending mark as well, so the next frame does not repeat
  // the work.
  view->InvalidateNow();
  EXPECT_EQ(view->reloads, 3);
  s.Frames(1);
  EXPECT_EQ(view->reloads, 3) << "the mark was cleared by the immediate reload";
  view->ReloadIfDirty();
  EXPECT_EQ(view->reloads, 3);
  // Four single frames were run above, against three reloads.
  EXPECT_EQ(view->updates, 4) << "DoUpdate every frame";
}

TEST(UIWiggle, SwingsBetweenThreeDegreesAndReturnsToZeroWhenDisabled) {
  ShellScene s;
  GameObject* o = Widget(s, Canvas(s), "Icon");
  auto* rt = o->GetComponent<RectTransform>();
  auto* wiggle = o->AddComponent<UIWiggle>();
  s.Frames(3);  // the first half swing takes 0.05 s
  EXPECT_NEAR(rt->rotationZ, -3, 1e-4);
  // Both start at rest, so each bound is reached only if the icon really swings to that side
  // within the 60 frames.
  float lo = 0, hi = 0;
  for (int i = 0; i < 60; ++i) {
    s.Frames(1);
    lo = std::min(lo, rt->rotationZ);
    hi = std::max(hi, rt->rotationZ);
  }
  EXPECT_NEAR(lo, -3, 1e-4);
  EXPECT_NEAR(hi, 3, 1e-4);
  wiggle->SetEnabled(false);
  // At three frames for 0.05 s, the 0.1 s return takes six frames; the seventh is spare.
  s.Frames(7);
  EXPECT_NEAR(rt->rotationZ, 0, 1e-4) << "back to rest within 0.1 s";
  s.Frames(30);
  EXPECT_NEAR(rt->rotationZ, 0, 1e-4) << "and stays there";
  wiggle->SetEnabled(true);
  s.Frames(1);
  EXPECT_LT(rt->rotationZ, 0) << "starts again with the swing to -3°";
}

TEST(ShakeUtils, TwoShakesAndOneStopLeaveOneWiggle) {
  ShellScene s;
  GameObject* o = Widget(s, Canvas(s), "Btn");
  ShakeUtils::StopShake(o);  // none yet: nothing happens
  ShakeUtils::Shake(o);
  ShakeUtils::Shake(o);
  // Each Shake adds its own component, even on an object that already shakes. Calls therefore have
  // to be paired with StopShake, or a wiggle stays behind.
  EXPECT_EQ(o->GetComponents<UIWiggle>().size(), 2u);
  ShakeUtils::StopShake(o);
  // The removal is checked a frame later, since a destroyed component need not be gone within the
  // call.
  s.Frames(1);
  EXPECT_EQ(o->GetComponents<UIWiggle>().size(), 1u);
  ShakeUtils::StopShake(o);
  ShakeUtils::Shake(nullptr);
  s.Frames(1);
  EXPECT_TRUE(o->GetComponents<UIWiggle>().empty());
}

TEST(ImageUtils, SetGraySwitchesTheGreyLook) {
  ShellScene s;
  auto* image = Widget(s, Canvas(s), "Icon")->AddComponent<engine::Image>();
  ImageUtils::SetGray(image, true);
  EXPECT_TRUE(image->grey);
  ImageUtils::SetGray(image, false);
  EXPECT_FALSE(image->grey);
  // A null image is accepted and ignored, so callers need no check of their own.
  ImageUtils::SetGray(nullptr, true);
}

TEST(AnimateOnEnable, PopsInOnceToItsOwnScale) {
  ShellScene s;
  GameObject* o = Widget(s, Canvas(s), "Card");
  auto* rt = o->GetComponent<RectTransform>();
  // Uneven on purpose: an animation that ended at a plain scale of 1 would fail on x.
  rt->localScale = {2, 1};
  o->SetActive(false);
  o->AddComponent<AnimateOnEnable>();
  o->SetActive(true);
  // The scale drops to zero within the enabling call, so the card does not flash at full size for
  // a frame.
  EXPECT_EQ(rt->localScale, (engine::Vec2{0, 0}));
  s.Seconds(0.35);
  EXPECT_NEAR(rt->localScale.x, 2, 1e-4);
  EXPECT_NEAR(rt->localScale.y, 1, 1e-4);
  o->SetActive(false);
  o->SetActive(true);
  // No time passes after the second enabling, so a restarted animation would still show a scale of
  // zero here.
  EXPECT_NEAR(rt->localScale.x, 2, 1e-4) << "not on later enablings";
}

TEST(DelayEnable, WaitsAddUpAndDelayEnableSelfShowsItselfLater) {
  ShellScene s;
  GameObject* canvas = Canvas(s);
  GameObject* a = Widget(s, canvas, "A");
  GameObject* b = Widget(s, canvas, "B");
  GameObject* host = Widget(s, canvas, "Host");
  // Inactive until the items are filled in, because enabling the host is what starts the waits.
  host->SetActive(false);
  auto* d = host->AddComponent<DelayEnable>();
  // Each wait starts when the one before it ends: A appears at 0.5 s and B at 0.5 + 1.0 = 1.5 s.
  // The checks below fall at 0.45, 0.55, 0.85, 1.40 and 1.55 s, so B still being hidden at 1.40
  // rules out waits counted from the start.
  d->items = {{0.5f, {a}}, {1.0f, {b}}};
  GameObject* late = Widget(s, canvas, "Late");
  late->SetActive(false);
  late->AddComponent<DelayEnableSelf>()->delay = 0.8f;
  host->SetActive(true);
  late->SetActive(true);
  EXPECT_FALSE(a->ActiveSelf());
  // Activating the object makes it hide itself again. An inactive object cannot run its own wait,
  // so the 0.8 s are counted elsewhere.
  EXPECT_FALSE(late->ActiveSelf()) << "hidden at once";
  s.Seconds(0.45);
  EXPECT_FALSE(a->ActiveSelf());
  s.Seconds(0.1);
  EXPECT_TRUE(a->ActiveSelf());
  s.Seconds(0.3);
  EXPECT_TRUE(late->ActiveSelf()) << "shown by the always-active host";
  s.Seconds(0.55);
  EXPECT_FALSE(b->ActiveSelf());
  s.Seconds(0.15);
  EXPECT_TRUE(b->ActiveSelf());
}

TEST(UIChuanTou, TapsOnTheOverlayReachTheButtonBelow) {
  ShellScene s;
  GameObject* canvas = Canvas(s);
  GameObject* button = Widget(s, canvas, "Button", {0, 0}, {300, 120});
  button->AddComponent<engine::Image>();
  int clicks = 0, through = 0;
  button->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  // Created after the button and stretched over the canvas, so it lies on top and would normally
  // swallow the tap.
  GameObject* overlay = s.engine.CreateObject("Overlay", canvas);
  overlay->AddComponent<RectTransform>()->Stretch();
  overlay->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 120);
  overlay->AddComponent<UIChuanTou>()->onClick.AddListener([&] { ++through; });
  // The middle of the screen. The 300 by 120 button covers x 390 to 690 and y 900 to 1020, so this
  // point hits it and (100, 100) below misses. The overlay's own click fires both times.
  s.Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(through, 1);
  s.Tap({100, 100});
  EXPECT_EQ(clicks, 1) << "nothing below there";
  EXPECT_EQ(through, 2);
}

TEST(UIClickDetector, DownCountsOnlyWhenNothingElseIsUnderThePointer) {
  ShellScene s;
  GameObject* canvas = Canvas(s);
  GameObject* board = s.engine.CreateObject("Board", canvas);
  board->AddComponent<RectTransform>()->Stretch();
  board->AddComponent<engine::Image>();
  auto* detector = board->AddComponent<UIClickDetector>();
  // A child of the board, yet it still counts as something else under the pointer.
  GameObject* card = Widget(s, board, "Card", {0, 0}, {300, 300});
  card->AddComponent<engine::Image>();
  s.fe.GetInput().PointerDown({100, 100});
  s.Frames(1);
  EXPECT_TRUE(detector->isMouseDown) << "the board alone";
  // Released first, so the false expected at the end comes from the second press and is not left
  // over from the first.
  s.fe.GetInput().PointerUp({100, 100});
  s.Frames(1);
  EXPECT_FALSE(detector->isMouseDown);
  s.fe.GetInput().PointerDown({540, 960});
  s.Frames(1);
  EXPECT_FALSE(detector->isMouseDown) << "a card lies over the board there";
}

TEST(UIScaleOnPad, OnlyWideScreensAreScaled) {
  // Width over height decides: 1536 / 2048 is 0.75 and counts as wide, 1080 / 1920 is about 0.56
  // and does not. A size of zero is answered with false.
  EXPECT_TRUE(UIScaleOnPad::IsWideScreen(1536, 2048));
  EXPECT_FALSE(UIScaleOnPad::IsWideScreen(1080, 1920));
  EXPECT_FALSE(UIScaleOnPad::IsWideScreen(0, 0));
}

TEST(Blockable, ShowsTheCoverExactlyWhileBlocked) {
  ShellScene s;
  GameObject* canvas = Canvas(s);
  GameObject* content = Widget(s, canvas, "Content");
  GameObject* cover = Widget(s, canvas, "Cover");
  auto* b = cover->AddComponent<Blockable>();
  b->toHide = content;
  s.Frames(1);
  EXPECT_FALSE(cover->ActiveSelf());
  EXPECT_TRUE(content->ActiveSelf());
  // The cover is inactive at this point, so the switch has to happen inside the call; an inactive
  // object gets no update in which to do it.
  b->SetIsBlocked(true);
  EXPECT_TRUE(cover->ActiveSelf());
  EXPECT_FALSE(content->ActiveSelf());
}

TEST(ConnectRawImageAndCamera, MakesTheTextureOnceAndReleasesItWithTheObject) {
  ShellScene s;
  GameObject* o = Widget(s, Canvas(s), "Portrait");
  auto* image = o->AddComponent<engine::Image>();
  engine::Camera camera;
  auto* c = o->AddComponent<ConnectRawImageAndCamera>();
  // All three fields are set before the first frame, the one in which the texture is made.
  c->outputImage = image;
  c->renderCamera = &camera;
  c->textureWidthHeightDepth = {256, 384, 24};
  s.Frames(1);
  // Holding a share keeps the texture object readable after its owner is destroyed, which the
  // released check at the end needs.
  std::shared_ptr<RenderTexture> tex = c->CameraTarget();
  ASSERT_TRUE(tex);
  EXPECT_EQ(c->ImageTexture(), tex);
  EXPECT_EQ(tex->width, 256);
  EXPECT_EQ(tex->height, 384);
  EXPECT_EQ(tex->depth, 24);
  s.engine.Destroy(o);
  s.Frames(1);
  EXPECT_TRUE(tex->released);
}

}  // namespace
}  // namespace siege::shell
