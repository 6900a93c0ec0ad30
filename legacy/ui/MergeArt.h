#pragma once

namespace siege::legacy::ui {

// The merge board's pictures: "merge_soldier_N" (a soldier of old type N),
// "merge_cell" (a board cell) and "merge_glow" (the twin highlight).
struct MergeArt {
  static void Register();
};

}  // namespace siege::legacy::ui
