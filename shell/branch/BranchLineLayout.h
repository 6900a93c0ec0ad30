#pragma once

namespace siege::shell {

class UIBranchLinePopup;

// The branch-line popup's layout, and its place in the home page's seams.
struct BranchLineLayout {
  // Draws over the home pages and under the reward popups and the tutorial.
  static constexpr int kSortingOrder = 900;
  static constexpr int kRewardCells = 4;

  // Builds the popup (hidden) into the current scene; it goes with the scene.
  static UIBranchLinePopup* Build();
  // Fills the home page's branch entry and badge queries (once, by the app).
  static void Install();
};

}  // namespace siege::shell
