/*
 * Joins window, input, interface and sound to the engine and runs them frame by frame. RunFrame
 * takes input before the engine step, so that step can act on it, and draws last, so the picture
 * shows the frame's results. The newest front end is the current one.
 */
#include "engine/FrontEnd.h"

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::engine {

namespace {
FrontEnd* gCurrent = nullptr;
}

FrontEnd::FrontEnd(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)), app_(options_.headless), ui_(engine) {
  renderer_ = options_.headless ? Renderer::CreateHeadless(options_.width, options_.height)
                                : Renderer::CreateWindowed(options_.title, options_.width, options_.height);
  audio_ = AudioPlayer::Create(options_.soundsDir, options_.headless);
  ui_.SetWorldCamera(&camera_);
  // The screen saver can only be switched off once the video system runs.
  app_.SetScreenNeverSleeps(true);
  previous_ = gCurrent;
  gCurrent = this;
}

// Front ends must die newest first: each puts back the one that was current when it was made.
FrontEnd::~FrontEnd() { gCurrent = previous_; }

FrontEnd* FrontEnd::CurrentOrNull() { return gCurrent; }

void FrontEnd::PumpWindowEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) app_.Quit();
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app_.SetFocus(true);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app_.SetFocus(false);
    // The cached ground and stamps live in target textures, which these lose.
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
      renderer_->DropRenderTargets();
    input_.HandleSdlEvent(e, renderer_->Mapping());
  }
}

bool FrontEnd::RunFrame(double step) {
  if (!renderer_->IsHeadless()) PumpWindowEvents();
  // A step of 0.02 makes a 0.02 s frame without waiting; zero or less leaves the delta to
  // WaitForNextFrame.
  double delta = step > 0 ? step : app_.WaitForNextFrame();
  input_.BeginFrame();
  ui_.ProcessInput(input_);
  engine_.Frame(delta);
  // Runs after Frame, which advances this clock; earlier, tweens would lag a frame behind.
  TweenManager::Default().Update(engine_.Time());
  app_.DeliverCallbacks();
  renderer_->BeginFrame();
  renderer_->Clear(Color::Rgb(0x1B1626));
  ui_.Render(*renderer_, drawWorld);
  renderer_->Present();
  return !app_.QuitRequested();
}

}  // namespace siege::engine
