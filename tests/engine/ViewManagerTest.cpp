/*
 * Checks how ViewManager builds, shows, hides, stacks and queues popups, driven by scripted taps,
 * back key presses and fixed time steps. A test registers a template under a name and gets popups
 * from it, either the shared instance through Show and Fetch or separate ones through NewInstance.
 * Scene then runs FrontEnd frames so that input, tweens and timers advance together. Hiding takes
 * effect in two stages: IsShowing turns false at once, while the object stays active until its
 * animation ends, so the tests wait between steps.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"

namespace siege::engine {
namespace {

constexpr double kStep = 1.0 / 60;
// Tap points for the popup below. The OK button is centred 150 under the middle, at y 960 + 150 =
// 1110. The panel covers x 140 to 940 and y 710 to 1210, so (200, 760) hits it clear of the
// button, and (50, 50) misses it.
const Vec2 kButton{540, 1110}, kPanel{200, 760}, kBackdrop{50, 50};

// A panel of 800×500 in the middle: two labels and an OK button near its bottom.
PopupTemplate TwoLabelPopup() {
  PopupTemplate t;
  // Captures nothing, so one template can build several independent popups.
  t.build = [](Popup& p) {
    GameObject* c = p.Container();
    c->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {800, 500});
    c->AddComponent<Image>()->sprite = "panel";
    for (int i = 0; i < 2; ++i) {
      GameObject* l = GameObject::Create("Label" + std::to_string(i), c);
      l->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 150.0f - 100 * i}, {700, 80});
      auto* text = l->AddComponent<Text>();
      text->raycastTarget = false;
      // The order of these calls fixes the label indexes: the text passed first goes to the upper
      // label.
      p.AddLabel(text);
    }
    GameObject* b = GameObject::Create("OK", c);
    b->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -150}, {300, 100});
    b->AddComponent<Image>()->sprite = "btn_green";
    // Has no listener of its own, so a tap on it closes the popup only through the close rules.
    b->AddComponent<Button>();
  };
  return t;
}

// A headless front end with the view manager. The engine is declared first because the front end
// is built on it and must be gone before it.
struct Scene {
  Engine engine;
  FrontEnd fe{engine, [] {
                FrontEnd::Options o;
                o.headless = true;
                o.soundsDir = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets" / "sounds";
                return o;
              }()};
  ViewManager& vm = ViewManager::Instance();

  // The body runs before the members are destroyed, so tweens end while the objects they animate
  // still exist.
  ~Scene() { fe.Tweens().KillAll(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) fe.RunFrame(kStep);
  }
  // Adding 0.5 rounds to the nearest whole frame, so 0.4 s gives 24 frames even if the division
  // lands just under 24.
  void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }
  void Tap(Vec2 p) {
    fe.GetInput().Tap(p);
    Frames(1);
  }
  // Press and release go into the same frame, so no key is left held for the next call.
  void Back() {
    fe.GetInput().KeyDown(Key::Escape);
    fe.GetInput().KeyUp(Key::Escape);
    Frames(1);
  }
};

TEST(ViewManager, ShowFillsLabelsInOrderAndTooFewLabelsThrowsBeforeShowing) {
  Scene s;
  s.vm.Register("两行", TwoLabelPopup());
  // Three texts for two labels: the count is checked before the popup is shown, so the failed call
  // leaves nothing on screen.
  EXPECT_THROW(s.vm.Show("两行", {"a", "b", "c"}), std::out_of_range);
  EXPECT_FALSE(s.vm.IsShowing("两行"));
  Popup* p = s.vm.Fetch("两行");
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->GetGameObject()->ActiveSelf()) << "nothing was shown";
  EXPECT_EQ(s.vm.Show("两行", {"标题", "正文"}), p) << "the instance is reused";
  EXPECT_EQ(p->Label(0)->text, "标题");
  EXPECT_EQ(p->Label(1)->text, "正文");
  EXPECT_TRUE(s.vm.IsShowing("两行"));
  EXPECT_EQ(s.vm.Fetch("没有"), nullptr);
}

TEST(ViewManager, ScaleInWithOutBackThenHideAnimationThenHideFinishedOnce) {
  Scene s;
  s.vm.Register("p", TwoLabelPopup());
  Popup* p = s.vm.Show("p");
  auto* panel = p->Container()->GetComponent<RectTransform>();
  auto* dim = p->Overlay()->GetComponent<Image>();
  // The scale starts at 0 within Show itself, so the popup is not seen at full size before its
  // first frame.
  EXPECT_FLOAT_EQ(panel->localScale.x, 0);
  float peak = 0;
  for (int i = 0; i < 18; ++i) {
    s.Frames(1);
    // Sampled every frame because the overshoot is gone by the end, when the scale is back at 1.
    peak = std::max(peak, panel->localScale.x);
  }
  EXPECT_GT(peak, 1.01f) << "out-back overshoots";
  EXPECT_NEAR(panel->localScale.x, 1, 1e-4);
  EXPECT_NEAR(dim->Alpha(), 0.6f, 0.01f);
  EXPECT_EQ(p->State(), PopupState::Shown);

  int finished = 0;
  p->OnHideFinished().AddListener([&] { ++finished; });
  p->Hide();
  EXPECT_FALSE(s.vm.IsShowing("p"));
  // Six frames are 0.1 s, too short for the hide animation; with the 0.2 s below it has had 0.3 s.
  s.Frames(6);
  EXPECT_EQ(finished, 0) << "the hide animation is still running";
  EXPECT_TRUE(p->GetGameObject()->ActiveSelf());
  s.Seconds(0.2);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(p->GetGameObject()->ActiveSelf());
  s.vm.Show("p");
  s.Seconds(0.4);
  // The listener added for the first show is not called for this hide, so code that needs the
  // event must add it for each show.
  p->Hide();
  s.Seconds(0.4);
  EXPECT_EQ(finished, 1) << "hide listeners last one show";
}

TEST(ViewManager, EachCloseRuleClosesOnlyWhenSwitchedOn) {
  // The first four rules are button, container, overlay and anywhere, in that order. The
  // "container off" and "overlay off" rows switch on other rules as well, to show that those do
  // not react to a tap in the wrong place.
  struct Case {
    const char* name;
    PopupCloseRules rules;
    Vec2 tap;
    bool closes;
  } cases[] = {
      {"button on", {true, false, false, false, false}, kButton, true},
      {"button off", PopupCloseRules::None(), kButton, false},
      {"container on", {false, true, false, false, false}, kPanel, true},
      {"container off", {true, false, true, false, true}, kPanel, false},
      {"overlay on", {false, false, true, false, false}, kBackdrop, true},
      {"overlay off", {true, true, false, false, true}, kBackdrop, false},
      {"anywhere on panel", {false, false, false, true, false}, kPanel, true},
      {"anywhere on backdrop", {false, false, false, true, false}, kBackdrop, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.vm.Register("p", TwoLabelPopup());
    Popup* p = s.vm.Show("p");
    // Changes the rules of this live popup after it is shown; they apply to the next tap.
    p->Close() = c.rules;
    // Lets the scale-in finish, since the tap points only fit the panel at full size.
    s.Seconds(0.4);
    s.Tap(c.tap);
    EXPECT_EQ(!p->IsShowing(), c.closes);
  }
}

TEST(ViewManager, AnywhereSeesTapsWithoutABackdropButNotTheTapThatOpenedIt) {
  Scene s;
  PopupTemplate t = TwoLabelPopup();
  t.overlay = false;
  // Only the anywhere rule is on, so nothing else can explain the close below.
  t.close = {false, false, false, true, false};
  s.vm.Register("tip", std::move(t));
  // Something of the game under the popup, and a button that opens it.
  GameObject* canvas = s.engine.CreateObject("Game");
  canvas->AddComponent<RectTransform>()->Stretch();
  canvas->AddComponent<Canvas>();
  GameObject* open = s.engine.CreateObject("Open", canvas);
  open->AddComponent<RectTransform>()->Place({0, 1}, {100, -100}, {150, 150});
  open->AddComponent<Image>();
  int opened = 0;
  open->AddComponent<Button>()->onClick.AddListener([&] {
    ++opened;
    s.vm.Show("tip");
  });
  // The popup opens inside this tap's own click handler, so the same tap must not count as one
  // made anywhere.
  s.Tap({100, 100});
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(s.vm.IsShowing("tip"));
  // Hits neither the panel, which ends at y 1210, nor the opening button, yet still closes the
  // popup.
  s.Tap({900, 1800});
  EXPECT_FALSE(s.vm.IsShowing("tip"));
}

TEST(ViewManager, AutoHideRunsOnRealTimeWithAPerShowDelay) {
  Scene s;
  PopupTemplate t = TwoLabelPopup();
  t.autoHide = true;
  s.vm.Register("p", std::move(t));
  s.engine.Time().SetTimeScale(0);  // a paused game still loses its notices
  s.vm.Show("p");
  // 117 frames, just short of 2 s; the six frames after it carry the time to 2.05 s.
  s.Seconds(1.95);
  EXPECT_TRUE(s.vm.IsShowing("p"));
  s.Seconds(0.1);
  EXPECT_FALSE(s.vm.IsShowing("p")) << "2 s by default";

  s.Seconds(0.5);
  Popup* p = s.vm.Show("p");
  // Has to follow Show, because showing puts the template's delay back.
  p->SetAutoHide(1);
  s.Seconds(0.95);
  EXPECT_TRUE(p->IsShowing());
  s.Seconds(0.1);
  EXPECT_FALSE(p->IsShowing());

  s.Seconds(0.5);
  s.vm.Show("p");
  EXPECT_FLOAT_EQ(p->AutoHideSeconds(), 2) << "the next show is back to the template's delay";
  s.Seconds(1);
  s.vm.Show("p");  // showing again restarts the count
  // By now 2.5 s have passed since the first show but only 1.5 s since the second, so the popup
  // stays only if the count was restarted.
  s.Seconds(1.5);
  EXPECT_TRUE(p->IsShowing());
}

TEST(ViewManager, StackedPopupsCloseFrontFirstOnTheBackKey) {
  Scene s;
  s.vm.Register("a", TwoLabelPopup());
  s.vm.Register("b", TwoLabelPopup());
  PopupTemplate tip = TwoLabelPopup();
  // This popup can show without holding back the exit on the back key.
  tip.suspendsBack = false;
  s.vm.Register("tip", std::move(tip));
  Popup* a = s.vm.Show("a");
  Popup* b = s.vm.Show("b");
  EXPECT_EQ(s.vm.TopShowing(), b);
  EXPECT_GT(b->GetGameObject()->GetSiblingIndex(), a->GetGameObject()->GetSiblingIndex());
  EXPECT_TRUE(s.vm.AnyShowingThatSuspendsBack());
  s.Seconds(0.4);
  s.Tap(kBackdrop);  // the front backdrop takes it; the one behind keeps showing
  EXPECT_FALSE(b->IsShowing());
  EXPECT_TRUE(a->IsShowing());
  // Only one frame has passed since the tap closed it, so it is shown again while its hide
  // animation is still running.
  s.vm.Show("b");
  s.Back();
  EXPECT_FALSE(b->IsShowing());
  EXPECT_TRUE(a->IsShowing());
  EXPECT_TRUE(s.vm.AnyShowingThatSuspendsBack());

  a->Close().onBackKey = false;
  s.Back();
  EXPECT_TRUE(a->IsShowing()) << "back key switched off";
  a->Close().onBackKey = true;
  s.Back();
  EXPECT_FALSE(a->IsShowing());
  EXPECT_TRUE(s.vm.AnyShowingThatSuspendsBack()) << "the press that closed it is not an exit press";
  // The hold lasts for the frame of the closing press only.
  s.Frames(1);
  EXPECT_FALSE(s.vm.AnyShowingThatSuspendsBack());
  s.vm.Show("tip");
  EXPECT_FALSE(s.vm.AnyShowingThatSuspendsBack()) << "a tip leaves the back key to the exit";
}

TEST(ViewManager, NewInstancesShowTogetherAndGoOnceHidden) {
  Scene s;
  s.vm.Register("奖励", TwoLabelPopup());
  // Fetched first, so that the new instances can be compared with the shared one.
  Popup* shared = s.vm.Fetch("奖励");
  Popup* a = s.vm.NewInstance("奖励");
  Popup* b = s.vm.NewInstance("奖励");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_NE(a, shared);
  EXPECT_EQ(s.vm.Fetch("奖励"), shared) << "the shared instance stays the one fetched";
  // Fewer texts than labels are accepted; only too many throw.
  a->SetLabels({"一"});
  b->SetLabels({"二"});
  a->Show();
  b->Show();
  EXPECT_EQ(s.vm.ShowingCount(), 2);
  EXPECT_EQ(s.vm.TopShowing(), b);
  // The handles can still be asked after their popup is destroyed, when a and b may no longer be
  // used.
  Handle<Popup> ha(a), hb(b);
  int hidden = 0;
  a->OnHideFinished().AddListener([&] { ++hidden; });
  a->Hide();
  s.Seconds(0.4);
  EXPECT_EQ(hidden, 1) << "its listeners ran before it went";
  EXPECT_FALSE(ha.Get()) << "a hidden one-shot instance is destroyed";
  ASSERT_TRUE(hb.Get());
  EXPECT_EQ(hb->Label(0)->text, "二");
  EXPECT_TRUE(s.vm.IsShowing("奖励"));
  // Hiding by name also reaches b, which is not the shared instance.
  s.vm.Hide("奖励");
  s.Seconds(0.4);
  EXPECT_FALSE(hb.Get());
  EXPECT_EQ(s.vm.NewInstance("没有"), nullptr);
}

TEST(ViewManager, QueuedPopupsShowOneAtATimeInOrder) {
  Scene s;
  s.vm.Register("p", TwoLabelPopup());
  s.vm.Register("q", TwoLabelPopup());
  Popup* first = s.vm.NewInstance("p");
  Popup* gone = s.vm.NewInstance("p");
  Popup* third = s.vm.Fetch("q");
  // Taken up front because the first popup is destroyed once hidden, while the shared one lives
  // on.
  Handle<Popup> h1(first), h3(third);
  // Nothing is queued yet, so this one shows at once and the next two wait behind it.
  s.vm.ShowQueued(first);
  s.vm.ShowQueued(gone);
  s.vm.ShowQueued(third);
  EXPECT_TRUE(first->IsShowing());
  EXPECT_FALSE(third->IsShowing());
  EXPECT_EQ(s.vm.WaitingCount(), 2);
  s.engine.Destroy(gone->GetGameObject());
  s.Frames(1);
  EXPECT_EQ(s.vm.WaitingCount(), 1) << "a destroyed popup no longer waits";
  // A popup shown outside the queue does not hold it up or jump it.
  Popup* loose = s.vm.Show("q");
  // The loose popup is the very instance still waiting in the queue, and showing and hiding it
  // must not use up its place.
  EXPECT_EQ(loose, third);
  loose->Hide();
  s.Seconds(0.4);
  EXPECT_EQ(s.vm.WaitingCount(), 1);
  h1->Hide();
  // The next popup comes up only once the hide has finished, so the wait covers the animation.
  s.Seconds(0.4);
  EXPECT_FALSE(h1.Get());
  EXPECT_TRUE(h3->IsShowing()) << "skips the destroyed one and shows the next";
  EXPECT_EQ(s.vm.WaitingCount(), 0);
  h3->Hide();
  s.Seconds(0.4);
  Popup* later = s.vm.NewInstance("p");
  s.vm.ShowQueued(later);
  EXPECT_TRUE(later->IsShowing()) << "an empty queue shows at once";
}

}  // namespace
}  // namespace siege::engine
