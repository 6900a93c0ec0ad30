#include "shell/UIWiggle.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "shell/UiTweens.h"

namespace siege::shell {

void UIWiggle::TurnTo(float degrees, float seconds) {
  if (_tween) _tween->Kill();
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) return;
  _tween = UiTweens::RotationZ(rect, degrees, seconds);
  _tween->SetEase(engine::Ease::Linear);
}

void UIWiggle::OnEnable() {
  // A fresh start each time: the first swing is the half one to −3°.
  routine_ = StartRoutine(Wiggle());
}

void UIWiggle::OnDisable() {
  StopRoutine(routine_);
  routine_.Reset();
  TurnTo(0, _tripTime * 2);
}

engine::Routine UIWiggle::Wiggle() {
  TurnTo(-_rotation, _tripTime);
  co_await engine::WaitGameSeconds(_tripTime);
  while (true) {
    TurnTo(_rotation, _tripTime * 2);
    co_await engine::WaitGameSeconds(_tripTime * 2);
    TurnTo(-_rotation, _tripTime * 2);
    co_await engine::WaitGameSeconds(_tripTime * 2);
  }
}

}  // namespace siege::shell
