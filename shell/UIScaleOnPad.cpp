/*
 * Scales and shifts the target rect once, in Start, if the window is wide enough for its height.
 */
#include "shell/UIScaleOnPad.h"

#include "engine/FrontEnd.h"
#include "engine/RectTransform.h"

namespace siege::shell {

bool UIScaleOnPad::IsWideScreen(int width, int height) {
  // A 1536 by 2048 window gives 1.333 and passes; 1080 by 1920 gives 1.78 and does not.
  return width > 0 && static_cast<float>(height) / static_cast<float>(width) < 1.34f;
}

void UIScaleOnPad::Start() {
  engine::FrontEnd* fe = engine::FrontEnd::CurrentOrNull();
  engine::RectTransform* rt = TR.Get();
  if (!fe || !rt) return;
  const engine::ReferenceCanvas& screen = fe->GetRenderer().Mapping();
  if (!IsWideScreen(screen.WindowWidth(), screen.WindowHeight())) return;
  rt->localScale = {ScaleUI, ScaleUI};
  rt->anchoredPosition.y += OffsetUI;
}

}  // namespace siege::shell
