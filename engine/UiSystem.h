#pragma once

#include <functional>
#include <vector>

#include "engine/Canvas2D.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/PointerEventData.h"

namespace siege::engine {

class Camera;
class Engine;
class GameObject;
class Graphic;
class InputField;
class RectTransform;

// The interface pass over the scene: draws battle sprites (through the world
// camera) and then every widget in scene order, canvases by sorting order;
// casts pointer rays against the same list front to back and routes pointer
// events to the components that take them. The frame loop calls
// ProcessInput before the engine frame and Render after it.
class UiSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem* CurrentOrNull();

  void SetWorldCamera(Camera* camera) { camera_ = camera; }
  Camera* WorldCamera() const { return camera_; }

  // afterWorld draws between the battle sprites and the widgets (lanes, effects).
  void Render(Canvas2D& canvas, const std::function<void(Canvas2D&)>& afterWorld = {});
  // Objects whose raycast-target graphics lie under the point, front-most first.
  std::vector<GameObject*> RaycastAll(Vec2 point) const;
  void ProcessInput(const Input& input);

  // Sends one kind of event to the object or its nearest ancestor that takes
  // it (for pass-through widgets); returns the object that took it.
  enum class EventKind { Down, Up, Click };
  static GameObject* Execute(GameObject* start, EventKind kind, PointerEventData& data);

  // The text field that gets typed text: a tap on it sets it, and so does a
  // field focused by a tap passed on to it (the tutorial's hole). The field
  // that had it ends its edit.
  void SetFocus(InputField* field);

  float dragThreshold = 12;  // reference pixels before a press becomes a drag
  int DrawnWidgets() const { return drawn_; }

  // One enabled graphic of an active object, in drawing order.
  struct Item {
    Graphic* graphic;
    RectTransform* rect;
    float alpha;  // of its canvas groups
    bool clipped;
    RectF clip;
    bool raycast;
  };
  // Every graphic the interface pass draws, back to front.
  static void Collect(const Engine& engine, std::vector<Item>& out);
  // Scene roots in drawing order: by their canvas's sorting order, then scene order.
  static std::vector<GameObject*> RootsInDrawOrder(const Engine& engine);

 private:
  void Collect(std::vector<Item>& out) const { Collect(engine_, out); }
  static void CollectFrom(GameObject* o, float alpha, bool raycast, bool clipped, RectF clip,
                          std::vector<Item>& out);
  void RenderWorld(Canvas2D& canvas);

  Engine& engine_;
  Camera* camera_ = nullptr;
  UiSystem* previous_ = nullptr;
  int drawn_ = 0;

  // The single touch.
  ObjectRef press_, drag_;
  Vec2 pressPos_{}, lastPos_{};
  bool pressed_ = false, dragging_ = false;
  Handle<InputField> focused_;
};

}  // namespace siege::engine
