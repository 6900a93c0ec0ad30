#pragma once

#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEventData.h"

namespace siege::engine {
class ScrollView;
}

namespace siege::shell {

// Turns a horizontal scroll view on the same object into pages: the view
// glides to the target page, a released drag snaps to the nearest page, and a
// quick flick steps one page further. Reads the "Mouse X" axis of the app's input.
class UICenterOnChild : public engine::Component, public engine::IPointerHandler {
 public:
  static constexpr float kFlickSeconds = 0.3f;
  static constexpr float kFlickDistance = 5;

  float scrollSpeed = 8;
  engine::Handle<engine::ScrollView> scrollRect;
  std::vector<float> pageArray;
  float targetPagePosition = 0;
  bool isDrag = false;
  int pageCount = 1;
  int currentPage = 0;
  float currentHorizontalNormalizedPosition = 0;
  engine::WidgetEvent<> EndDragAction;
  engine::WidgetEvent<float> DragingAction;
  float offsetX = 0;
  float dragTime = 0;

  // Pages at i / (count − 1); a single page sits at 0, no page count gives no pages.
  void InitPageArray(int count, int index);
  void ToLeft();
  void ToRight();
  int GetCurrentPageIndex() const { return currentPage; }
  void SetCurrentPageIndex(int index);
  int GetTotalPages() const { return pageCount; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  bool WantsDrag() const override { return IsActiveAndEnabled(); }
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 private:
  float PagePosition(int index) const;
  float ViewPosition() const;
};

}  // namespace siege::shell
