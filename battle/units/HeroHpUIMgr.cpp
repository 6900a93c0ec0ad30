#include "battle/units/HeroHpUIMgr.h"

#include <algorithm>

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

}  // namespace siege::battle
