#include "battle/sim/ReferenceBotPlayer.h"

#include <optional>

#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/IBuffChoice.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/sim/ISimHeroes.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace siege::battle {

namespace {

// The scene's hook before the bot joined it: the bot comes on top of whatever
// else a battle plugs in there (the hero bar), and leaves it as it was.
std::optional<decltype(ExpeditionSceneMgr::onBattleBuilt)> gBefore;

}  // namespace

void ReferenceBotPlayer::Install(bool on) {
  if (!on) {
    if (gBefore) ExpeditionSceneMgr::onBattleBuilt = *gBefore;
    gBefore.reset();
    return;
  }
  if (gBefore) return;
  gBefore = ExpeditionSceneMgr::onBattleBuilt;
  ExpeditionSceneMgr::onBattleBuilt = [](ExpeditionSceneMgr& scene) {
    if (gBefore && *gBefore) (*gBefore)(scene);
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
  // As in the simulator, the bot takes the first buff of each offer.
  if (auto* choice = IBuffChoice::Current(); startTime_ < 0 && choice && choice->IsOpen()) {
    std::string why;
    if (!choice->Take(1, why)) choice->Close();
  }
  auto* registry = ExpeditionBuildMgr::Instance;
  if (ended_ || startTime_ < 0 || !registry) return;
  const double t = GetEngine().Time().Time() - startTime_;
  bot_.Tick(*registry, t);
  if (ISimHeroes::installed) ISimHeroes::installed->BotTick(t);
}

}  // namespace siege::battle
