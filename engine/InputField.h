#pragma once

#include <string>

#include "engine/Button.h"
#include "engine/Handle.h"

namespace siege::engine {

class Text;

// A one-line text entry: a tap focuses it, typed text and Backspace edit
// it, Enter ends the edit.
class InputField : public Component, public IPointerHandler {
 public:
  Handle<Text> textComponent;
  Handle<Text> placeholder;
  size_t characterLimit = 0;  // 0: none
  WidgetEvent<const std::string&> onValueChanged;
  WidgetEvent<const std::string&> onEndEdit;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  bool IsFocused() const { return focused_; }
  // Also makes it the interface's field for typed text.
  void Focus();
  void EndEdit();
  // Called by the interface each frame while focused.
  void TypeText(const std::string& typed, bool backspace, bool enter);

  bool HandlesPointer() const override { return IsActiveAndEnabled(); }
  void OnPointerClick(PointerEventData&) override { Focus(); }

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

}  // namespace siege::engine
