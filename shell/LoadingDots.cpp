/*
 * Picks the lit child from elapsed time, so no state is kept: with 3 children and 0.25 s steps,
 * 1.1 s gives 4.4, wrapped to 1.4, hence child 1.
 */
#include "shell/LoadingDots.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Image.h"

namespace siege::shell {

void LoadingDots::Update() {
  engine::GameObject* self = GetGameObject();
  int n = self->ChildCount();
  if (n == 0 || stepSeconds <= 0) return;
  int lit = static_cast<int>(std::fmod(GetEngine().Time().UnscaledTime() / stepSeconds, n));
  for (int i = 0; i < n; ++i)
    if (auto* image = self->GetChild(i)->GetComponent<engine::Image>())
      image->SetAlpha(i == lit ? 1 : dimAlpha);
}

}  // namespace siege::shell
