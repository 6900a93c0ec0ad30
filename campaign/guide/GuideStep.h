#pragma once

#include <functional>
#include <string>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Vec2.h"

namespace siege::campaign {

class GuidePresenter;
class GuideTrigger;

// One step of the menu tutorial: when it may show, and how it runs.
class GuideStep {
 public:
  virtual ~GuideStep() = default;
  virtual int guidId() const = 0;
  virtual bool NeedShow(GuideTrigger& trigger) = 0;
  // Runs the step to its end; the trigger may be gone by the time it resumes.
  virtual engine::Routine Show(engine::Handle<GuideTrigger> trigger,
                               engine::Handle<GuidePresenter> presenter) = 0;
  virtual void OnReset() {}
  // The step's analytics report (the screens that know the report set the hook).
  virtual void Report();
  std::string GuideKey() const { return KeyOf(guidId()); }

  static std::string KeyOf(int guidId) { return "GuideStep_" + std::to_string(guidId); }
  static std::function<void(int guidId)>& ReportHook();
};

// The tutorial's step: a hole over the trigger's element, a text and maybe a
// hand; it ends on the first tap in the hole once it has shown for a second.
class FocusAndTextStep : public GuideStep {
 public:
  using Predicate = std::function<bool(GuideTrigger&)>;
  using Action = std::function<void(GuideTrigger&)>;

  float MaxWaitTime = 1;
  bool isShowHand = false;
  bool onlyClickFocus = true;
  engine::Vec2 pos{};  // the text box's position (0, y)

  FocusAndTextStep(int guidId, std::string text, Predicate needShow, Action beforeShow, Action afterShow,
                   std::function<void()> reset, float y, bool showHand);

  int guidId() const override { return guidId_; }
  bool NeedShow(GuideTrigger& trigger) override { return _needShow ? _needShow(trigger) : false; }
  engine::Routine Show(engine::Handle<GuideTrigger> trigger,
                       engine::Handle<GuidePresenter> presenter) override;
  void OnReset() override {
    if (_reset) _reset();
  }
  const std::string& Text() const { return _text; }

 private:
  int guidId_;
  std::string _text;
  Predicate _needShow;
  Action _beforeShow, _afterShow;
  std::function<void()> _reset;
  float _waitTime = 0;
};

}  // namespace siege::campaign
