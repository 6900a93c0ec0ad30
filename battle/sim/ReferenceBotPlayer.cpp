#include "battle/sim/ReferenceBotPlayer.h"

#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/IBuffChoice.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace siege::battle {

void ReferenceBotPlayer::Install(bool on) {
  if (!on) {
    ExpeditionSceneMgr::onBattleBuilt = nullptr;
    return;
  }
  ExpeditionSceneMgr::onBattleBuilt = [](ExpeditionSceneMgr& scene) {
    if (!scene.GetGameObject()->GetComponent<ReferenceBotPlayer>())
      scene.GetGameObject()->AddComponent<ReferenceBotPlayer>();
  };
}

void ReferenceBotPlayer::Awake() {
  onStart_ = engine::EventBus::Current().AddListener(core::EventName::OnGameStart, [this] {
    if (startTime_ < 0) startTime_ = GetEngine().Time().Time();
  });
  onEnd_ = engine::EventBus::Current().AddListener<bool>(core::EventName::OnCompletedGame,
                                                         [this](bool) { ended_ = true; });
}

void ReferenceBotPlayer::Update() {
  // The bot takes no buffs yet: an open pre-battle choice is closed so the battle starts.
  if (auto* choice = IBuffChoice::Current(); startTime_ < 0 && choice && choice->IsOpen()) choice->Close();
  auto* registry = ExpeditionBuildMgr::Instance;
  if (ended_ || startTime_ < 0 || !registry) return;
  const double t = GetEngine().Time().Time() - startTime_;
  bot_.Tick(*registry, t);
}

}  // namespace siege::battle
