/*
 * Makes the newest panel reachable through a static handle and switches the panel off when it
 * starts. Awake sets the handle and OnDestroy clears it. Debug builds add operations that work on
 * stored progress and soldier levels through the managers, not through the panel's own fields.
 */
#include "shell/home/GMControl.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#ifndef NDEBUG
#include "battle/data/ExpeditionManager.h"
#include "core/PlayerPrefsKeys.h"
#include "core/ValueControl.h"
#include "engine/Application.h"
#include "engine/AssetLocator.h"
#include "engine/EncryptedValues.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"
#include "progression/MilitaryManager.h"
#endif

namespace siege::shell {

namespace {
engine::Handle<GMControl> g_instance;
}  // namespace

GMControl* GMControl::Instance() { return g_instance.Get(); }

void GMControl::Awake() { g_instance = this; }

void GMControl::Start() { GetGameObject()->SetActive(false); }

void GMControl::OnDestroy() {
  // A newer panel may have taken the handle in its Awake, so an old one clears it only if it still
  // points to itself.
  if (g_instance.Get() == this) g_instance.Reset();
}

#ifndef NDEBUG
void GMControl::ClearHeroFragment() {
  for (const auto& hero : progression::HeroConfig::GetAllHeros())
    progression::HeroManager::SaveFragment(hero.HeroId, 0);
  if (engine::ISettingsStore* store = engine::Services::Current().store) {
    // The first slot uses the bare key and the other three add _1 to _3, which is why it is
    // written outside the loop.
    store->SetInt(core::PlayerPrefsKeys::HeroUp, 0);
    for (int i = 1; i <= 3; ++i)
      store->SetInt(std::string(core::PlayerPrefsKeys::HeroUp) + "_" + std::to_string(i), 0);
  }
}

void GMControl::ResetAllGuide() {
  engine::Services& services = engine::Services::Current();
  // The order matters: the stored values go first, then the cached ones, and the new flags and
  // level are written after both so that the wipe does not remove them.
  if (services.store) services.store->DeleteAll();
  // The other cached progress would otherwise be written back from memory.
  core::ValueControl::ResetCaches();
  battle::ExpeditionManager::SetPlayerFirstExpeditionFight(true);
  battle::ExpeditionManager::SetPlayerSecondExpeditionFight(true);
  battle::ExpeditionManager::SetPlayerThreeExpeditionFight(true);
  core::ValueControl::GMGameLevel(1);
  // The reload comes last, so the scene starts from the values just written.
  GetEngine().Scenes().ReloadScene();
}

void GMControl::ClearSoldierLevel() {
  using progression::MilitaryKind;
  for (MilitaryKind kind : {MilitaryKind::LowSoldier, MilitaryKind::HighSoldier, MilitaryKind::LowBarracks,
                            MilitaryKind::HighBarracks, MilitaryKind::Turret})
    progression::MilitaryManager::SetLevel(kind, progression::HeroLevel::Create(0, 1));
}

void GMControl::OpenStreamingAssets() {
  // Without an application or an asset locator the call does nothing.
  engine::Application* app = engine::Application::CurrentOrNull();
  const engine::AssetLocator* assets = engine::Services::Current().assets;
  if (app && assets) app->OpenUrl("file://" + assets->Root().string());
}
#endif

}  // namespace siege::shell
