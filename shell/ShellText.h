/*
 * Draws one styled string inside its rectangle as a shell view, and skips the canvas call while
 * the string is empty.
 */
#pragma once

#include <string>

#include "engine/RectF.h"
#include "engine/TextStyle.h"
#include "shell/ShellView.h"

namespace siege::shell {

// A label in a box.
class ShellText : public ShellView {
 public:
  std::string text;
  engine::TextStyle style;
  engine::RectF rect;

  void Draw(engine::Canvas2D& canvas) override {
    if (!text.empty()) canvas.DrawText(text, style, rect);
  }
};

}  // namespace siege::shell
