#include "shell/BtnPos.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/RectTransform.h"

namespace siege::shell {

void BtnPos::Update() {
  float dt = GetEngine().Time().DeltaTime();
  // 2 units a frame at 60 frames a second: scaled by the frame time so the
  // bob is the same at any frame rate.
  if (auto* rt = GetComponent<engine::RectTransform>()) rt->anchoredPosition.y += 2 * std::sin(r) * dt * 60;
  r += 10 * dt;
}

}  // namespace siege::shell
