/*
 * Drives easing curves, single tweens and sequences by hand-fed time steps and checks the values
 * they write. A tween reads its start through a getter and writes through a setter, so the tests
 * watch plain local variables, which must outlive the manager's last Update. Nothing moves between
 * Update calls, which makes each expected value a sum of the steps so far.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/TweenManager.h"

namespace siege::engine {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so its values must be contiguous, and a curve declared after
  // OutBounce would not be covered.
  for (int e = 0; e <= int(Ease::OutBounce); ++e) {
    SCOPED_TRACE(e);
    EXPECT_NEAR(EaseValue(Ease(e), 0), 0, 1e-5);
    EXPECT_NEAR(EaseValue(Ease(e), 1), 1, 1e-5);
    EXPECT_NEAR(EaseValue(Ease(e), -1), 0, 1e-5) << "clamped";
  }
  // Only the input is clamped. The Back curves leave the range 0 to 1 on the way, so code using
  // them must accept such values.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f) << "overshoots";
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
  EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.5f), 0.5f, 1e-6);
  EXPECT_NEAR(EaseValue(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
}

struct Probe {
  float value = 0;
  std::vector<std::string> log;
};

TEST(Tween, DelayDurationAndCompletion) {
  TweenManager m;
  Probe p;
  auto t = m.To([&] { return p.value; }, [&](float v) { p.value = v; }, 10, 1.0f);
  t->SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { p.log.push_back("done"); });
  // The delay ends inside the second step, and the rest of that step counts: 0.75 s in all is 0.25
  // s of tweening, or 2.5 of 10. The last step repeats the end state to show that completion is
  // reported once.
  struct Step {
    float dt, value;
    bool done;
  } steps[] = {
      {0.25f, 0, false}, {0.5f, 2.5f, false}, {0.5f, 7.5f, false}, {0.5f, 10, true}, {0.5f, 10, true}};
  for (const Step& s : steps) {
    m.Update(s.dt, s.dt);
    EXPECT_NEAR(p.value, s.value, 1e-4);
    EXPECT_EQ(!p.log.empty(), s.done);
  }
  EXPECT_EQ(p.log.size(), 1u);
  EXPECT_EQ(m.ActiveCount(), 0);
}

TEST(Tween, UnscaledIgnoresTheTimeScale) {
  TweenManager m;
  float scaled = 0, real = 0;
  m.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1)->SetEase(Ease::Linear);
  m.To([&] { return real; }, [&](float v) { real = v; }, 1, 1)->SetEase(Ease::Linear).SetUpdate(true);
  FrameTime time;
  // With the scale at 0 only the tween marked by SetUpdate(true) advances, by the real half
  // second.
  time.SetTimeScale(0);
  time.BeginFrame(0.5);
  m.Update(time);
  EXPECT_FLOAT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(real, 0.5f);
}

TEST(Tween, YoyoLoopsAndKillByTarget) {
  TweenManager m;
  float v = 0;
  int owner = 0;
  auto t = m.To([&] { return v; }, [&](float x) { v = x; }, 1, 1);
  // Loops of -1 never run out, so only Kill ends this tween. The target serves as a key for
  // finding it later.
  t->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).SetTarget(&owner);
  float expected[] = {0.5f, 1.0f - 0.0f, 0.5f, 0.0f, 0.5f};
  m.Update(0.5f, 0.5f);
  EXPECT_NEAR(v, expected[0], 1e-4);
  m.Update(0.4f, 0.4f);
  EXPECT_NEAR(v, 0.9f, 1e-4);
  m.Update(0.6f, 0.6f);  // 1.5: half way back
  EXPECT_NEAR(v, 0.5f, 1e-4);
  m.Update(0.5f, 0.5f);  // 2.0: back at the start
  EXPECT_NEAR(v, 0.0f, 1e-4);
  EXPECT_TRUE(m.IsTweening(&owner));
  // Returns how many tweens were stopped, and leaves the value where it was.
  EXPECT_EQ(m.Kill(&owner), 1);
  m.Update(0.25f, 0.25f);
  EXPECT_NEAR(v, 0.0f, 1e-4) << "a killed tween no longer moves";
  EXPECT_FALSE(m.IsTweening(&owner));
}

TEST(Tween, RestartLoopsCountAndCompleteJumpsToTheEnd) {
  TweenManager m;
  float v = 0;
  int done = 0;
  m.To([&] { return v; }, [&](float x) { v = x; }, 4, 1)->SetEase(Ease::Linear).SetLoops(2).OnComplete([&] {
    ++done;
  });
  // 0.25 s into the second loop gives 4 * 0.25 = 1. The next step brings the total to 2.25 s, past
  // both loops, and completion fires once, not per loop.
  m.Update(1.25f, 1.25f);
  EXPECT_NEAR(v, 1.0f, 1e-4) << "second loop starts again from the start value";
  m.Update(1.0f, 1.0f);
  EXPECT_EQ(done, 1);

  float w = 0;
  int target = 0;
  m.To([&] { return w; }, [&](float x) { w = x; }, 3, 5)->SetTarget(&target).OnComplete([&] { ++done; });
  m.Update(0.1f, 0.1f);
  // Only 0.1 s of 5 has passed, yet the value jumps to its end and the callback runs, raising done
  // from 1 to 2.
  EXPECT_EQ(m.Complete(&target), 1);
  EXPECT_FLOAT_EQ(w, 3);
  EXPECT_EQ(done, 2);
}

// The dialog pop-in: scale to 1.2 in 0.2 s, then to 1 in 0.1 s, then a callback.
TEST(Sequence, AppendJoinIntervalAndCallbacksFollowTheTimeLine) {
  TweenManager m;
  float scale = 0, alpha = 0;
  std::vector<std::string> log;
  auto seq = m.NewSequence();
  // SetEase returns a reference, so shared_from_this recovers the owning pointer that the sequence
  // takes.
  seq->Append(m.To([&] { return scale; }, [&](float v) { scale = v; }, 1.2f, 0.2f)
                  ->SetEase(Ease::Linear)
                  .shared_from_this());
  seq->Join(m.To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.7f, 0.2f)
                ->SetEase(Ease::Linear)
                .shared_from_this());
  seq->Append(m.To([&] { return scale; }, [&](float v) { scale = v; }, 1.0f, 0.1f)
                  ->SetEase(Ease::Linear)
                  .shared_from_this());
  seq->AppendInterval(0.1f);
  seq->AppendCallback([&] { log.push_back("shown"); });
  seq->OnComplete([&] { log.push_back("complete"); });
  // 0.2 + 0.1 + 0.1: the joined alpha tween runs beside the first scale tween and adds no length.
  EXPECT_NEAR(seq->Duration(), 0.4f, 1e-5);

  // At 0.25 s scale is half way from 1.2 to 1.0. That holds only if the second scale tween reads
  // its start when its turn comes; when it was created, scale was still 0. The last step is 0.06
  // so that rounding cannot leave the total short of 0.4.
  struct Row {
    float dt, scale, alpha;
    size_t logged;
  } rows[] = {
      {0.1f, 0.6f, 0.35f, 0}, {0.1f, 1.2f, 0.7f, 0},  {0.05f, 1.1f, 0.7f, 0},
      {0.05f, 1.0f, 0.7f, 0}, {0.05f, 1.0f, 0.7f, 0}, {0.06f, 1.0f, 0.7f, 2},
  };
  for (const Row& r : rows) {
    m.Update(r.dt, r.dt);
    EXPECT_NEAR(scale, r.scale, 1e-3);
    EXPECT_NEAR(alpha, r.alpha, 1e-3);
    EXPECT_EQ(log.size(), r.logged);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"shown", "complete"}));
  EXPECT_EQ(m.ActiveCount(), 0) << "children are run by the sequence, not twice by the manager";
}

TEST(Sequence, RestartLoopReplaysChildrenAndCallbacks) {
  TweenManager m;
  float x = 0;
  int calls = 0;
  auto seq = m.NewSequence();
  // Built directly and never given to the manager, so the sequence alone advances it.
  seq->Append(std::make_shared<FloatTween>([&] { return x; }, [&](float v) { x = v; }, 2, 1));
  seq->AppendCallback([&] { ++calls; });
  seq->SetLoops(3);
  m.Update(0.5f, 0.5f);
  // Kept for comparison because no ease is set here: the same point of the next loop must give the
  // same value, whatever the curve.
  float firstHalf = x;
  m.Update(1.0f, 1.0f);  // 1.5: half way through the second loop
  EXPECT_NEAR(x, firstHalf, 1e-4);
  EXPECT_EQ(calls, 1);
  // One step finishes the second loop and runs the whole third, and each loop's callback must
  // still fire.
  m.Update(2.0f, 2.0f);
  EXPECT_EQ(calls, 3);
  EXPECT_FLOAT_EQ(x, 2);
  EXPECT_FALSE(seq->IsActive());
}

// Float sums of child starts must not leave the last child unfinished.
TEST(Sequence, LastChildCompletesWhenStartsDoNotAddUpExactly) {
  TweenManager m;
  float x = 0;
  bool lastDone = false;
  auto seq = m.NewSequence();
  // Each d is both end value and duration. The four children last 2.0 s in all, about 120 steps of
  // 1/60 s; the bound of 200 below stops the loop if the sequence never ends.
  for (float d : {0.3f, 0.4f, 1.0f})
    seq->Append(std::make_shared<FloatTween>([&] { return x; }, [&](float v) { x = v; }, d, d));
  auto last = std::make_shared<FloatTween>([&] { return x; }, [&](float v) { x = v; }, 9, 0.3f);
  last->OnComplete([&] { lastDone = true; });
  seq->Append(last);
  for (int i = 0; i < 200 && seq->IsActive(); ++i) m.Update(1 / 60.0f, 1 / 60.0f);
  EXPECT_FALSE(seq->IsActive());
  EXPECT_TRUE(lastDone);
  EXPECT_FLOAT_EQ(x, 9);
}

}  // namespace
}  // namespace siege::engine
