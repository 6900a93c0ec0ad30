#pragma once

#include "engine/Color.h"
#include "engine/ui/WidgetBuilder.h"

namespace siege::battle {

// Widget helpers and colours of the result screens; their buttons click
// audibly, as the home frame's do.
struct ResultUi : engine::WidgetBuilder {
  static const engine::Color kGold;
  static const engine::Color kInk;

  static engine::Button* AddButton(engine::GameObject* parent, const std::string& name,
                                   const std::string& sprite, const engine::RectF& rect,
                                   const std::string& label, std::function<void()> onClick);
};

}  // namespace siege::battle
