#pragma once

#include "engine/Canvas2D.h"
#include "engine/Component.h"

namespace siege::engine {
class Engine;
}

namespace siege::shell {

// Something the shell's scenes draw. A small stand-in until the interface
// widgets of the engine land: views are drawn by order, then by creation.
class ShellView : public engine::Component {
 public:
  int order = 0;

  virtual void Draw(engine::Canvas2D& canvas) = 0;

  // Every view active in hierarchy and enabled, back to front.
  static void DrawAll(engine::Engine& engine, engine::Canvas2D& canvas);
};

}  // namespace siege::shell
