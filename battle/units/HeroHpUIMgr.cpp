/*
 * Holds the state of a hero's health bar and tells whether a camera sees it; a bar not yet placed
 * by UpdateHUD counts as hidden.
 */
#include "battle/units/HeroHpUIMgr.h"

#include <algorithm>

#include "engine/Camera.h"

namespace siege::battle {

void HeroHpUIMgr::AddHeroPoint(BuildBelong ct) {
  switch (ct) {
    case BuildBelong::Player:
      fillColor = colorHuman;
      break;
    case BuildBelong::Enemy:
      fillColor = colorEnemy;
      break;
    default:
      // A pooled bar may come back from another side's hero.
      fillColor = colorTemplate;
  }
}

void HeroHpUIMgr::UpdateHUD(engine::Vec3 target, float height) {
  anchor = target + engine::Vec3{0, kHeadRoom + height, 0};
  placed = true;
}

void HeroHpUIMgr::SetBlood(float f) { fillAmount = std::clamp(f, 0.f, 1.f); }

bool HeroHpUIMgr::IsShownOn(const engine::Camera& camera) const {
  if (!placed) return false;
  // A point behind the camera can also project into the 0 to 1 range, hence the test on z.
  const engine::Vec3 v = camera.WorldToViewport(anchor);
  return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z >= 0;
}

}  // namespace siege::battle
