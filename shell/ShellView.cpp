/*
 * Collects the views and draws them from lowest to highest order; the stable sort keeps the found
 * order among equals, so overlaps do not flicker.
 */
#include "shell/ShellView.h"

#include <algorithm>

#include "engine/Engine.h"

namespace siege::shell {

void ShellView::DrawAll(engine::Engine& engine, engine::Canvas2D& canvas) {
  std::vector<ShellView*> views = engine.FindObjectsOfType<ShellView>();
  std::stable_sort(views.begin(), views.end(), [](ShellView* a, ShellView* b) { return a->order < b->order; });
  for (ShellView* v : views)
    if (v->Enabled()) v->Draw(canvas);
}

}  // namespace siege::shell
