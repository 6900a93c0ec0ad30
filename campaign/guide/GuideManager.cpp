/*
 * Chooses which menu tutorial step to show and sees it through to its stored mark. LateUpdate
 * scans the triggers in the order they registered and starts ShowSequence for the first that wants
 * its turn. The sequence opens the presenter, awaits the step's own Show and then stores the step
 * as done, after which the scan drops its trigger. _showingGuideStep stops the same step from
 * starting twice, while onScreen_ is set only during a show.
 */
#include "campaign/guide/GuideManager.h"

#include <algorithm>

#include "campaign/guide/GuidePresenter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::campaign {

namespace {
engine::Handle<GuideManager> g_instance;
}  // namespace

GuideManager* GuideManager::Instance() { return g_instance.Get(); }

// The first live instance keeps the role; a second one does not replace it.
void GuideManager::Awake() {
  if (!g_instance.Get()) g_instance = this;
}

void GuideManager::OnDestroy() {
  if (g_instance.Get() == this) g_instance.Reset();
}

// A step with an id already in use replaces the earlier one. A running sequence holds its own
// shared_ptr, so the old step stays alive until it ends.
void GuideManager::AddGuide(std::unique_ptr<GuideStep> step) {
  if (!step) return;
  const int id = step->guidId();
  _guides[id] = std::move(step);
}

// Registration order is the priority in LateUpdate, and registering again keeps the old place.
void GuideManager::RegisterTrigger(GuideTrigger* trigger) {
  if (!trigger) return;
  for (const auto& h : _triggers)
    if (h.Get() == trigger) return;
  _triggers.emplace_back(trigger);
}

void GuideManager::UnregisterTrigger(GuideTrigger* trigger) {
  std::erase_if(_triggers, [trigger](const engine::Handle<GuideTrigger>& h) { return h.Get() == trigger; });
}

void GuideManager::RegisterTarget(GuideTarget* target) {
  if (!target) return;
  for (const auto& h : _targets)
    if (h.Get() == target) return;
  _targets.emplace_back(target);
}

void GuideManager::UnregisterTarget(GuideTarget* target) {
  std::erase_if(_targets, [target](const engine::Handle<GuideTarget>& h) { return h.Get() == target; });
}

GuideTarget* GuideManager::FindTarget(int guidId) const {
  for (const auto& h : _targets)
    if (GuideTarget* t = h.Get(); t && t->guidId == guidId) return t;
  return nullptr;
}

int GuideManager::TriggerCount() const { return static_cast<int>(_triggers.size()); }

// Only a stored 1 counts as done; a missing key, a 0 or no settings store all read as not done.
bool GuideManager::StoredDone(int guidId) {
  engine::ISettingsStore* store = engine::Services::Current().store;
  return store && store->GetInt(GuideStep::KeyOf(guidId), 0) == 1;
}

bool GuideManager::HasShown(int guidId) const {
  if (!HasGuide(guidId)) {
    engine::Log::Error(std::string(UnknownGuideLog) + std::to_string(guidId));
    return false;
  }
  return StoredDone(guidId);
}

void GuideManager::SetShown(int guidId, bool shown) {
  if (!HasGuide(guidId)) engine::Log::Error(std::string(UnknownGuideLog) + std::to_string(guidId));
  if (engine::ISettingsStore* store = engine::Services::Current().store)
    store->SetInt(GuideStep::KeyOf(guidId), shown ? 1 : 0);
}

void GuideManager::ResetGuide(int guideId) {
  auto it = _guides.find(guideId);
  if (it == _guides.end()) return;
  // LateUpdate refuses a candidate equal to _showingGuideStep, so without this the step could not
  // start again right after its reset.
  if (_showingGuideStep == guideId) _showingGuideStep = 0;
  if (engine::ISettingsStore* store = engine::Services::Current().store)
    store->DeleteKey(GuideStep::KeyOf(guideId));
  it->second->OnReset();
}

// Only broadcasts, for example GuideEvent5 for step 5; it stores no mark.
void GuideManager::NotifyGuideFinished(int guidId) {
  engine::Messenger::Current().Broadcast(GetEventName(guidId));
}

void GuideManager::LateUpdate() {
  if (!Running) return;
  GuideTrigger* candidate = nullptr;
  std::shared_ptr<GuideStep> step;
  // i moves on only when an entry stays. After erasing entry 1 of 3, the old entry 2 sits at index
  // 1 and is examined next.
  for (size_t i = 0; i < _triggers.size();) {
    GuideTrigger* trigger = _triggers[i].Get();
    if (!trigger || trigger->IsDestroying()) {
      _triggers.erase(_triggers.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    auto it = _guides.find(trigger->guidId);
    if (it == _guides.end()) {
      engine::Log::Error(std::string(UnknownGuideLog) + std::to_string(trigger->guidId));
      _triggers.erase(_triggers.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // A finished step's trigger leaves the list, so after ResetGuide it must be registered again
    // to be considered.
    if (StoredDone(trigger->guidId)) {
      _triggers.erase(_triggers.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // An element off screen does not hold the turn: a hidden popup's trigger
    // would otherwise keep every later step (and the other step waiting on
    // the same one) from ever showing.
    if (trigger->GetGameObject()->ActiveInHierarchy() && it->second->NeedShow(*trigger)) {
      candidate = trigger;
      step = it->second;
      break;
    }
    ++i;
  }
  // The first candidate holds the turn even when it cannot show now (disabled, or showing already).
  if (!candidate || candidate->guidId == _showingGuideStep || !candidate->Enabled()) return;
  // Set before the routine starts, so the next frame's scan finds this id and does not start a
  // second sequence.
  _showingGuideStep = step->guidId();
  engine::Log::Debug("Show Guide. Id: " + std::to_string(_showingGuideStep) +
                     ". Trigger: " + candidate->GetGameObject()->Name());
  StartRoutine(ShowSequence(step, engine::Handle<GuideTrigger>(candidate)));
}

// The step is shared and the trigger is a handle because either may be replaced or destroyed while
// the routine waits.
engine::Routine GuideManager::ShowSequence(std::shared_ptr<GuideStep> step,
                                           engine::Handle<GuideTrigger> trigger) {
  co_await engine::WaitEndOfFrame();
  const int id = step->guidId();
  onScreen_ = id;
  if (GuidePresenter* p = presenter.Get()) p->StartGuide();
  step->Report();
  co_await step->Show(trigger, presenter);
  if (GuideTrigger* t = trigger.Get()) t->SetEnabled(false);
  // LateUpdate keeps running during a show and may have started another step, so only this step's
  // own id is cleared.
  if (onScreen_ == id) onScreen_ = 0;
  // The presenter is shared too: if a newer step has taken over, closing it here would hide that
  // step.
  if (_showingGuideStep == id)
    if (GuidePresenter* p = presenter.Get()) p->StopGuide();
  // Reads the trigger's id as it stands after the show, or the step's id if the trigger is gone.
  // For step 10 nothing is stored here.
  const int triggerId = trigger.Get() ? trigger->guidId : id;
  if (triggerId != BattleMarkedStep)
    if (engine::ISettingsStore* store = engine::Services::Current().store) store->SetInt(step->GuideKey(), 1);
}

}  // namespace siege::campaign
