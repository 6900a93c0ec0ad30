/*
 * Sends battle alerts to HomeTips, recreates the dialog host whenever it is gone, and starts the
 * battle music on entering a section or arena scene. Update does the last two by polling the
 * active scene's name.
 */
#include "shell/SceneHosts.h"

#include "battle/data/BattleFeedback.h"
#include "battle/data/ExpeditionManager.h"
#include "engine/Engine.h"
#include "shell/DialogAlert.h"
#include "shell/SoundControl.h"
#include "shell/home/HomeTips.h"

namespace siege::shell {

SceneHosts* SceneHosts::Install(engine::Engine& engine) {
  engine::GameObject* o = engine.CreateObject("SceneHosts");
  engine.DontDestroyOnLoad(o);
  battle::BattleFeedback::SetAlert(
      [](const std::string& text, float seconds) { HomeTips::Show(text, seconds); });
  return o->AddComponent<SceneHosts>();
}

void SceneHosts::Update() {
  const std::string& scene = GetEngine().Scenes().ActiveSceneName();
  if (scene.empty()) return;
  // The host is part of the scene: it goes with it and the next scene gets its own.
  if (!DialogAlert::Instance()) DialogAlert::Create();
  // The music starts on a change of name, so loading the same scene again does not restart it.
  if (scene == scene_) return;
  scene_ = scene;
  if (scene == battle::ExpeditionManager::SectionSceneName ||
      scene == battle::ExpeditionManager::ArenaSceneName)
    SoundControl::Instance().PlayBGM(kBattleMusic);
}

void SceneHosts::OnDestroy() { battle::BattleFeedback::SetAlert(nullptr); }

}  // namespace siege::shell
