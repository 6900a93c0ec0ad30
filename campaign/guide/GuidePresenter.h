#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEventData.h"
#include "engine/Text.h"
#include "engine/Vec2.h"

namespace siege::campaign {

// The tutorial overlay: dims the screen around a hole over the element of
// the step, shows its text and hand, and notes the taps. A press anywhere on
// it counts as any tap; a tap in the hole (passed on to the element below)
// counts as both.
class GuidePresenter : public engine::Component, public engine::IPointerHandler {
 public:
  engine::ObjectRef textContainer, hand;
  engine::Handle<engine::Text> text;
  bool focusClicked = false, anyClicked = false;
  // Moves the hole onto the element (the overlay's drawing sets it).
  std::function<void(engine::GameObject* target)> onFocus;

  void StartGuide();
  void StopGuide();
  void ShowText(const std::string& t);
  void ShowHand(bool show);
  void SetTextPosition(engine::Vec2 position);
  void Focus(engine::GameObject* target);
  void OnFocusClick() { focusClicked = anyClicked = true; }

  void OnPointerDown(engine::PointerEventData&) override { anyClicked = true; }
};

}  // namespace siege::campaign
