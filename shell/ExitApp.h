#pragma once

#include <cstdint>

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
  // A page closed itself on this frame's back key: that press is no step
  // towards quitting, whichever of the two heard it first.
  void BackTakenByPage();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine CloseWindow();
  engine::Routine window_;
  int64_t takenFrame_ = -1, armedFrame_ = -1;
};

}  // namespace siege::shell
