#pragma once

namespace siege::shell {

// The home scene's pictures, painted from code in the game's flat style: the
// thirteen chapter maps ("chapter_bg_01".."chapter_bg_13"), the tab icons,
// the level nodes and the small home widgets.
struct HomeArt {
  static constexpr int kChapterMaps = 13;
  // Adds the painters to the default sprite registry (once).
  static void Register();
};

}  // namespace siege::shell
