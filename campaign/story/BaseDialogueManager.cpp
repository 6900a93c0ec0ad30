/*
 * Carries the shared part of a dialogue box: subclasses put lines up through SetText, and Continue
 * taps reach their OnContinue until End hides the box.
 */
#include "campaign/story/BaseDialogueManager.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"

namespace siege::campaign {

void BaseDialogueManager::HookContinue() {
  engine::Button* button = button_Continue.Get();
  // A second listener would advance two lines per tap; a missing button leaves hooked_ false, so a
  // later call can still hook.
  if (hooked_ || button == nullptr) return;
  hooked_ = true;
  engine::Handle<BaseDialogueManager> self(this);
  button->onClick.AddListener([self] {
    if (BaseDialogueManager* box = self.Get(); box && !box->isOver) box->OnContinue();
  });
}

void BaseDialogueManager::SetText(const std::string& line) {
  if (engine::Text* t = text_Dialogue.Get()) t->text = line;
}

void BaseDialogueManager::End() {
  isOver = true;
  if (engine::Popup* p = popup.Get())
    p->Hide();
  else
    GetGameObject()->SetActive(false);
}

}  // namespace siege::campaign
