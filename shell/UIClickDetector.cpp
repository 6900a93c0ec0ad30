/*
 * Raycasts at the press and compares the last hit with pointerEnter; without a UiSystem or a hit
 * the flag becomes false.
 */
#include "shell/UIClickDetector.h"

#include "engine/UiSystem.h"

namespace siege::shell {

void UIClickDetector::OnPointerDown(engine::PointerEventData& e) {
  engine::UiSystem* ui = engine::UiSystem::CurrentOrNull();
  auto hits = ui ? ui->RaycastAll(e.position) : std::vector<engine::GameObject*>{};
  isMouseDown = !hits.empty() && hits.back() == e.pointerEnter;
}

}  // namespace siege::shell
