#pragma once

#include <string>

namespace siege::shell {

// An off-screen picture a camera draws into, shown by an interface image.
// Stand-in: the renderer has no off-screen camera pass yet, so it keeps the
// size, depth and format and draws nothing.
struct RenderTexture {
  int width = 0, height = 0, depth = 0;
  std::string format = "Default";
  bool released = false;

  void Release() { released = true; }
};

}  // namespace siege::shell
