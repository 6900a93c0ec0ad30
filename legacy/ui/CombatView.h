#pragma once

#include <functional>

#include "engine/Canvas2D.h"
#include "engine/Component.h"

namespace siege::legacy {

class SendSoldierPlayer;

// Draws the army field and its HUD into the front end's world pass and turns
// a held finger into the player's sending. Without a front end it only
// drives the sending (bot).
class CombatView : public engine::Component {
 public:
  SendSoldierPlayer* player = nullptr;
  bool bot = false;
  // Drawn over the HUD (the result screen).
  std::function<void(engine::Canvas2D&)> drawOver;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Draw(engine::Canvas2D& canvas);

 private:
  void DrawField(engine::Canvas2D& canvas);
  void DrawHud(engine::Canvas2D& canvas);
  bool hooked_ = false;
};

}  // namespace siege::legacy
