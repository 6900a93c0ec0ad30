#pragma once

namespace siege::engine {
class GameObject;
}

namespace siege::shell {

// The older merge-screen guide in the home scene: its controller (which makes
// the stored step flags), its hidden panel with the continue and skip
// buttons, and the frame's "second interface" flag it sets.
struct OlderGuide {
  static constexpr const char* ObjectName = "GuideManger";
  static void Install(engine::GameObject* root);
};

}  // namespace siege::shell
