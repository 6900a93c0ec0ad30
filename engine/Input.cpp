/*
 * Queues pointer, key and text events as they arrive and turns them into one frame's state when
 * BeginFrame runs. That call first clears the previous frame's edges, events and text, then drains
 * the queue in arrival order. Held keys, the pressed flag and the position carry over between
 * frames.
 */
#include "engine/Input.h"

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
        // Only neighbouring moves merge, so a press or release between two moves keeps its place
        // in the order.
        if (e.phase == PointerPhase::Move && !events_.empty() && events_.back().phase == PointerPhase::Move) {
          events_.back().position = e.position;  // one move per frame is enough for dragging
        } else {
          events_.push_back(e);
        }
        position_ = e.position;
        if (e.phase == PointerPhase::Down) {
          // From x 100, a press at 300 and a move to 310 give a delta of 10, not 210.
          start = e.position;  // a press is a jump, not a movement
          pressed_ = pressedThisFrame_ = true;
        } else if (e.phase == PointerPhase::Up) {
          // The press edge stays set, so a tap within one frame reports both down and up while the
          // button ends unpressed.
          pressed_ = false;
          releasedThisFrame_ = true;
        }
        break;
      }
      case Queued::KeyDown:
        // A repeated down for a held key inserts nothing and so raises no new edge; likewise, an
        // up for a key not held is ignored.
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
  // The sign is flipped for y up: a delta of (30, 20) reads 3 on "Mouse X" and -2 here.
  if (name == "Mouse Y") return -delta_.y * kMouseAxisScale;
  return 0;
}

Key Input::KeyFromName(std::string_view n) {
  if (n == "Escape") return Key::Escape;
  if (n == "Home") return Key::Home;
  if (n == "T") return Key::T;
  if (n == "K") return Key::K;
  if (n == "Space") return Key::Space;
  if (n == "Enter" || n == "Return") return Key::Enter;
  if (n == "Backspace") return Key::Backspace;
  if (n == "Left") return Key::Left;
  if (n == "Right") return Key::Right;
  if (n == "Up") return Key::Up;
  if (n == "Down") return Key::Down;
  return Key::Other;
}

}  // namespace siege::engine
