#pragma once

#include "battle/sim/ReferenceBot.h"
#include "engine/Component.h"
#include "engine/EventBus.h"

namespace siege::battle {

// Lets the reference bot play the player's side inside a running battle
// scene (demo and headless runs of the game), one turn every half game
// second from "OnGameStart" on, and nothing after the end.
class ReferenceBotPlayer : public engine::Component {
 public:
  // Adds the player to every battle scene built from now on, after what the
  // scene's hook did before (or stops, giving the hook back).
  static void Install(bool on);

  void Awake() override;
  void Update() override;

 private:
  ReferenceBot bot_;
  double startTime_ = -1;
  bool ended_ = false;
  engine::Subscription onStart_;
  engine::Subscription onEnd_;
};

}  // namespace siege::battle
