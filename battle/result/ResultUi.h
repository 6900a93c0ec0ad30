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

namespace siege::battle {

// Widget helpers of the result screens. Rects are reference-canvas pixels
// from the parent's top left (y down), as the layouts are drawn up.
struct ResultUi {
  static const engine::Color kGold;
  static const engine::Color kInk;

  static engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder);
  static engine::GameObject* MakePanel(engine::GameObject* parent, const std::string& name,
                                       const engine::RectF& rect);
  static engine::Image* AddImage(engine::GameObject* parent, const std::string& name,
                                 const std::string& sprite, const engine::RectF& rect);
  static engine::Text* AddText(engine::GameObject* parent, const std::string& name, const std::string& text,
                               float fontSize, const engine::RectF& rect,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                               engine::Color color = engine::colors::White);
  // A sprite button with a bold outlined label (its child "Text").
  static engine::Button* AddButton(engine::GameObject* parent, const std::string& name,
                                   const std::string& sprite, const engine::RectF& rect,
                                   const std::string& label, std::function<void()> onClick);
  // The label of a button made by AddButton, or nullptr.
  static engine::Text* ButtonLabel(engine::Button* button);
};

}  // namespace siege::battle
