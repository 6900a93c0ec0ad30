/*
 * Ties scene elements to the tutorial's manager: triggers register on Start and leave on
 * destruction, while targets follow enable and disable. An EventGuideTrigger waits for another
 * step's event, then adds a GuideTrigger to its own object. Where there is no manager, registering
 * is skipped.
 */
#include "campaign/guide/GuideTrigger.h"

#include "campaign/guide/GuideManager.h"
#include "engine/GameObject.h"
#include "engine/Messenger.h"

namespace siege::campaign {

void GuideTrigger::SetValue(int id) {
  std::string_view name = GuideIds::Name(id);
  guideString = name.empty() ? std::to_string(id) : std::string(name);
  // Keeps guidId in step with the new name; Start parses again only while it is still kNone.
  Parse();
}

void GuideTrigger::Start() {
  // The name may have been set after the trigger was added.
  if (guidId == GuideIds::kNone) Parse();
  if (GuideManager* manager = GuideManager::Instance()) manager->RegisterTrigger(this);
}

void GuideTrigger::OnDestroy() {
  if (GuideManager* manager = GuideManager::Instance()) manager->UnregisterTrigger(this);
}

void GuideTarget::OnEnable() {
  if (GuideManager* manager = GuideManager::Instance()) manager->RegisterTarget(this);
}

void GuideTarget::OnDisable() {
  if (GuideManager* manager = GuideManager::Instance()) manager->UnregisterTarget(this);
}

void EventGuideTrigger::Start() {
  // The listener holds a handle, so a call after the component is gone finds null and returns.
  engine::Handle<EventGuideTrigger> self(this);
  sub_ = engine::Messenger::Current().AddListener(GuideManager::GetEventName(afterGuideId), [self] {
    EventGuideTrigger* e = self.Get();
    if (!e) return;
    // Dropped first, so a repeated event cannot add a second trigger.
    engine::Messenger::Current().RemoveListener(e->sub_);
    e->GetGameObject()->AddComponent<GuideTrigger>()->SetValue(e->triggerGuideId);
  });
}

void EventGuideTrigger::OnDestroy() { engine::Messenger::Current().RemoveListener(sub_); }

}  // namespace siege::campaign
