/*
 * Checks that neighbouring components of one type are updated through a single static
 * UpdateTogether call without changing the overall update order. Marcher writes "run" and its
 * members' tags into a shared log, so the log shows both the order and where one call ended and
 * the next began.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RecorderComponent.h"

using namespace siege::engine;
using siege::engine::testing::OnUpdate;
using Log_ = std::vector<std::string>;

namespace {

// Updates a run at a time: "run" opens each call that has members, then each
// member's tag; a member may act on the world from its step.
class Marcher : public Component {
 public:
  Marcher(Log_& log, std::string tag, std::function<void()> act = {})
      : log_(log), tag_(std::move(tag)), act_(std::move(act)) {}
  void Update() override { Step(); }
  // Next hands out the members in order and returns null at the end. "run" is logged with the
  // first member, not on entry, so a call left without members leaves no trace.
  static void UpdateTogether(UpdateRun& run) {
    bool opened = false;
    while (Component* c = run.Next()) {
      auto& m = static_cast<Marcher&>(*c);
      if (!opened) m.log_.push_back("run");
      opened = true;
      m.Step();
    }
  }

 private:
  void Step() {
    // Logged before acting, so a member that throws still shows up.
    log_.push_back(tag_);
    if (act_) act_();
  }
  Log_& log_;
  std::string tag_;
  std::function<void()> act_;
};

Marcher* AddMarcher(Log_& log, const std::string& tag, std::function<void()> act = {}) {
  return GameObject::Create(tag)->AddComponent<Marcher>(log, tag, std::move(act));
}

}  // namespace

TEST(UpdateRun, NeighboursUpdateInOneCallAndTheOrderOfAllUpdatesStays) {
  // Declared before the engine so that it outlives the components holding a reference to it.
  Log_ log;
  Engine engine;
  AddMarcher(log, "m1");
  AddMarcher(log, "m2");
  GameObject::Create("other")->AddComponent<OnUpdate>([&](int) { log.push_back("other"); });
  AddMarcher(log, "m3");
  engine.RunFrames(2);
  // The other component splits the Marchers into two runs in each frame.
  EXPECT_EQ(log, (Log_{"run", "m1", "m2", "other", "run", "m3", "run", "m1", "m2", "other", "run", "m3"}));
}

TEST(UpdateRun, MembersChangedByAnEarlierOneAreSkippedAtTheirTurn) {
  Log_ log;
  Engine engine;
  Marcher* m2 = nullptr;
  Marcher* m3 = nullptr;
  // Captured by reference because m2 and m3 are assigned only after this lambda is made.
  AddMarcher(log, "m1", [&] {
    m2->GetGameObject()->SetActive(false);
    Destroy(m3);
    // A member added during the run waits for its Start in the next frame.
    AddMarcher(log, "late");
  });
  m2 = AddMarcher(log, "m2");
  m3 = AddMarcher(log, "m3");
  AddMarcher(log, "m4");
  engine.RunFrames(1);
  // A single "run" shows that m4 was reached in the same call, past the two skipped members.
  EXPECT_EQ(log, (Log_{"run", "m1", "m4"}));
}

TEST(UpdateRun, OneThatThrowsIsLoggedAndTheRunGoesOn) {
  Log_ log;
  Engine engine;
  LogCapture capture;
  AddMarcher(log, "m1");
  AddMarcher(log, "bad", [] { throw std::runtime_error("boom"); });
  AddMarcher(log, "m3");
  engine.RunFrames(1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Update of bad failed: boom"));
  // The exception leaves UpdateTogether, so the members after the bad one are updated by a second
  // call, which logs its own "run".
  EXPECT_EQ(log, (Log_{"run", "m1", "bad", "run", "m3"}));
}
