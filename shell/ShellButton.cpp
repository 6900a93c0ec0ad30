/*
 * Draws the buttons and turns one frame's pointer events into clicks. A press marks the topmost
 * button under it, and a release clicks only when the topmost button there carries the mark, so
 * sliding onto another button cancels the tap.
 */
#include "shell/ShellButton.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"

namespace siege::shell {

void ShellButton::Draw(engine::Canvas2D& canvas) {
  engine::DrawParams p;
  if (pressed_) p.scale = {0.96f, 0.96f};
  if (!sprite.empty()) canvas.DrawSprite(sprite, rect, p);
  if (!label.empty()) canvas.DrawText(label, labelStyle, rect, p);
}

namespace {

ShellButton* TopmostAt(engine::Engine& engine, engine::Vec2 at) {
  ShellButton* best = nullptr;
  for (ShellButton* b : engine.FindObjectsOfType<ShellButton>()) {
    if (!b->Enabled() || !b->rect.Contains(at)) continue;
    // On equal order the later one found wins, matching the drawing, where the later of equals
    // lands on top.
    if (!best || b->order >= best->order) best = b;
  }
  return best;
}

}  // namespace

int ShellButton::Route(engine::Engine& engine, const engine::Input& input) {
  int clicks = 0;
  for (const engine::PointerEvent& e : input.PointerEvents()) {
    if (e.phase == engine::PointerPhase::Down) {
      for (ShellButton* b : engine.FindObjectsOfType<ShellButton>(true)) b->pressed_ = false;
      if (ShellButton* b = TopmostAt(engine, e.position)) b->pressed_ = true;
    } else if (e.phase == engine::PointerPhase::Up) {
      ShellButton* hit = TopmostAt(engine, e.position);
      bool wasPressed = hit && hit->pressed_;
      // Marks are cleared before onClick runs and on inactive buttons too, so one hidden since the
      // press does not keep its mark.
      for (ShellButton* b : engine.FindObjectsOfType<ShellButton>(true)) b->pressed_ = false;
      if (wasPressed && hit->onClick) {
        ++clicks;
        hit->onClick();
      }
    }
  }
  return clicks;
}

}  // namespace siege::shell
