/*
 * Holds the text of an entry field and reports changes and the end of editing. Typed characters
 * pass from TypeText to SetText, which cuts them to the limit, stores them and refreshes the
 * widgets before onValueChanged fires. TypeText and EndEdit do nothing unless Focus came first.
 */
#include "engine/InputField.h"

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/TextMarkup.h"
#include "engine/UiSystem.h"

namespace siege::engine {

void InputField::SetText(std::string text) {
  if (characterLimit > 0) {
    auto cps = utf8::Decode(text);
    if (cps.size() > characterLimit) {
      text.clear();
      for (size_t i = 0; i < characterLimit; ++i) utf8::Append(text, cps[i]);
    }
  }
  // Compared after the cut, so typing into a full field raises no event.
  if (text == text_) return;
  text_ = std::move(text);
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::Focus() {
  focused_ = true;
  if (UiSystem* ui = UiSystem::CurrentOrNull()) ui->SetFocus(this);
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the event, so a listener that calls EndEdit again returns at once.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::TypeText(const std::string& typed, bool backspace, bool enter) {
  if (!focused_) return;
  std::string next = text_;
  if (backspace && !next.empty()) {
    // Drop one whole UTF-8 character.
    size_t i = next.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(next[i]) & 0xC0) == 0x80) --i;
    // For "aé" i steps back from byte 2 to byte 1, leaving "a".
    next.erase(i);
  }
  next += typed;
  SetText(std::move(next));
  if (enter) EndEdit();
}

void InputField::Refresh() {
  if (Text* t = textComponent.Get()) {
    t->text = text_;
    t->richText = false;  // typed text is shown as typed
  }
  if (Text* p = placeholder.Get()) p->GetGameObject()->SetActive(text_.empty());
}

}  // namespace siege::engine
