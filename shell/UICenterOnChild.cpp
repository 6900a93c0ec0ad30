/*
 * Snaps a horizontal scroll view to whole pages. Page positions are spread over 0 to 1, and Update
 * eases the view toward the target page while no drag is on; during a drag it only gathers time
 * and mouse travel. The end of a drag picks the nearest page, and a quick flick then goes one page
 * further.
 */
#include "shell/UICenterOnChild.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "shell/AppInput.h"

namespace siege::shell {

// Five pages give 0, 0.25, 0.5, 0.75 and 1; a single page gives 0, which avoids dividing by zero.
void UICenterOnChild::InitPageArray(int count, int index) {
  pageCount = count;
  pageArray.clear();
  for (int i = 0; i < count; ++i)
    pageArray.push_back(count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f);
  targetPagePosition = PagePosition(index);
}

float UICenterOnChild::PagePosition(int index) const {
  if (pageArray.empty()) return 0;
  return pageArray[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(pageArray.size()) - 1))];
}

float UICenterOnChild::ViewPosition() const {
  return scrollRect ? scrollRect->HorizontalNormalizedPosition() : currentHorizontalNormalizedPosition;
}

void UICenterOnChild::SetCurrentPageIndex(int index) {
  currentPage = index;
  targetPagePosition = PagePosition(index);
}

void UICenterOnChild::ToLeft() {
  if (currentPage > 0) SetCurrentPageIndex(currentPage - 1);
  EndDragAction.Invoke();
}

void UICenterOnChild::ToRight() {
  if (currentPage < pageCount - 1) SetCurrentPageIndex(currentPage + 1);
  EndDragAction.Invoke();
}

void UICenterOnChild::Awake() {
  scrollRect = GetComponent<engine::ScrollView>();
  InitPageArray(pageCount, 0);
}

void UICenterOnChild::OnEnable() { InitPageArray(pageCount, 0); }

void UICenterOnChild::Update() {
  float dt = GetEngine().Time().DeltaTime();
  if (isDrag) {
    engine::Input* input = AppInput::Current();
    offsetX += input ? input->GetAxis("Mouse X") : 0;
    dragTime += dt;
  } else if (scrollRect) {
    float now = scrollRect->HorizontalNormalizedPosition();
    // The share of the remaining way covered this frame, capped at 1 so a long frame lands on the
    // target and not past it: from 0.2 toward 0.5, a share of 0.1 gives 0.23.
    float t = std::clamp(scrollSpeed * dt, 0.0f, 1.0f);
    scrollRect->SetHorizontalNormalizedPosition(now + (targetPagePosition - now) * t);
  }
  currentHorizontalNormalizedPosition = ViewPosition();
  if (DragingAction.Count() > 0) DragingAction.Invoke(currentHorizontalNormalizedPosition);
}

void UICenterOnChild::OnBeginDrag(engine::PointerEventData&) {
  isDrag = true;
  offsetX = 0;
  dragTime = 0;
}

void UICenterOnChild::OnEndDrag(engine::PointerEventData&) {
  isDrag = false;
  float pos = ViewPosition();
  int nearest = 0;
  float best = 0;
  for (int i = 0; i < static_cast<int>(pageArray.size()); ++i) {
    float d = std::abs(pageArray[static_cast<size_t>(i)] - pos);
    // Strictly nearer only: a tie keeps the lower page.
    if (i == 0 || d < best) {
      best = d;
      nearest = i;
    }
  }
  // With five pages and the view at 0.6, page 2 wins at distance 0.1 over page 3 at 0.15. It is
  // set before the flick test because ToLeft and ToRight step from currentPage.
  SetCurrentPageIndex(nearest);
  EndDragAction.Invoke();
  // A flick invokes EndDragAction once more through ToLeft or ToRight, even when the first or last
  // page leaves no step to take.
  if (dragTime < kFlickSeconds && std::abs(offsetX) > kFlickDistance) {
    if (offsetX > 0)
      ToLeft();
    else
      ToRight();
  }
  std::ostringstream line;
  line << offsetX << "   " << dragTime;
  engine::Log::Info(line.str());
  offsetX = 0;
  dragTime = 0;
}

}  // namespace siege::shell
