#pragma once

#include <string>

namespace siege::shell {

// A short tip of the home screens through the scene's dialog host (straight
// through the tip popup where a scene has no host).
struct HomeTips {
  static void Show(const std::string& text, float seconds);
};

}  // namespace siege::shell
