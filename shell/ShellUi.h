#pragma once

#include <functional>
#include <string>

#include "engine/Color.h"
#include "engine/RectF.h"
#include "engine/Text.h"

namespace siege::engine {
class Button;
class GameObject;
class Image;
}  // namespace siege::engine

namespace siege::shell {

// Builds the shell's screens from the engine's widgets. Rects are
// reference-canvas pixels from the top left (1080×1920), as the layouts are
// drawn up.
struct ShellUi {
  static engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
  static engine::GameObject* MakePanel(engine::GameObject* parent, const std::string& name,
                                       const engine::RectF& rect);
  static engine::Image* AddImage(engine::GameObject* parent, const std::string& name,
                                 const std::string& sprite, const engine::RectF& rect);
  static engine::Text* AddText(engine::GameObject* parent, const std::string& name, const std::string& text,
                               float fontSize, const engine::RectF& rect,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                               engine::Color color = engine::colors::White);
  // A sprite button with a bold outlined label.
  static engine::Button* AddButton(engine::GameObject* parent, const std::string& name,
                                   const std::string& sprite, const engine::RectF& rect,
                                   const std::string& label, std::function<void()> onClick);
};

}  // namespace siege::shell
