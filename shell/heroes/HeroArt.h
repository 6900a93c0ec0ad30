#pragma once

namespace siege::shell {

// The pictures of the hero and military screens, painted from code in the
// game's flat-cartoon style: soldier icons, card badges, star tiers, the
// detail backdrop and the empty line-up slot. Registered once per process.
struct HeroArt {
  static void Register();
  // Sprite of one star of a star display at a tier (0 empty, 1 gold, 2 red, 3 violet).
  static const char* StarSprite(int tier);
  static constexpr int kStarTiers = 4;
};

}  // namespace siege::shell
