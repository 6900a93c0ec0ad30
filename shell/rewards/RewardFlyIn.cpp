/*
 * Puts the icon animator on a full-screen layer under the scene root and marks up to three scene
 * objects as places for the icons to land.
 */
#include "shell/rewards/RewardFlyIn.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "shell/rewards/RecycleAnimator.h"
#include "shell/rewards/RewardPopups.h"

namespace siege::shell {

RecycleAnimator* RewardFlyIn::Install(engine::GameObject* root, engine::GameObject* gold,
                                      engine::GameObject* diamond, engine::GameObject* heroTab) {
  // Cheap to repeat: once the chest template is known, nothing is registered again.
  RewardPopups::EnsureRegistered();
  using Target = RecycleAnimatorTarget::Target;
  auto mark = [](engine::GameObject* o, Target t) {
    // A null object gets no mark, and the others still do.
    if (o) o->AddComponent<RecycleAnimatorTarget>()->target = t;
  };
  // The animator first, so it listens before the targets announce themselves.
  engine::GameObject* layer = engine::GameObject::Create("RecycleAnimator", root);
  layer->AddComponent<engine::RectTransform>()->Stretch();
  auto* animator = layer->AddComponent<RecycleAnimator>();
  mark(gold, Target::CurrencyGold);
  mark(diamond, Target::CurrencyDiamon);
  mark(heroTab, Target::MenuHero);
  return animator;
}

}  // namespace siege::shell
