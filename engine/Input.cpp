#include "engine/Input.h"

#include <SDL.h>

namespace siege::engine {

void Input::PointerDown(Vec2 p) { queue_.push_back({Queued::Pointer, {PointerPhase::Down, p}}); }
void Input::PointerMove(Vec2 p) { queue_.push_back({Queued::Pointer, {PointerPhase::Move, p}}); }
void Input::PointerUp(Vec2 p) { queue_.push_back({Queued::Pointer, {PointerPhase::Up, p}}); }
void Input::Wheel(Vec2 p, Vec2 steps) {
  queue_.push_back({Queued::Pointer, {PointerPhase::Wheel, p, steps}});
}
void Input::KeyDown(Key key) { queue_.push_back({Queued::KeyDown, {}, key}); }
void Input::KeyUp(Key key) { queue_.push_back({Queued::KeyUp, {}, key}); }
void Input::TextInput(std::string text) { queue_.push_back({Queued::Text, {}, Key::Other, std::move(text)}); }

void Input::BeginFrame() {
  down_.clear();
  up_.clear();
  events_.clear();
  text_.clear();
  pressedThisFrame_ = releasedThisFrame_ = false;
  Vec2 start = position_;
  while (!queue_.empty()) {
    Queued q = std::move(queue_.front());
    queue_.pop_front();
    switch (q.kind) {
      case Queued::Pointer: {
        const PointerEvent& e = q.pointer;
        if (e.phase == PointerPhase::Move && !events_.empty() && events_.back().phase == PointerPhase::Move) {
          events_.back().position = e.position;  // one move per frame is enough for dragging
        } else {
          events_.push_back(e);
        }
        position_ = e.position;
        if (e.phase == PointerPhase::Down) {
          start = e.position;  // a press is a jump, not a movement
          pressed_ = pressedThisFrame_ = true;
        } else if (e.phase == PointerPhase::Up) {
          pressed_ = false;
          releasedThisFrame_ = true;
        }
        break;
      }
      case Queued::KeyDown:
        if (held_.insert(q.key).second) down_.insert(q.key);
        break;
      case Queued::KeyUp:
        if (held_.erase(q.key)) up_.insert(q.key);
        break;
      case Queued::Text:
        text_ += q.text;
        break;
    }
  }
  delta_ = position_ - start;
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Mouse X") return delta_.x * kMouseAxisScale;
  if (name == "Mouse Y") return -delta_.y * kMouseAxisScale;
  return 0;
}

Key Input::KeyFromName(std::string_view n) {
  if (n == "Escape") return Key::Escape;
  if (n == "Home") return Key::Home;
  if (n == "T") return Key::T;
  if (n == "Space") return Key::Space;
  if (n == "Enter" || n == "Return") return Key::Enter;
  if (n == "Backspace") return Key::Backspace;
  if (n == "Left") return Key::Left;
  if (n == "Right") return Key::Right;
  if (n == "Up") return Key::Up;
  if (n == "Down") return Key::Down;
  return Key::Other;
}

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
}  // namespace

void Input::HandleSdlEvent(const SDL_Event& e, const ReferenceCanvas& canvas) {
  auto ref = [&](int x, int y) { return canvas.ToReference({float(x), float(y)}); };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) PointerDown(ref(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) PointerUp(ref(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      PointerMove(ref(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      Wheel(ref(x, y), {float(e.wheel.x), float(e.wheel.y)});
      break;
    }
    case SDL_KEYDOWN:
      if (!e.key.repeat) KeyDown(FromSdl(e.key.keysym.sym));
      break;
    case SDL_KEYUP:
      KeyUp(FromSdl(e.key.keysym.sym));
      break;
    case SDL_TEXTINPUT:
      TextInput(e.text.text);
      break;
    default:
      break;
  }
}

}  // namespace siege::engine
