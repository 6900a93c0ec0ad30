/*
 * Turns back or Home presses into a two-step quit: the first press arms canExit and starts a timed
 * window, and a second one inside it quits. Presses are ignored under a ban, while a popup claims
 * the back key, or when a page took the same frame's press. Frame numbers make that last case work
 * whichever side runs first.
 */
#include "shell/ExitApp.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/ViewManager.h"
#include "shell/AppInput.h"

namespace siege::shell {

namespace {
engine::Handle<ExitApp> g_instance;
}

ExitApp* ExitApp::Instance() { return g_instance.Get(); }

void ExitApp::Start() { g_instance = this; }

void ExitApp::OnDestroy() {
  // An older instance destroyed late must not clear a newer one's registration.
  if (g_instance.Get() == this) g_instance.Reset();
}

void ExitApp::Update() {
  engine::Input* input = AppInput::Current();
  if (ban || !input) return;
  if (!input->GetKeyDown(engine::Key::Escape) && !input->GetKeyDown(engine::Key::Home)) return;
  // The back key closes the top popup first; that press is not a step towards quitting.
  if (auto* views = engine::ViewManager::InstanceOrNull(); views && views->AnyShowingThatSuspendsBack()) return;
  const int64_t frame = GetEngine().Time().FrameCount();
  if (takenFrame_ == frame) return;
  if (canExit) {
    if (engine::Application* app = engine::Application::CurrentOrNull()) {
      app->Quit();
    } else {
      engine::Log::Warning("ExitApp: no application to quit");
    }
    return;
  }
  canExit = true;
  armedFrame_ = frame;
  window_ = StartRoutine(CloseWindow());
}

void ExitApp::BackTakenByPage() {
  const int64_t frame = GetEngine().Time().FrameCount();
  takenFrame_ = frame;
  if (armedFrame_ == frame) {
    canExit = false;
    // Left running, the old window would cut a later one short: armed again 1 s later, it would
    // close after 1 s instead of 2.
    StopRoutine(window_);
  }
}

engine::Routine ExitApp::CloseWindow() {
  co_await engine::WaitRealSeconds(kWindowSeconds);
  canExit = false;
}

}  // namespace siege::shell
