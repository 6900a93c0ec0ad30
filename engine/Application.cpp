/*
 * Holds the process-wide application state: frame pacing, screen sleep, clipboard, links, focus
 * and permission answers. Headless mode leaves out the SDL calls that touch the desktop and the
 * wait between frames. Permission answers are queued and run only when DeliverCallbacks is called.
 */
#include "engine/Application.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "engine/EventBus.h"
#include "engine/Log.h"
#include "engine/Services.h"

#ifndef SIEGE_VERSION
#define SIEGE_VERSION "0.1.0"
#endif

namespace siege::engine {

namespace {
Application* gCurrent = nullptr;
}

// The former current application is remembered and restored on destruction, so nested ones must be
// destroyed in reverse order.
Application::Application(bool headless) : headless_(headless), previous_(gCurrent) {
  gCurrent = this;
  SetScreenNeverSleeps(true);
}

Application::~Application() { gCurrent = previous_; }

Application& Application::Current() {
  if (!gCurrent) throw std::logic_error("no Application exists");
  return *gCurrent;
}

Application* Application::CurrentOrNull() { return gCurrent; }

std::string Application::Version() { return SIEGE_VERSION; }

double Application::WaitForNextFrame() {
  uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t frameTicks = freq / uint64_t(targetFrameRate_);
  uint64_t now = SDL_GetPerformanceCounter();
  // The first call has no earlier tick to measure from, so it reports one nominal frame.
  if (lastTick_ == 0) {
    lastTick_ = now;
    return 1.0 / targetFrameRate_;
  }
  if (!headless_) {
    uint64_t due = lastTick_ + frameTicks;
    if (now < due) {
      uint32_t ms = uint32_t((due - now) * 1000 / freq);
      // Sleeps 1 ms short because SDL_Delay may overrun, then spins to the exact tick: with 10 ms
      // left it sleeps 9.
      if (ms > 1) SDL_Delay(ms - 1);
      while ((now = SDL_GetPerformanceCounter()) < due) {
      }
    }
  }
  double delta = double(now - lastTick_) / double(freq);
  lastTick_ = now;
  // A 3 second stall is reported as 0.25, and the rest is dropped, not caught up later.
  return std::min(delta, 0.25);
}

void Application::SetScreenNeverSleeps(bool never) {
  neverSleep_ = never;
  if (headless_ || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (never) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void Application::SetClipboardText(const std::string& text) {
  // Kept as well, so the text can still be read back when the system clipboard is out of reach.
  clipboard_ = text;
  if (!headless_ && SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
    Log::Warning(std::string("clipboard not available: ") + SDL_GetError());
}

std::string Application::GetClipboardText() const {
  if (!headless_ && SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL allocated the text, so it is copied first and freed with SDL's own function.
    SDL_free(text);
    return out;
  }
  return clipboard_;
}

void Application::OpenUrl(const std::string& url) {
  if (headless_ || SDL_OpenURL(url.c_str()) != 0) Log::Info("open url: " + url);
}

void Application::SetFocus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  if (EventBus* bus = Services::Current().events) bus->Raise(kFocusEvent, focused);
}

void Application::RequestPermission(const std::string&, std::function<void(PermissionResult)> answer) {
  if (!answer) return;
  pending_.push_back([answer = std::move(answer)] { answer(PermissionResult::Granted); });
}

void Application::DeliverCallbacks() {
  // Emptied before the calls, so a request made inside an answer waits for the next delivery and
  // cannot disturb this loop.
  auto now = std::move(pending_);
  pending_.clear();
  for (auto& fn : now) fn();
}

}  // namespace siege::engine
