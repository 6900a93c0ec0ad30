#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "campaign/guide/GuideStep.h"
#include "campaign/guide/GuideTrigger.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::campaign {

class GuidePresenter;

// The menu tutorial's step machine. Every frame, after the other updates, it
// walks the registered triggers in order and shows the first one whose step
// wants to show; a finished step is stored under "GuideStep_" + id.
class GuideManager : public engine::Component {
 public:
  static constexpr const char* UnknownGuideLog = "没有找到id对应的引导:";
  static constexpr int BattleMarkedStep = 10;  // the battle stores this step's end itself

  static GuideManager* Instance();

  bool Running = false;
  engine::Handle<GuidePresenter> presenter;
  // Hero id → step id, for hero cards built later that take over a step.
  std::map<int, int> guidePayload;

  void AddGuide(std::unique_ptr<GuideStep> step);
  bool HasGuide(int guidId) const { return _guides.count(guidId) != 0; }
  // The step added under this id, or null.
  GuideStep* FindGuide(int guidId) const {
    auto it = _guides.find(guidId);
    return it == _guides.end() ? nullptr : it->second.get();
  }
  void RegisterTrigger(GuideTrigger* trigger);
  void UnregisterTrigger(GuideTrigger* trigger);
  void RegisterTarget(GuideTarget* target);
  void UnregisterTarget(GuideTarget* target);
  GuideTarget* FindTarget(int guidId) const;
  int TriggerCount() const;

  // A step id no step has is logged and counts as not shown.
  bool HasShown(int guidId) const;
  // A step id no step has is logged; the mark is stored all the same, so a
  // step added later (or in another scene) finds it done.
  void SetShown(int guidId, bool shown);
  void ResetGuide(int guideId);
  static std::string GetEventName(int id) { return "GuideEvent" + std::to_string(id); }
  void NotifyGuideFinished(int guidId);
  // The step most recently started, 0 before any (it stays after the step ended).
  int ShowingGuideStep() const { return _showingGuideStep; }
  // The step whose show runs now, 0 when none: what popups that must not
  // cover a step wait for.
  int StepOnScreen() const { return onScreen_; }

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowSequence(std::shared_ptr<GuideStep> step, engine::Handle<GuideTrigger> trigger);
  static bool StoredDone(int guidId);

  std::vector<engine::Handle<GuideTrigger>> _triggers;
  std::vector<engine::Handle<GuideTarget>> _targets;
  std::map<int, std::shared_ptr<GuideStep>> _guides;
  int _showingGuideStep = 0;
  int onScreen_ = 0;
};

}  // namespace siege::campaign
