/*
 * Queues actions from other threads and runs them on the main thread once per frame.
 * DispatchInEngineThread fills a locked waiting list, and Step moves it to a second list and runs
 * that. The queue is separate from the scene component, whose only job is to call Step from
 * Update.
 */
#include "hub/ads/EngineThreadDispatcher.h"

#include <exception>
#include <string>

#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Log.h"

namespace siege::hub {

namespace {

struct Queue {
  std::mutex waitingLock;
  std::vector<EngineThreadDispatcher::Action> waiting;  // under waitingLock
  std::vector<EngineThreadDispatcher::Action> toDo;     // main thread only
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

// Names the one active dispatcher; Init and Awake set it, and OnDestroy clears it.
engine::Handle<EngineThreadDispatcher> g_instance;

}  // namespace

void EngineThreadDispatcher::Init() {
  if (g_instance) return;
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (!engine) return;
  engine::GameObject* go = engine->CreateObject(kObjectName);
  g_instance = go->AddComponent<EngineThreadDispatcher>();
  engine->DontDestroyOnLoad(go);
}

EngineThreadDispatcher* EngineThreadDispatcher::Instance() {
  if (!g_instance) Init();
  return g_instance.Get();
}

void EngineThreadDispatcher::DispatchInEngineThread(Action action) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.waitingLock);
  q.waiting.push_back(std::move(action));
}

void EngineThreadDispatcher::Step() {
  Queue& q = TheQueue();
  {
    // The lock covers only the move. Actions run after it is released, so they can dispatch more
    // work without locking the same mutex twice.
    std::lock_guard lock(q.waitingLock);
    for (auto& a : q.waiting) q.toDo.push_back(std::move(a));
    q.waiting.clear();
  }
  // Actions handed in from here on land in waiting: the next step runs them.
  for (std::size_t i = 0; i < q.toDo.size(); ++i) {
    try {
      // An empty action is skipped, as calling it would throw.
      if (q.toDo[i]) q.toDo[i]();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Invoke action exception: ") + e.what());
    } catch (...) {
      engine::Log::Error("Invoke action exception: unknown exception");
    }
  }
  q.toDo.clear();
}

std::size_t EngineThreadDispatcher::WaitingCount() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.waitingLock);
  return q.waiting.size();
}

void EngineThreadDispatcher::ResetForTests() {
  Queue& q = TheQueue();
  {
    std::lock_guard lock(q.waitingLock);
    q.waiting.clear();
  }
  q.toDo.clear();
  g_instance.Reset();
}

void EngineThreadDispatcher::Awake() {
  // A second dispatcher removes itself, otherwise Step would run twice per frame.
  if (g_instance && g_instance.Get() != this) {
    GetEngine().Destroy(this);
    return;
  }
  g_instance = this;
}

void EngineThreadDispatcher::OnDestroy() {
  // A duplicate being destroyed must not clear the handle of the active one.
  if (g_instance.Get() == this) g_instance.Reset();
}

}  // namespace siege::hub
