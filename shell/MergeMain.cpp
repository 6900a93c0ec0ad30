/*
 * Starts the reporting services once per process and gives access to the current home-scene
 * object. Awake registers the instance and triggers the startup, which a process-wide flag skips
 * on later visits. The ad counter and the clock helper use the current services and cope with
 * absent ones.
 */
#include "shell/MergeMain.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Messenger.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/WallClock.h"
#include "hub/analytics/ReportManagers.h"

namespace siege::shell {

namespace {
engine::Handle<MergeMain> g_instance;
bool g_processStartupDone = false;
}  // namespace

MergeMain* MergeMain::GetInstance() { return g_instance.Get(); }

void MergeMain::Awake() {
  g_instance = this;
  StartProcessReports(GetEngine());
}

void MergeMain::StartProcessReports(engine::Engine& engine) {
  if (g_processStartupDone) return;
  g_processStartupDone = true;
  hub::AdReportManager::Instance().Init();
  hub::HeroReportManager::Instance().Init();
  hub::UserInfoReportManager::Init();
  // Play time is counted across every scene from here on.
  engine::GameObject* timer = engine::GameObject::Create("UserTimeReport");
  // The startup flag prevents a second timer, so this one has to outlive the scene that created
  // it.
  engine.DontDestroyOnLoad(timer);
  timer->AddComponent<hub::UserTimeReport>();
}

void MergeMain::OnDestroy() {
  if (g_instance.Get() == this) g_instance.Reset();
}

void MergeMain::SetAdsAdd() {
  engine::Services& s = engine::Services::Current();
  // The count is stored before the broadcasts, so listeners that read it see the new value.
  if (s.store) s.store->SetInt(kLookAdsNumberKey, s.store->GetInt(kLookAdsNumberKey, 0) + 1);
  if (!s.messenger) return;
  if (s.messenger->HasListener(kAdsNumberEvent)) s.messenger->Broadcast(kAdsNumberEvent);
  if (s.messenger->HasListener(kAdsNumberAllInfoEvent)) s.messenger->Broadcast(kAdsNumberAllInfoEvent);
}

std::string MergeMain::getTimes() {
  const engine::IWallClock* clock = engine::Services::Current().wallClock;
  if (!clock) return "0";
  int64_t now = clock->NowUnixSeconds();
  // Shifts the Unix time by the local offset: 1000 with an offset of 3600 gives "4600".
  return std::to_string(now + clock->LocalOffsetSeconds(now));
}

bool MergeMain::ProcessStartupDone() { return g_processStartupDone; }

void MergeMain::ResetForTests() {
  g_processStartupDone = false;
  g_instance.Reset();
}

}  // namespace siege::shell
