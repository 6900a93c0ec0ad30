#include "shell/AnimateOnEnable.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/TweenManager.h"

namespace siege::shell {

void AnimateOnEnable::Awake() {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  _originalScale = rt->localScale;
  rt->localScale = {0, 0};
}

void AnimateOnEnable::Start() {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  engine::Handle<engine::RectTransform> h(rt);
  engine::Vec2 to = _originalScale;
  // One progress value drives both axes, so a non-uniform scale comes back as it was.
  engine::TweenManager::Default()
      .To([] { return 0.0f; },
          [h, to](float t) {
            if (h) h->localScale = to * t;
          },
          1, duration)
      ->From(0)
      .SetEase(engine::Ease::OutBack)
      .SetTarget(rt);
}

}  // namespace siege::shell
