/*
 * Decides when the offline income popup may appear and puts it in the view queue. A button press
 * goes through TryShow and is answered at once, with a tip if there is nothing to show. The launch
 * check and a regained focus both go through Schedule, which waits briefly and then tests the
 * conditions. The handle _showing links the paths, so a popup raised by one holds back the other.
 */
#include "shell/daily/OfflineManager.h"

#include "campaign/guide/GuideManager.h"
#include "core/ValueControl.h"
#include "economy/offline/OfflineBonusManager.h"
#include "economy/offline/OfflineRewardView.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/ViewManager.h"
#include "shell/DialogUtils.h"
#include "shell/daily/DailyPopups.h"
#include "shell/home/PanelMain.h"

namespace siege::shell {

namespace {
engine::Handle<OfflineManager> g_instance;
}

OfflineManager* OfflineManager::Instance() { return g_instance.Get(); }

int64_t OfflineManager::OfflineTime() {
  return economy::OfflineBonusManager::Instance().GetOfflineTime(OfflineTimeMax);
}

void OfflineManager::Awake() {
  // The first instance wins; a later one removes itself and leaves the handle alone.
  if (g_instance.Get() && g_instance.Get() != this) {
    engine::Destroy(this);
    return;
  }
  g_instance = this;
}

void OfflineManager::OnDestroy() {
  // A duplicate being destroyed must not clear the handle of the instance still in use.
  if (g_instance.Get() == this) g_instance.Reset();
}

void OfflineManager::OnEnable() {
  engine::Handle<OfflineManager> self(this);
  focus_ = GetEngine().Events().AddListener<bool>(engine::Application::kFocusEvent, [self](bool focused) {
    if (OfflineManager* m = self.Get()) m->OnFocus(focused);
  });
}

void OfflineManager::OnDisable() { focus_.Reset(); }

void OfflineManager::Update() {
  // The launch's own look, once the home page is there to show it on.
  if (launchChecked_ || !PanelMain::Instance()) return;
  // Set before scheduling, so later frames return early and the launch check is started once.
  launchChecked_ = true;
  Schedule();
}

bool OfflineManager::CanShow(float percent) {
  if (_showing.Get()) return false;
  if (core::ValueControl::GameLevel() < kLevel) return false;
  if (const campaign::GuideManager* guide = campaign::GuideManager::Instance();
      guide && guide->ShowingGuideStep() != 0)
    return false;
  // With 28800 seconds as the full span, the button needs 864 seconds (0.03) and the automatic
  // popup 5760 seconds (0.2), or 1 hour 36 minutes.
  return static_cast<float>(OfflineTime()) >= percent * static_cast<float>(OfflineTimeMax);
}

bool OfflineManager::TryShow() {
  if (CanShow(kButtonShare)) {
    ShowPopup();
    return true;
  }
  DialogUtils::ShowTextTips(kNothingYet, false);
  return false;
}

void OfflineManager::ShowPopup() {
  DailyPopups::EnsureRegistered();
  engine::ViewManager& views = engine::ViewManager::Instance();
  engine::Popup* popup = views.NewInstance(economy::OfflineRewardView::PopupName);
  if (!popup) return;
  // Recorded before queueing, so CanShow already refuses a second popup while this one waits its
  // turn.
  _showing = popup;
  views.ShowQueued(popup);
}

void OfflineManager::TryShowAfterLaunch() {
  if (PanelMain::Instance() && CanShow(kFocusShare)) ShowPopup();
}

void OfflineManager::OnFocus(bool focused) {
  if (!focused) {
    economy::OfflineBonusManager::Instance().OnLeftApplication();
    return;
  }
  Schedule();
}

void OfflineManager::Schedule() {
  // Restarting the wait means that only the last of several quick focus gains leads to a check.
  if (pending_.IsValid()) StopRoutine(pending_);
  pending_ = StartRoutine(AfterDelay());
}

engine::Routine OfflineManager::AfterDelay() {
  // Conditions are tested after the wait, so a change of page or a new guide step in between still
  // counts.
  co_await engine::WaitRealSeconds(kFocusDelay);
  TryShowAfterLaunch();
}

}  // namespace siege::shell
