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

// Builds screens from the widgets. Rects are reference-canvas pixels from the
// parent's top left (y down), as layouts are drawn up.
struct WidgetBuilder {
  static GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
  static GameObject* MakePanel(GameObject* parent, const std::string& name, const RectF& rect);
  static Image* AddImage(GameObject* parent, const std::string& name, const std::string& sprite,
                         const RectF& rect);
  static Text* AddText(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                       const RectF& rect, TextAnchor alignment = TextAnchor::MiddleCenter,
                       Color color = colors::White);
  // The same outlined label on an object that has its rect already.
  static Text* AddLabel(GameObject* object, const std::string& text, float fontSize,
                        TextAnchor alignment = TextAnchor::MiddleCenter, Color color = colors::White);
  // A sprite button with a bold outlined label (its child "Text"). beforeClick
  // runs on the button's object before onClick is listened to, so what it
  // adds (a click sound) hears the click first.
  static Button* AddButton(GameObject* parent, const std::string& name, const std::string& sprite,
                           const RectF& rect, const std::string& label, std::function<void()> onClick,
                           const std::function<void(GameObject*)>& beforeClick = {});
  // The label of a button made by AddButton, or nullptr.
  static Text* ButtonLabel(Button* button);
};

}  // namespace siege::engine
