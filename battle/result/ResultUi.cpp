#include "battle/result/ResultUi.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"

namespace siege::battle {

const engine::Color ResultUi::kGold = engine::Color::Rgb(0xFFE9A8);
const engine::Color ResultUi::kInk = engine::Color::Rgb(0x5E3A1C);

namespace {

// Anchored at the parent's top left, pivot top left; y up in the layout.
void PlaceTopLeft(engine::GameObject* o, const engine::RectF& r) {
  auto* rt = o->GetComponent<engine::RectTransform>();
  if (!rt) rt = o->AddComponent<engine::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0, 1};
  rt->anchoredPosition = {r.x, -r.y};
  rt->sizeDelta = {r.w, r.h};
}

}  // namespace

engine::GameObject* ResultUi::MakeCanvas(const std::string& name, int sortingOrder) {
  engine::GameObject* root = engine::GameObject::Create(name);
  root->AddComponent<engine::RectTransform>()->Stretch();
  root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  return root;
}

engine::GameObject* ResultUi::MakePanel(engine::GameObject* parent, const std::string& name,
                                        const engine::RectF& rect) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  PlaceTopLeft(o, rect);
  return o;
}

engine::Image* ResultUi::AddImage(engine::GameObject* parent, const std::string& name,
                                  const std::string& sprite, const engine::RectF& rect) {
  auto* image = MakePanel(parent, name, rect)->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->raycastTarget = false;
  return image;
}

engine::Text* ResultUi::AddText(engine::GameObject* parent, const std::string& name, const std::string& text,
                                float fontSize, const engine::RectF& rect, engine::TextAnchor alignment,
                                engine::Color color) {
  auto* label = MakePanel(parent, name, rect)->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  label->raycastTarget = false;
  label->outline = engine::Color::Rgb(0x2B2238);
  label->outlineWidth = 4;
  return label;
}

engine::Button* ResultUi::AddButton(engine::GameObject* parent, const std::string& name,
                                    const std::string& sprite, const engine::RectF& rect,
                                    const std::string& label, std::function<void()> onClick) {
  engine::GameObject* o = MakePanel(parent, name, rect);
  o->AddComponent<engine::Image>()->sprite = sprite;
  auto* button = o->AddComponent<engine::Button>();
  if (onClick) button->onClick.AddListener(std::move(onClick));
  if (!label.empty()) {
    engine::Text* text = AddText(o, "Text", label, rect.h * 0.4f, {0, 0, rect.w, rect.h * 0.92f});
    text->bold = true;
    text->outline = engine::Color::Rgb(0x8A5200);
  }
  return button;
}

engine::Text* ResultUi::ButtonLabel(engine::Button* button) {
  if (!button) return nullptr;
  return button->GetGameObject()->GetComponentInChildren<engine::Text>(true);
}

}  // namespace siege::battle
