/*
 * Turns layout rects measured from the top left into game objects with canvas, image, text and
 * button components. The widgets stack up: a panel is a bare placed object, an image or text is a
 * panel plus one component, and a button is a panel with an image, a click handler and a text
 * child. Nothing is kept between calls, so callers adjust a widget through the returned pointer.
 */
#include "engine/ui/WidgetBuilder.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"

namespace siege::engine {

namespace {

// Anchored at the parent's top left, pivot top left; y up in the layout.
void PlaceTopLeft(GameObject* o, const RectF& r) {
  auto* rt = o->GetComponent<RectTransform>();
  if (!rt) rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0, 1};
  // The layout counts y downwards and the anchored position counts it upwards, hence the sign:
  // {10, 20, 100, 50} lands at (10, -20) with size (100, 50).
  rt->anchoredPosition = {r.x, -r.y};
  rt->sizeDelta = {r.w, r.h};
}

}  // namespace

GameObject* WidgetBuilder::MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* root = GameObject::Create(name);
  root->AddComponent<RectTransform>()->Stretch();
  root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return root;
}

GameObject* WidgetBuilder::MakePanel(GameObject* parent, const std::string& name, const RectF& rect) {
  GameObject* o = GameObject::Create(name, parent);
  PlaceTopLeft(o, rect);
  return o;
}

Image* WidgetBuilder::AddImage(GameObject* parent, const std::string& name, const std::string& sprite,
                               const RectF& rect) {
  auto* image = MakePanel(parent, name, rect)->AddComponent<Image>();
  image->sprite = sprite;
  // A picture takes no touches, so one laid over a button does not swallow its taps.
  image->raycastTarget = false;
  return image;
}

Text* WidgetBuilder::AddText(GameObject* parent, const std::string& name, const std::string& text,
                             float fontSize, const RectF& rect, TextAnchor alignment, Color color) {
  return AddLabel(MakePanel(parent, name, rect), text, fontSize, alignment, color);
}

Text* WidgetBuilder::AddLabel(GameObject* object, const std::string& text, float fontSize,
                              TextAnchor alignment, Color color) {
  auto* label = object->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  label->raycastTarget = false;
  label->outline = Color::Rgb(0x2B2238);
  label->outlineWidth = 4;
  return label;
}

Button* WidgetBuilder::AddButton(GameObject* parent, const std::string& name, const std::string& sprite,
                                 const RectF& rect, const std::string& label, std::function<void()> onClick,
                                 const std::function<void(GameObject*)>& beforeClick) {
  GameObject* o = MakePanel(parent, name, rect);
  o->AddComponent<Image>()->sprite = sprite;
  auto* button = o->AddComponent<Button>();
  if (beforeClick) beforeClick(o);
  if (onClick) button->onClick.AddListener(std::move(onClick));
  if (!label.empty()) {
    // On a button 100 high the font size is 40 and the text box is 92 high from the top edge, so
    // the centred label sits at 46, a little above the middle. An empty label makes no child.
    Text* text = AddText(o, "Text", label, rect.h * 0.4f, {0, 0, rect.w, rect.h * 0.92f});
    text->bold = true;
    text->outline = Color::Rgb(0x8A5200);
  }
  return button;
}

Text* WidgetBuilder::ButtonLabel(Button* button) {
  if (!button) return nullptr;
  return button->GetGameObject()->GetComponentInChildren<Text>(true);
}

}  // namespace siege::engine
