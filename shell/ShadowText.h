#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Text.h"

namespace siege::shell {

// Keeps a label's font size, outline and shadow together; at run time it
// only reads the size and writes it back, so nothing changes.
class ShadowText : public engine::Component {
 public:
  float textSize = 0, shadowExtra = 0, borderExtra = 0;

  void Start() override {
    _text = GetComponent<engine::Text>();
    if (engine::Text* t = _text.Get()) {
      textSize = t->fontSize;
      t->fontSize = textSize;
    }
  }

 private:
  engine::Handle<engine::Text> _text;
};

}  // namespace siege::shell
