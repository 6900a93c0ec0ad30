/*
 * Runs the game one frame at a time on SDL. RunFrame turns window events into input in reference
 * coordinates, lets the UI act on it, then steps the engine and tweens, delivers callbacks and
 * draws the result through the renderer. A headless front end skips the event pump and draws into
 * an off-screen surface, but otherwise follows the same path. Each FrontEnd makes itself the
 * current one and hands that role back when destroyed, so nested ones must be destroyed in reverse
 * order of construction.
 */
#include "engine/FrontEnd.h"

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::engine {

namespace {
Key FromSdl(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_HOME:
    case SDLK_AC_HOME:
      return Key::Home;
    case SDLK_t:
      return Key::T;
    case SDLK_k:
      return Key::K;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    default:
      return Key::Other;
  }
}

// A window event as queued input; quit is handled by the caller.
void FeedInput(Input& input, const SDL_Event& e, const ReferenceCanvas& canvas) {
  // SDL reports pointer positions in window coordinates, while input works in reference units, so
  // pointer events pass through here.
  auto ref = [&](int x, int y) { return canvas.ToReference({float(x), float(y)}); };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) input.PointerDown(ref(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) input.PointerUp(ref(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      input.PointerMove(ref(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      // In a wheel event x and y are scroll amounts, not a position, so the pointer is asked for
      // separately.
      SDL_GetMouseState(&x, &y);
      input.Wheel(ref(x, y), {float(e.wheel.x), float(e.wheel.y)});
      break;
    }
    case SDL_KEYDOWN:
      // A held key makes SDL send repeated key-downs; dropping them leaves one KeyDown for each
      // press.
      if (!e.key.repeat) input.KeyDown(FromSdl(e.key.keysym.sym));
      break;
    case SDL_KEYUP:
      input.KeyUp(FromSdl(e.key.keysym.sym));
      break;
    case SDL_TEXTINPUT:
      input.TextInput(e.text.text);
      break;
    default:
      break;
  }
}
}  // namespace

FrontEnd::FrontEnd(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)), app_(options_.headless), ui_(engine) {
  renderer_ = options_.headless ? Renderer::CreateHeadless(options_.width, options_.height)
                                : Renderer::CreateWindowed(options_.title, options_.width, options_.height);
  audio_ = AudioPlayer::Create(options_.soundsDir, options_.headless);
  ui_.SetWorldCamera(&camera_);
  // The screen saver can only be switched off once the video system runs.
  app_.SetScreenNeverSleeps(true);
  previous_ = current_;
  current_ = this;
}

FrontEnd::~FrontEnd() { current_ = previous_; }

void FrontEnd::PumpWindowEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) app_.Quit();
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app_.SetFocus(true);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app_.SetFocus(false);
    // The cached ground and stamps live in target textures, which these lose.
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
      renderer_->DropRenderTargets();
    // The mapping was last set by the constructor or by BeginFrame, so a click is read against the
    // layout already on screen, even if a resize is waiting.
    FeedInput(input_, e, renderer_->Mapping());
  }
}

bool FrontEnd::RunFrame(double step) {
  if (!renderer_->IsHeadless()) PumpWindowEvents();
  // A positive step is used as given, so a caller can run frames at a fixed pace, say 0.1; zero or
  // less waits for the next real frame.
  double delta = step > 0 ? step : app_.WaitForNextFrame();
  input_.BeginFrame();
  ui_.ProcessInput(input_);
  engine_.Frame(delta);
  // Time() is read after Frame, so tweens work from the clock as this step left it.
  TweenManager::Default().Update(engine_.Time());
  app_.DeliverCallbacks();
  renderer_->BeginFrame();
  renderer_->Clear(Color::Rgb(0x1B1626));
  ui_.Render(*renderer_, drawWorld);
  renderer_->Present();
  // A quit request does not cut the frame short: it is still drawn and presented, and false then
  // tells the caller to stop.
  return !app_.QuitRequested();
}

}  // namespace siege::engine
