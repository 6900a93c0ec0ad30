/*
 * Advances a phase by 10 radians a second and scales the object by its sine, between 0.95 and
 * 1.05.
 */
#include "shell/BtnActivation.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/RectTransform.h"

namespace siege::shell {

void BtnActivation::Update() {
  if (auto* rt = GetComponent<engine::RectTransform>()) {
    float s = 1 + 0.05f * std::sin(r);
    rt->localScale = {s, s};
  }
  r += 10 * GetEngine().Time().DeltaTime();
}

}  // namespace siege::shell
