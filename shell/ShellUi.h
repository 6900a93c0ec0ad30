#pragma once

#include "engine/ui/WidgetBuilder.h"

namespace siege::shell {

// Builds the shell's screens; the shell's buttons click audibly.
struct ShellUi : engine::WidgetBuilder {
  static engine::Button* AddButton(engine::GameObject* parent, const std::string& name,
                                   const std::string& sprite, const engine::RectF& rect,
                                   const std::string& label, std::function<void()> onClick);
};

}  // namespace siege::shell
