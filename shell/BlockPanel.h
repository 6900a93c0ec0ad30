#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Text.h"

namespace siege::shell {

// What a lock cover shows: data only.
class BlockPanel : public engine::Component {
 public:
  std::string icon;
  engine::Handle<engine::Text> text;
};

}  // namespace siege::shell
