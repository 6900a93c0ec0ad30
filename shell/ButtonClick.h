#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Log.h"

namespace siege::shell {

// Debugging aid bound to buttons: logs the given text.
class ButtonClick : public engine::Component {
 public:
  void OnClick(const std::string& sssss) { engine::Log::Info(sssss); }
};

}  // namespace siege::shell
