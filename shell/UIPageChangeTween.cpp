/*
 * Both moves stop the rect's running tween, set a definite starting x and tween from there. A show
 * takes the full duration and a hide half of it, 0.2 s with the default 0.4.
 */
#include "shell/UIPageChangeTween.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/TweenManager.h"
#include "shell/UiTweens.h"

namespace siege::shell {

void UIPageChangeTween::ShowBehavior(Direction dire) {
  GetGameObject()->SetActive(true);
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  // A hide still under way would go on writing x and then deactivate the page just shown.
  engine::TweenManager::Default().Kill(rt);
  rt->anchoredPosition.x = SideValue(dire);
  UiTweens::AnchoredX(rt, startvalue, duration)->SetEase(engine::Ease::OutCubic);
}

void UIPageChangeTween::HideBehavior(Direction dire) {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  engine::TweenManager::Default().Kill(rt);
  rt->anchoredPosition.x = startvalue;
  engine::Handle<engine::GameObject> page(GetGameObject());
  UiTweens::AnchoredX(rt, SideValue(dire), duration / 2)->SetEase(engine::Ease::OutCubic).OnComplete([page] {
    if (engine::GameObject* o = page.Get()) o->SetActive(false);
  });
}

}  // namespace siege::shell
