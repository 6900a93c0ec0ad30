/*
 * Connects the home page to the daily popups and creates the object that watches focus. Install
 * fills the seams with callbacks that look up their managers at call time, then adds
 * OfflineManager and NotificationPlanning to one object kept across scene loads. When focus is
 * lost, the planner gathers clock, cooldown and offline time and hands the resulting notifications
 * to NotificationManager.
 */
#include "shell/daily/DailyLoop.h"

#include "economy/notify/GameNotificationScheduler.h"
#include "economy/signin/SignInButtonManager.h"
#include "economy/signin/SignInManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/WallClock.h"
#include "engine/ui/ViewManager.h"
#include "shell/daily/DailyPopups.h"
#include "shell/daily/OfflineManager.h"
#include "shell/home/HomeSeams.h"

namespace siege::shell {

namespace {

// After a take the home button's hint follows the days signed.
void RefreshSignInButton() {
  if (economy::SignInButtonManager* button = economy::SignInButtonManager::Instance()) button->Refresh();
}

}  // namespace

void DailyLoop::Install(engine::Engine& engine) {
  DailyPopups::EnsureRegistered();
  HomeSeams& seams = HomeSeams::Current();
  seams.showSignIn = [] {
    // No popup may come back, so the listener is attached only to a real one. It runs once hiding
    // has finished, after any take made in the popup.
    if (engine::Popup* popup = economy::SignInManager::MainSignInClick())
      popup->OnHideFinished().AddListener(RefreshSignInButton);
  };
  seams.showOffline = [] {
    if (OfflineManager* m = OfflineManager::Instance()) m->TryShow();
  };
  seams.offlineCanShow = [](float percent) {
    OfflineManager* m = OfflineManager::Instance();
    return m && m->CanShow(percent);
  };
  // A second Install renews the seams but stops here, so focus events don't get a second set of
  // listeners.
  if (OfflineManager::Instance()) return;
  engine::GameObject* o = engine.CreateObject("DailyLoop");
  engine.DontDestroyOnLoad(o);
  o->AddComponent<OfflineManager>();
  o->AddComponent<NotificationPlanning>();
}

void NotificationPlanning::OnEnable() {
  // The listener holds a handle instead of this, so a call arriving after the component is gone
  // finds null and does nothing.
  engine::Handle<NotificationPlanning> self(this);
  focus_ = GetEngine().Events().AddListener<bool>(engine::Application::kFocusEvent, [self](bool focused) {
    if (NotificationPlanning* s = self.Get(); s && !focused) s->Plan();
  });
}

void NotificationPlanning::Plan() {
  const engine::Services& services = engine::Services::Current();
  if (!services.wallClock || !services.random) return;
  economy::GameNotificationScheduler::Inputs in;
  in.now = services.wallClock->NowUnixSeconds();
  in.zoneOffset = services.wallClock->LocalOffsetSeconds(in.now);
  // With the seam unfilled, boxCooldownLeft keeps the default set by Inputs.
  if (const auto& remaining = HomeSeams::Current().cardCooldownRemaining)
    in.boxCooldownLeft = remaining(神奇宝箱);
  in.offlineTime = OfflineManager::OfflineTime();
  for (const auto& n : economy::GameNotificationScheduler::Plan(in, *services.random))
    economy::NotificationManager::ScheduleNotification("", n.content, n.localTime);
}

}  // namespace siege::shell
