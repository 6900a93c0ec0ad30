#pragma once

#include "engine/Vec2.h"

namespace siege::engine {

class GameObject;

// One pointer event as the interface sees it (reference-canvas pixels).
struct PointerEventData {
  Vec2 position{};
  Vec2 pressPosition{};
  Vec2 delta{};                        // since the previous event of this touch
  Vec2 scrollDelta{};                  // wheel steps, y up
  GameObject* pointerEnter = nullptr;  // front-most object under the pointer
  GameObject* pointerPress = nullptr;  // object that took the press
  bool dragging = false;
  bool used = false;
};

// Implemented by components that take pointer events. An event goes to the
// front-most object under the pointer, or the nearest ancestor of it with a
// handler for that event.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual bool HandlesPointer() const { return true; }
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual bool WantsDrag() const { return false; }
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual bool WantsScroll() const { return false; }
  virtual void OnScroll(PointerEventData&) {}
};

}  // namespace siege::engine
