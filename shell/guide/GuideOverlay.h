#pragma once

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Handle.h"
#include "engine/PointerEventData.h"
#include "engine/Vec2.h"

namespace siege::campaign {
class GuidePresenter;
}

namespace siege::shell {

// The tutorial's dimming: the whole screen darkened except a clear circle of
// `radius` around `centre` (reference pixels, y down), with a gold rim.
class GuideMask : public engine::Graphic {
 public:
  engine::Vec2 centre{540, 960};
  float radius = 0;

  void Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) override;
};

// Lets a tap in the hole through: pointer down, up and click go on to what
// lies under the pointer, front to back, up to the first object that carries
// a tutorial trigger or a button; a click also raises onClick.
class GuideClickThrough : public engine::Component, public engine::IPointerHandler {
 public:
  engine::WidgetEvent<> onClick;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;

 private:
  void PassOn(engine::PointerEventData& e, int kind);
  bool passing_ = false;
};

// Drives the hole: it opens from the whole screen and closes smoothly onto
// the focused element, following it while it moves, and keeps the
// click-through rectangle and the hand over it.
class FocusItem : public engine::Component {
 public:
  static constexpr float kSmoothTime = 0.3f;
  engine::Handle<GuideMask> mask;
  engine::Handle<GuideClickThrough> clickThrough;
  engine::ObjectRef hand;

  void Focus(engine::GameObject* target);
  bool Focusing() const { return _focusing; }
  float CurrentRadius() const { return _currentDiameter; }
  float TargetRadius() const { return _targetDiameter; }
  void Update() override;

 private:
  void Measure();
  engine::ObjectRef _target;
  float _targetDiameter = 0, _currentDiameter = 0, _velocity = 0;
  bool _focusing = false, _following = false;
  engine::Vec2 _centre{}, _size{};
};

struct GuideOverlay {
  static constexpr int kSortingOrder = 1100;  // above the popups: a step may point into one
  static constexpr const char* kObjectName = "GuideOverlay";
  // The overlay canvas with its presenter, hidden until a step starts; a
  // scene root (parent nullptr), so its sorting order puts it in front.
  static campaign::GuidePresenter* Build(engine::GameObject* parent);
};

}  // namespace siege::shell
