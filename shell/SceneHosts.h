#pragma once

#include <string>

#include "engine/Component.h"

namespace siege::engine {
class Engine;
}

namespace siege::shell {

// What every scene gets from the shell: a dialog host (so the battle's
// alerts, "成功占领建筑…秒" and the like, reach the screen) and the battle
// scenes' music. A kept object, made once by the app.
class SceneHosts : public engine::Component {
 public:
  static constexpr const char* kBattleMusic = "battle";

  static SceneHosts* Install(engine::Engine& engine);

  void Update() override;
  void OnDestroy() override;

 private:
  std::string scene_;
};

}  // namespace siege::shell
