/*
 * Awake subscribes to the toggle on the same object, and OnDestroy removes that listener by its
 * stored id. A handle guards the callback in between, and Apply skips a missing label or an unset
 * colour.
 */
#include "shell/ToggleTextColor.h"

namespace siege::shell {

void ToggleTextColor::Awake() {
  toggle = GetComponent<engine::Toggle>();
  engine::Handle<ToggleTextColor> self(this);
  if (engine::Toggle* t = toggle.Get())
    listener_ = t->onValueChanged.AddListener([self](bool on) {
      if (ToggleTextColor* c = self.Get()) c->Apply(on);
    });
}

void ToggleTextColor::OnDestroy() {
  if (engine::Toggle* t = toggle.Get()) t->onValueChanged.RemoveListener(listener_);
}

void ToggleTextColor::Apply(bool on) {
  engine::Text* label = text.Get();
  if (!label) return;
  if (const auto& c = on ? 选中颜色 : 取消颜色) label->color = *c;
  if (const auto& c = on ? 选中描边 : 取消描边) label->outline = *c;
}

}  // namespace siege::shell
