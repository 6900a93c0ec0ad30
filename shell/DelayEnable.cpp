#include "shell/DelayEnable.h"

#include "engine/GameObject.h"

namespace siege::shell {

void DelayEnable::Awake() {
  for (Item& item : items)
    for (auto& o : item.enable)
      if (o) o->SetActive(false);
}

void DelayEnable::OnEnable() {
  // The first enabling comes before Start, which starts the walk itself.
  if (IsStarted()) walk_ = StartRoutine(Walk());
}

void DelayEnable::Start() { walk_ = StartRoutine(Walk()); }

engine::Routine DelayEnable::Walk() {
  for (size_t i = 0; i < items.size(); ++i) {
    co_await engine::WaitGameSeconds(items[i].delay);
    for (auto& o : items[i].enable)
      if (o) o->SetActive(true);
  }
}

}  // namespace siege::shell
