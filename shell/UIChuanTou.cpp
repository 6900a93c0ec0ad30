/*
 * Each handler gives its event to PassOn, which raycasts at the pointer and executes the same kind
 * of event on the other objects hit, while passing_ shuts out re-entry.
 */
#include "shell/UIChuanTou.h"

#include "engine/GameObject.h"
#include "engine/UiSystem.h"

namespace siege::shell {

void UIChuanTou::PassOn(engine::PointerEventData& e, int kind) {
  engine::UiSystem* ui = engine::UiSystem::CurrentOrNull();
  // A hit below that bubbles back up to this overlay must not loop.
  if (!ui || passing_) return;
  passing_ = true;
  for (engine::GameObject* hit : ui->RaycastAll(e.position)) {
    if (hit == e.pointerEnter || hit == GetGameObject()) continue;
    // Each receiver gets its own copy with pointerEnter set to itself, so the caller's event,
    // which the skip test above reads on every round, keeps its value.
    engine::PointerEventData copy = e;
    copy.pointerEnter = hit;
    engine::UiSystem::Execute(hit, static_cast<engine::UiSystem::EventKind>(kind), copy);
  }
  passing_ = false;
}

void UIChuanTou::OnPointerDown(engine::PointerEventData& e) {
  PassOn(e, static_cast<int>(engine::UiSystem::EventKind::Down));
}

void UIChuanTou::OnPointerUp(engine::PointerEventData& e) {
  PassOn(e, static_cast<int>(engine::UiSystem::EventKind::Up));
}

void UIChuanTou::OnPointerClick(engine::PointerEventData& e) {
  PassOn(e, static_cast<int>(engine::UiSystem::EventKind::Click));
  onClick.Invoke();
}

}  // namespace siege::shell
