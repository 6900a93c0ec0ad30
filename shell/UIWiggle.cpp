/*
 * Every turn goes through TurnTo, which replaces the one tween kept in _tween. Enabling starts the
 * half swing, its completion starts the endless loop, and disabling replaces whichever is running
 * with the turn back to zero.
 */
#include "shell/UIWiggle.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "shell/UiTweens.h"

namespace siege::shell {

void UIWiggle::TurnTo(float degrees, float seconds) {
  if (_tween) _tween->Kill();
  _tween.reset();
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) return;
  _tween = UiTweens::RotationZ(rect, degrees, seconds);
  _tween->SetEase(engine::Ease::Linear);
}

void UIWiggle::SwingForever() {
  TurnTo(_rotation, _tripTime * 2);
  // From is reached through FloatTween; starting at −3° makes each yoyo leg cover the full 6°.
  if (auto* t = dynamic_cast<engine::FloatTween*>(_tween.get())) t->From(-_rotation);
  if (_tween) _tween->SetLoops(-1, engine::LoopType::Yoyo);
}

void UIWiggle::OnEnable() {
  // A fresh start each time: the first swing is the half one to −3°.
  TurnTo(-_rotation, _tripTime);
  engine::Handle<UIWiggle> self(this);
  if (_tween)
    _tween->OnComplete([self] {
      if (UIWiggle* w = self.Get(); w && w->IsActiveAndEnabled()) w->SwingForever();
    });
}

void UIWiggle::OnDisable() { TurnTo(0, _tripTime * 2); }

}  // namespace siege::shell
