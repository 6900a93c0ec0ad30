#pragma once

namespace siege::shell {

// Pictures of the story screens, painted from code: the parchment map
// ("story_map"), a chapter's land ("story_area", white to take its tint),
// the cloud over a chapter not reached ("story_cloud"), the scroll of the
// dialogue boxes ("story_scroll") and the fill of the progress bars.
struct StoryArt {
  static void Register();
};

}  // namespace siege::shell
