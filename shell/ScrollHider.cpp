/*
 * Keeps the visible band of a scroll view in static fields and tests items against it. Setup has
 * to run again after each scroll, because HideObject compares with the stored band.
 */
#include "shell/ScrollHider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ScrollView.h"

namespace siege::shell {

void ScrollHider::Setup(const engine::ScrollView& scrollView) {
  engine::RectTransform* content = scrollView.content.Get();
  engine::RectTransform* viewport =
      scrollView.viewport ? scrollView.viewport.Get() : scrollView.GetComponent<engine::RectTransform>();
  if (!content || !viewport) return;
  // Content 3000, viewport 1000 and position 0.75 give a band from 500 to 1500.
  contentTop = (1 - scrollView.VerticalNormalizedPosition()) * (content->Height() - viewport->Height());
  contentBottom = contentTop + viewport->Height();
}

bool ScrollHider::HideObject(float givenPosition, float givenHeight) {
  float p = std::abs(givenPosition);
  return (contentTop < p + givenHeight && p + givenHeight < contentBottom) ||
         (contentTop < p && p < contentBottom);
}

}  // namespace siege::shell
