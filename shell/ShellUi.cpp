#include "shell/ShellUi.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "shell/ButtonAudioMgr.h"

namespace siege::shell {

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

engine::GameObject* ShellUi::MakeCanvas(const std::string& name, int sortingOrder) {
  engine::GameObject* root = engine::GameObject::Create(name);
  root->AddComponent<engine::RectTransform>()->Stretch();
  root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  return root;
}

engine::GameObject* ShellUi::MakePanel(engine::GameObject* parent, const std::string& name,
                                       const engine::RectF& rect) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  PlaceTopLeft(o, rect);
  return o;
}

engine::Image* ShellUi::AddImage(engine::GameObject* parent, const std::string& name,
                                 const std::string& sprite, const engine::RectF& rect) {
  engine::GameObject* o = MakePanel(parent, name, rect);
  auto* image = o->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->raycastTarget = false;
  return image;
}

engine::Text* ShellUi::AddText(engine::GameObject* parent, const std::string& name, const std::string& text,
                               float fontSize, const engine::RectF& rect, engine::TextAnchor alignment,
                               engine::Color color) {
  engine::GameObject* o = MakePanel(parent, name, rect);
  auto* label = o->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  label->raycastTarget = false;
  label->outline = engine::Color::Rgb(0x2B2238);
  label->outlineWidth = 4;
  return label;
}

engine::Button* ShellUi::AddButton(engine::GameObject* parent, const std::string& name,
                                   const std::string& sprite, const engine::RectF& rect,
                                   const std::string& label, std::function<void()> onClick) {
  engine::GameObject* o = MakePanel(parent, name, rect);
  o->AddComponent<engine::Image>()->sprite = sprite;
  auto* button = o->AddComponent<engine::Button>();
  o->AddComponent<ButtonAudioMgr>();  // the click sound first
  if (onClick) button->onClick.AddListener(std::move(onClick));
  if (!label.empty()) {
    engine::Text* text = AddText(o, "Text", label, rect.h * 0.4f, {0, 0, rect.w, rect.h * 0.92f});
    text->bold = true;
    text->outline = engine::Color::Rgb(0x8A5200);
  }
  return button;
}

}  // namespace siege::shell
