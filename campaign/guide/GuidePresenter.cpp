/*
 * Switches the tutorial overlay on and off and sets up its text, hand and hole for a step. The two
 * tap flags it keeps are polled by the step being shown, which ends on them.
 */
#include "campaign/guide/GuidePresenter.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace siege::campaign {

void GuidePresenter::StartGuide() { GetGameObject()->SetActive(true); }

void GuidePresenter::StopGuide() { GetGameObject()->SetActive(false); }

void GuidePresenter::ShowText(const std::string& t) {
  engine::GameObject* box = textContainer.Get();
  if (t.empty()) {
    if (box) box->SetActive(false);
    return;
  }
  if (box) box->SetActive(true);
  if (engine::Text* label = text.Get()) label->text = t;
}

void GuidePresenter::ShowHand(bool show) {
  if (engine::GameObject* h = hand.Get()) h->SetActive(show);
}

void GuidePresenter::SetTextPosition(engine::Vec2 position) {
  if (engine::GameObject* box = textContainer.Get())
    if (auto* rt = box->GetComponent<engine::RectTransform>()) rt->anchoredPosition = position;
}

// Clears both flags first, so a tap left from the previous step cannot end this one.
void GuidePresenter::Focus(engine::GameObject* target) {
  focusClicked = false;
  anyClicked = false;
  if (onFocus) onFocus(target);
}

}  // namespace siege::campaign
