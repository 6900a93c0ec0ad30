#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/RectF.h"
#include "engine/Vec2.h"

namespace siege::engine {

class Engine;

// What is on screen, read the way a player reads it: for scripts that tap a
// label instead of a position, and for reviewers who want the screen as data.
struct WidgetTree {
  // The front-most label drawn this frame whose text (markup or not) is
  // text: visible, not faded out, not clipped away, centre on the canvas.
  static std::optional<RectF> FindText(const Engine& engine, std::string_view text);
  static std::optional<Vec2> FindTextCentre(const Engine& engine, std::string_view text);
  // The centre of the front-most widget drawn this frame whose object is
  // named name (a transparent one counts: the tutorial's hole is one).
  static std::optional<Vec2> FindNamedCentre(const Engine& engine, std::string_view name);

  // The visible interface tree in drawing order: per object its name, its
  // rect on the reference canvas [x, y, w, h] and, where it has them, its
  // text, sprite, button and toggle state. Objects off, faded out or without
  // a rect are left out with what is under them.
  static nlohmann::ordered_json Dump(const Engine& engine);
};

}  // namespace siege::engine
