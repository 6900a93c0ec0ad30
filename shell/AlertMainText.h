/*
 * Puts a caller's string into the alert's single text widget; when the handle yields none, nothing
 * happens.
 */
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Text.h"

namespace siege::shell {

// A one-text alert template.
class AlertMainText : public engine::Component {
 public:
  engine::Handle<engine::Text> TextContent;

  void Show(const std::string& str) {
    if (engine::Text* t = TextContent.Get()) t->text = str;
  }
};

}  // namespace siege::shell
