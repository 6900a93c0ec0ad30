/*
 * Shows a press by scaling the object's RectTransform and passes a click to onClick only while
 * interactable; pointer up, disabling and SetInteractable(false) put the scale back to 1.
 */
#include "engine/Button.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"

namespace siege::engine {

void Button::SetInteractable(bool value) {
  interactable = value;
  if (greyWhenDisabled)
    if (auto* image = GetComponent<Image>()) image->grey = !value;
  // HandlesPointer is false from here on, so the reset does not wait for OnPointerUp.
  if (!value) Feedback(1);
}

void Button::Feedback(float scale) {
  if (auto* rt = GetComponent<RectTransform>()) rt->feedbackScale = scale;
}

void Button::OnPointerDown(PointerEventData&) { Feedback(pressScale); }
void Button::OnPointerUp(PointerEventData&) { Feedback(1); }
void Button::OnDisable() { Feedback(1); }

void Button::OnPointerClick(PointerEventData&) {
  if (interactable) onClick.Invoke();
}

}  // namespace siege::engine
