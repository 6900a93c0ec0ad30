#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace siege::engine;
using Log_ = std::vector<std::string>;

namespace {

// Logs its tag on Update, then does what its act says (once per Update).
class Actor : public Component {
 public:
  Actor(Log_& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void Update() override { Step(); }
  std::function<void()> act;

 protected:
  void Step() {
    log_.push_back(tag_);
    if (act) act();
  }

 private:
  Log_& log_;
  std::string tag_;
};

// The same, updated a run at a time.
class Marcher : public Actor {
 public:
  using Actor::Actor;
  static void UpdateTogether(UpdateRun& run) {
    while (Component* c = run.Next()) static_cast<Marcher&>(*c).Step();
  }
};

template <class T = Actor>
T* Add(Engine& engine, Log_& log, const std::string& tag) {
  return engine.CreateObject(tag)->AddComponent<T>(log, tag);
}

// The frames' logs after a first frame that starts everyone.
Log_ FrameLog(Engine& engine, Log_& log, int frames) {
  log.clear();
  engine.RunFrames(frames);
  return log;
}

}  // namespace

TEST(SleepingUpdate, ASleeperComesBackAtItsOldPlaceInTheOrder) {
  Log_ log;
  Engine engine;
  Add(engine, log, "a");
  Actor* s = Add(engine, log, "s");
  Add(engine, log, "b");
  engine.RunFrames(1);
  s->SleepUpdates();
  Add(engine, log, "late");  // registered while s sleeps: still after it
  EXPECT_EQ(FrameLog(engine, log, 1), (Log_{"a", "b", "late"}));
  s->WakeUpdates();
  EXPECT_EQ(FrameLog(engine, log, 1), (Log_{"a", "s", "b", "late"}));
  EXPECT_FALSE(s->UpdatesAsleep());
}

// A wake from inside the Update pass: the sleeper's turn this frame comes
// only if the pass has not gone by its place, as if it had never left.
TEST(SleepingUpdate, AWakeDuringThePassGivesTheTurnOnlyIfItIsStillAhead) {
  struct Case {
    const char* waker;
    Log_ frame;
  };
  const Case cases[] = {
      {"a", {"a", "s", "b"}},  // before its place: its turn comes
      {"b", {"a", "b"}},       // after: next frame
      {"s", {"a", "s", "b"}},  // slept and woken in its own Update: one turn a frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waker);
    Log_ log;
    Engine engine;
    Actor* a = Add(engine, log, "a");
    Actor* s = Add(engine, log, "s");
    Actor* b = Add(engine, log, "b");
    engine.RunFrames(1);
    s->SleepUpdates();
    Actor* waker = std::string(c.waker) == "a" ? a : std::string(c.waker) == "b" ? b : s;
    if (waker == s) {
      s->WakeUpdates();
      s->act = [s] {
        s->SleepUpdates();
        s->WakeUpdates();
      };
    } else {
      waker->act = [s] { s->WakeUpdates(); };
    }
    EXPECT_EQ(FrameLog(engine, log, 1), c.frame);
    waker->act = {};
    EXPECT_EQ(FrameLog(engine, log, 1), (Log_{"a", "s", "b"}));
  }
}

// Sleepers between marchers do not break their run; one woken by a marcher
// of the run ahead of it gets its turn at its place, the run split around it.
TEST(SleepingUpdate, AWakeInsideARunSplitsTheRunAtTheSleepersPlace) {
  Log_ log;
  Engine engine;
  Marcher* m1 = Add<Marcher>(engine, log, "m1");
  Actor* s = Add(engine, log, "s");
  Marcher* m2 = Add<Marcher>(engine, log, "m2");
  Actor* t = Add(engine, log, "t");
  Add<Marcher>(engine, log, "m3");
  engine.RunFrames(1);
  s->SleepUpdates();
  t->SleepUpdates();
  m1->act = [s] { s->WakeUpdates(); };
  m2->act = [t] { t->WakeUpdates(); };  // behind m2 and ahead of m3
  EXPECT_EQ(FrameLog(engine, log, 1), (Log_{"m1", "s", "m2", "t", "m3"}));
  m1->act = {};
  m2->act = {};
  EXPECT_EQ(FrameLog(engine, log, 1), (Log_{"m1", "s", "m2", "t", "m3"}));
}

TEST(SleepingUpdate, DestroyAndDisableWhileAsleep) {
  Log_ log;
  Engine engine;
  Actor* gone = Add(engine, log, "gone");
  Actor* off = Add(engine, log, "off");
  Add(engine, log, "b");
  engine.RunFrames(1);
  gone->SleepUpdates();
  off->SleepUpdates();
  Destroy(gone->GetGameObject());
  gone->WakeUpdates();  // on its way out: stays out
  off->SetEnabled(false);
  EXPECT_EQ(FrameLog(engine, log, 1), (Log_{"b"}));
  off->WakeUpdates();  // back on the list, but disabled
  EXPECT_EQ(FrameLog(engine, log, 1), (Log_{"b"}));
  off->SleepUpdates();
  off->SetEnabled(true);  // enabling wakes it
  EXPECT_FALSE(off->UpdatesAsleep());
  EXPECT_EQ(FrameLog(engine, log, 1), (Log_{"off", "b"}));
  off->SleepUpdates();
  off->GetGameObject()->SetActive(false);
  off->GetGameObject()->SetActive(true);
  EXPECT_EQ(FrameLog(engine, log, 1), (Log_{"off", "b"}));
}

// Random sleeps, wakes, destroys, disables and new components from inside
// Updates (single and in runs), against the same world where a sleeper stays
// on the list and only does nothing: the Updates that act must be the same.
TEST(SleepingUpdate, MatchesStayingOnTheListAndDoingNothing) {
  struct World {
    explicit World(bool reallySleep, unsigned seed) : sleep(reallySleep), rng(seed) {}
    bool sleep;
    std::mt19937 rng;
    Log_ log;
    Engine engine;
    std::vector<Handle<Component>> all;
    std::vector<bool> idle;

    bool Idle(std::size_t i) const { return !sleep && idle[i]; }
    void Spawn(bool marcher) {
      const std::size_t i = all.size();
      const std::string tag = std::to_string(i);
      Actor* a = marcher ? static_cast<Actor*>(Add<Marcher>(engine, log, tag)) : Add(engine, log, tag);
      all.emplace_back(a);
      idle.push_back(false);
      a->act = [this, i] {
        if (Idle(i)) {
          log.pop_back();  // an idle one's Update does nothing
          return;
        }
        Act(i);
      };
    }
    Actor* At(std::size_t i) { return static_cast<Actor*>(all[i].Get()); }
    void Act(std::size_t self) {
      const std::size_t other = rng() % all.size();
      switch (rng() % 16) {
        case 0:
        case 1:
        case 2:
          if (Actor* me = At(self)) {
            if (sleep) me->SleepUpdates();
            idle[self] = true;
          }
          break;
        case 3:
        case 4:
        case 5:
        case 6:
          if (Actor* o = At(other)) {
            if (sleep) o->WakeUpdates();
            if (!o->IsDestroying()) idle[other] = false;
          }
          break;
        case 7:
          if (Actor* o = At(other); o && other != self) Destroy(o->GetGameObject());
          break;
        case 8:
        case 9:
          if (Actor* o = At(other)) {
            const bool on = !o->Enabled();
            o->SetEnabled(on);
            if (on) idle[other] = false;  // enabling wakes a sleeper
          }
          break;
        case 10:
        case 11:
          if (all.size() < 80) Spawn(rng() % 2 == 0);
          break;
        default:
          break;
      }
    }
  };
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    World real(true, seed);
    World model(false, seed);
    for (World* w : {&real, &model}) {
      std::mt19937 shape(seed);
      for (int i = 0; i < 12; ++i) w->Spawn(shape() % 3 != 0);
      for (int frame = 0; frame < 40; ++frame) {
        w->engine.RunFrames(1);
        // Wakes from outside the frame too, so the world never falls asleep.
        for (int k = 0; k < 3; ++k) w->Act(w->rng() % w->all.size());
      }
    }
    EXPECT_EQ(real.log, model.log);
    EXPECT_GT(real.log.size(), 100u) << "too few Updates to tell";
  }
}
