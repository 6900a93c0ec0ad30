#pragma once

#include "engine/Color.h"
#include "engine/ui/WidgetBuilder.h"

namespace siege::battle {

// Widget helpers and colours of the result screens.
struct ResultUi : engine::WidgetBuilder {
  static const engine::Color kGold;
  static const engine::Color kInk;
};

}  // namespace siege::battle
