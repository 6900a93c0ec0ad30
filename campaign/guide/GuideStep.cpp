/*
 * Runs a step that points at one element with a text and an optional hand. Show prepares the
 * presenter, waits out a minimum time, then waits for the tap the step asks for and runs its
 * closing callback. GuideManager::ShowSequence awaits it and stores the result.
 */
#include "campaign/guide/GuideStep.h"

#include "campaign/guide/GuidePresenter.h"
#include "campaign/guide/GuideTrigger.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace siege::campaign {

std::function<void(int)>& GuideStep::ReportHook() {
  static std::function<void(int)> hook;
  return hook;
}

void GuideStep::Report() {
  if (auto& hook = ReportHook()) hook(guidId());
}

FocusAndTextStep::FocusAndTextStep(int guidId, std::string text, Predicate needShow, Action beforeShow,
                                   Action afterShow, std::function<void()> reset, float y, bool showHand)
    : isShowHand(showHand),
      pos{0, y},
      guidId_(guidId),
      _text(std::move(text)),
      _needShow(std::move(needShow)),
      _beforeShow(std::move(beforeShow)),
      _afterShow(std::move(afterShow)),
      _reset(std::move(reset)) {}

// Both handles are tested at each use because the trigger or the presenter may go away between
// frames.
engine::Routine FocusAndTextStep::Show(engine::Handle<GuideTrigger> trigger,
                                       engine::Handle<GuidePresenter> presenter) {
  if (_beforeShow && trigger) _beforeShow(*trigger);
  if (GuidePresenter* p = presenter.Get()) {
    p->SetTextPosition(pos);
    // Focus also clears the tap flags, so the taps read below belong to this step.
    p->Focus(trigger ? trigger->target() : nullptr);
    p->ShowText(_text);
    p->ShowHand(isShowHand);
  }
  // Taps in the first second already count; the step only waits that long before ending.
  _waitTime = MaxWaitTime;
  while (_waitTime > 0) {
    _waitTime -= engine::Engine::Current().Time().DeltaTime();
    co_await engine::NextFrame();
  }
  while (onlyClickFocus && presenter && !presenter->focusClicked) co_await engine::NextFrame();
  while (presenter && !presenter->anyClicked) co_await engine::NextFrame();
  // The tap loops also end when the presenter is gone, so this can be reached without a tap.
  if (GuideTrigger* t = trigger.Get()) t->SetEnabled(false);
  if (_afterShow && trigger) _afterShow(*trigger);
  // ShowSequence resumes a frame after _afterShow, so the overlay stays up until then.
  co_await engine::NextFrame();
}

}  // namespace siege::campaign
