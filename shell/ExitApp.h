#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace siege::shell {

// The back key (Escape) or Home key pressed twice within 2 seconds quits,
// unless a popup has banned it. The window is real time, so it also closes
// while the game is paused (time scale 0).
class ExitApp : public engine::Component {
 public:
  static constexpr double kWindowSeconds = 2;

  // The latest started one, or nullptr.
  static ExitApp* Instance();

  bool ban = false;
  bool canExit = false;

  void BanButton(bool b) { ban = b; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine CloseWindow();
  engine::Routine window_;
};

}  // namespace siege::shell
