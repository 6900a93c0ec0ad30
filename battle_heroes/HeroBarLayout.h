#pragma once

#include "engine/RectF.h"

namespace siege::battle_heroes {

// The bottom band of the battle screen, in reference pixels (y down): one
// column per line-up hero, its card on top and its skill button below, and
// the advertisement skill at the right end.
struct HeroBarLayout {
  static constexpr float kBandTop = 1628;
  static constexpr float kColumnX0 = 18, kColumnStep = 208, kColumnWidth = 198;
  static constexpr engine::RectF kBand{0, kBandTop, 1080, 1920 - kBandTop};
  static constexpr engine::RectF kADButton{876, 1700, 180, 180};

  static constexpr engine::RectF Column(int i) {
    return {kColumnX0 + kColumnStep * static_cast<float>(i), kBandTop, kColumnWidth, 1920 - kBandTop};
  }
  static constexpr engine::RectF HeroCard(int i) {
    return {Column(i).x, kBandTop + 10, kColumnWidth, 96};
  }
  static constexpr engine::RectF SkillButton(int i) {
    return {Column(i).x + (kColumnWidth - 140) / 2, kBandTop + 120, 140, 140};
  }
};

}  // namespace siege::battle_heroes
