#pragma once

#include <functional>
#include <string>

#include "engine/RectF.h"
#include "engine/TextStyle.h"
#include "shell/ShellView.h"

namespace siege::engine {
class Engine;
class Input;
}  // namespace siege::engine

namespace siege::shell {

// A tappable sprite with a label. A tap is a press and a release both inside
// the button; the topmost (highest order) button under the pointer takes it.
class ShellButton : public ShellView {
 public:
  std::string sprite = "btn_yellow";
  std::string label;
  engine::TextStyle labelStyle;
  engine::RectF rect;
  std::function<void()> onClick;

  void Draw(engine::Canvas2D& canvas) override;

  // Routes this frame's pointer events to the buttons; returns the clicks made.
  static int Route(engine::Engine& engine, const engine::Input& input);

 private:
  bool pressed_ = false;
};

}  // namespace siege::shell
