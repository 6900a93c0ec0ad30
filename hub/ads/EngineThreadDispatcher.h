#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/Component.h"

namespace siege::hub {

// Carries work from any thread to the main thread: the ad mediator answers on
// a thread of its own, while the slots, the ad bus and the game only run on
// the main thread. An action handed in runs at the next per-frame step, in
// the order handed in; one handed in while the step runs (even by an action)
// waits for the following step.
class EngineThreadDispatcher : public engine::Component {
 public:
  using Action = std::function<void()>;
  static constexpr const char* kObjectName = "QXEngineThreadDispatcher";

  // Makes the dispatcher object (kept across scene loads) when there is none
  // and an engine runs; otherwise does nothing. Main thread only.
  static void Init();
  // The living dispatcher, made by Init when missing (nullptr without an engine).
  static EngineThreadDispatcher* Instance();

  // Safe from any thread; never runs or waits for the action. The waiting
  // list lives for the whole process, so a callback thread never touches
  // the scene object.
  static void DispatchInEngineThread(Action action);

  // The per-frame step: moves the waiting actions under the lock, then runs
  // them outside it. A throwing action is logged ("Invoke action exception: ")
  // and the others still run.
  static void Step();
  // Actions handed in and not yet taken by a step.
  static std::size_t WaitingCount();
  static void ResetForTests();

  void Awake() override;
  void Update() override { Step(); }
  void OnDestroy() override;
};

}  // namespace siege::hub
