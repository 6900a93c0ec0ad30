/*
 * Links a hint's button to the step machine: the click turns the hint's place among its siblings
 * into a step for OnNextGuide, and a routine started on enable opens the button after a delay.
 */
#include "battle_heroes/guide/GuideButtonEnable.h"

#include "battle_heroes/guide/ExpeditionSceneGuide.h"
#include "engine/Button.h"
#include "engine/GameObject.h"

namespace siege::battle_heroes {

void GuideButtonEnable::Awake() {
  button = GetComponent<engine::Button>();
  if (tips) tips->SetActive(false);
  if (button) button->onClick.AddListener([this] { OnClick(); });
}

void GuideButtonEnable::OnClick() {
  // Found at the click: the tutorial may be added to the panel after its hints.
  engine::GameObject* hint = GetGameObject()->Parent();
  // Without a parent the step is -1, which OnNextGuide refuses.
  index = hint ? hint->GetSiblingIndex() : -1;
  if (!sceneGuide) sceneGuide = GetGameObject()->GetComponentInParent<ExpeditionSceneGuide>();
  if (sceneGuide) sceneGuide->OnNextGuide(index);
}

void GuideButtonEnable::OnEnable() { StartRoutine(Reveal()); }

engine::Routine GuideButtonEnable::Reveal() {
  co_await engine::WaitGameSeconds(kRevealSeconds);
  if (tips) tips->SetActive(true);
  if (button) button->SetInteractable(true);
}

}  // namespace siege::battle_heroes
