/*
 * Divides the object's scale once, at start, by the canvas's horizontal scale: under a canvas at
 * 2, a scale of 1 becomes 0.5.
 */
#include "shell/InitScale.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace siege::shell {

void InitScale::Start() {
  auto* rt = GetComponent<engine::RectTransform>();
  engine::GameObject* parent = GetGameObject()->Parent();
  engine::Canvas* canvas = parent ? parent->GetComponentInParent<engine::Canvas>() : nullptr;
  if (!rt || !canvas) return;
  auto* canvasRect = canvas->GetComponent<engine::RectTransform>();
  float sx = canvasRect ? canvasRect->localScale.x : 1;
  // A zero scale cannot be divided out.
  if (sx != 0) rt->localScale = rt->localScale / sx;
}

}  // namespace siege::shell
