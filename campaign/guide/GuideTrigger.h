#pragma once

#include <string>

#include "campaign/guide/GuideId.h"
#include "engine/Component.h"
#include "engine/ListenerTable.h"

namespace siege::campaign {

// Marks an element as the one a tutorial step points at, by the step's name.
// It registers with the tutorial on its first frame and leaves when destroyed.
class GuideTrigger : public engine::Component {
 public:
  std::string guideString;
  int guidId = GuideIds::kNone;

  engine::GameObject* target() const { return GetGameObject(); }
  // Names the step by id (its digits when the id names no step).
  void SetValue(int id);

  void Awake() override { Parse(); }
  void Start() override;
  void OnDestroy() override;

 private:
  void Parse() { guidId = GuideIds::Parse(guideString); }
};

// Names an element by step id, for steps that point at something other than their trigger.
class GuideTarget : public engine::Component {
 public:
  int guidId = 0;
  engine::GameObject* target() const { return GetGameObject(); }

  void OnEnable() override;
  void OnDisable() override;
};

// Adds a trigger for one step once another step has announced its end.
class EventGuideTrigger : public engine::Component {
 public:
  int afterGuideId = 0, triggerGuideId = 0;

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Subscription sub_;
};

}  // namespace siege::campaign
