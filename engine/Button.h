#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/PointerEventData.h"

namespace siege::engine {

// Listeners of a widget event; ids remove them again.
template <class... Args>
class WidgetEvent {
 public:
  int AddListener(std::function<void(Args...)> fn) {
    listeners_.emplace_back(++next_, std::move(fn));
    return next_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t Count() const { return listeners_.size(); }
  void Invoke(Args... args) {
    auto copy = listeners_;  // listeners may add or remove listeners
    for (auto& [id, fn] : copy) fn(args...);
  }

 private:
  std::vector<std::pair<int, std::function<void(Args...)>>> listeners_;
  int next_ = 0;
};

// A tap target: click listeners, interactable, a small press-down feedback.
class Button : public Component, public IPointerHandler {
 public:
  WidgetEvent<> onClick;
  bool interactable = true;
  float pressScale = 0.94f;
  // Greys the object's Image while not interactable.
  bool greyWhenDisabled = true;

  void SetInteractable(bool value);
  bool HandlesPointer() const override { return interactable && IsActiveAndEnabled(); }
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void OnPointerClick(PointerEventData&) override;
  void OnDisable() override;

 private:
  void Feedback(float scale);
};

}  // namespace siege::engine
