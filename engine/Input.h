#pragma once

#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ReferenceCanvas.h"
#include "engine/Vec2.h"

namespace siege::engine {

enum class Key { Escape, Home, T, Space, Enter, Backspace, Left, Right, Up, Down, K, Other };

enum class PointerPhase { Down, Move, Up, Wheel };

struct PointerEvent {
  PointerPhase phase;
  Vec2 position;  // reference-canvas pixels
  Vec2 wheel{};   // wheel steps, y up
};

// Mouse as a single touch, keys, text. Events (from the window or injected by a
// script) wait in a queue until the next BeginFrame, so a whole frame sees
// the same state. Positions are reference-canvas pixels.
class Input {
 public:
  // Horizontal pointer movement per reference pixel for the "Mouse X" axis.
  static constexpr float kMouseAxisScale = 0.1f;

  // Applies the queued events; edges (down/up this frame) last one frame.
  void BeginFrame();

  // Injection, used by the window and by scripted headless runs.
  void PointerDown(Vec2 position);
  void PointerMove(Vec2 position);
  void PointerUp(Vec2 position);
  void Wheel(Vec2 position, Vec2 steps);
  void KeyDown(Key key);
  void KeyUp(Key key);
  void TextInput(std::string text);
  // A press and release at one point, seen in the same frame.
  void Tap(Vec2 position) {
    PointerDown(position);
    PointerUp(position);
  }

  bool GetKeyDown(Key key) const { return down_.count(key) > 0; }
  bool GetKeyUp(Key key) const { return up_.count(key) > 0; }
  bool GetKey(Key key) const { return held_.count(key) > 0; }
  // Button 0 only: the single touch.
  bool GetMouseButton(int button) const { return button == 0 && pressed_; }
  bool GetMouseButtonDown(int button) const { return button == 0 && pressedThisFrame_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && releasedThisFrame_; }
  Vec2 MousePosition() const { return position_; }
  Vec2 PointerDelta() const { return delta_; }
  // "Mouse X" and "Mouse Y" (y up); unknown axes read 0.
  float GetAxis(std::string_view name) const;
  // This frame's pointer events in order, for the interface's routing.
  const std::vector<PointerEvent>& PointerEvents() const { return events_; }
  const std::string& TextEntered() const { return text_; }

  static Key KeyFromName(std::string_view name);

 private:
  struct Queued {
    enum Kind { Pointer, KeyDown, KeyUp, Text } kind;
    PointerEvent pointer{};
    Key key = Key::Other;
    std::string text;
  };
  std::deque<Queued> queue_;
  std::set<Key> held_, down_, up_;
  std::vector<PointerEvent> events_;
  std::string text_;
  Vec2 position_{}, delta_{};
  bool pressed_ = false, pressedThisFrame_ = false, releasedThisFrame_ = false;
};

}  // namespace siege::engine
