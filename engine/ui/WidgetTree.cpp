/*
 * Reads the interface in two ways. The searches take the flat list from UiSystem::Collect, whose
 * later items are drawn above earlier ones, and walk it backwards so that the front-most match
 * wins. The dump instead recurses from the root objects and passes the faded alpha down to the
 * children. Both work on reference-canvas bounds, so a found centre and a dumped rect share one
 * coordinate space.
 */
#include "engine/ui/WidgetTree.h"

#include <cmath>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ReferenceCanvas.h"
#include "engine/Text.h"
#include "engine/TextMarkup.h"
#include "engine/Toggle.h"
#include "engine/UiSystem.h"

namespace siege::engine {

namespace {

// One decimal: 12.34 becomes 123.4, then 123, then 12.3. The result stays a double because a float
// 12.3 widened for JSON would print with a tail of stray digits.
double Round1(float v) { return std::round(double(v) * 10) / 10; }

nlohmann::ordered_json RectJson(const RectF& r) {
  return nlohmann::ordered_json::array({Round1(r.x), Round1(r.y), Round1(r.w), Round1(r.h)});
}

// An object counts as within itself. A null root matches nothing, so a label without a parent is
// covered by whatever takes the touch above it.
bool Within(const GameObject* o, const GameObject* root) {
  for (; o; o = o->Parent())
    if (o == root) return true;
  return false;
}

// A label under a cover (a lock, a popup's dim) cannot be tapped: the first
// thing drawn above it that takes the touch must belong to the label's own
// widget (its parent and what hangs on it, such as a badge on a button).
bool Covered(const std::vector<UiSystem::Item>& items, std::size_t label, Vec2 centre) {
  const GameObject* owner = items[label].graphic->GetGameObject()->Parent();
  // Runs from the top item down to the one just above the label: with 5 items and the label at 2,
  // it visits 4 and then 3. The first item that takes the touch decides, whatever lies beneath it.
  for (std::size_t i = items.size(); i-- > label + 1;) {
    const UiSystem::Item& it = items[i];
    // Alpha is not tested here, so a fully transparent item that takes touches still covers the
    // label.
    if (!it.raycast || !it.graphic->GetGameObject()->ActiveInHierarchy()) continue;
    if ((it.clipped && !it.clip.Contains(centre)) || !it.rect->Contains(centre)) continue;
    return !Within(it.graphic->GetGameObject(), owner);
  }
  return false;
}

bool OnCanvas(Vec2 p) {
  return p.x >= 0 && p.y >= 0 && p.x <= ReferenceCanvas::kWidth && p.y <= ReferenceCanvas::kHeight;
}

void DumpObject(GameObject* o, float alpha, nlohmann::ordered_json& siblings) {
  if (!o->ActiveSelf() || o->IsDestroying()) return;
  // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. A zero anywhere drops the
  // whole subtree, since the return below comes before the children are visited.
  if (auto* group = o->GetComponent<CanvasGroup>(); group && group->Enabled()) alpha *= group->alpha;
  if (alpha <= 0) return;
  RectTransform* rt = o->GetComponent<RectTransform>();
  if (!rt) return;  // a world object, not a widget
  nlohmann::ordered_json node;
  node["name"] = o->Name();
  node["rect"] = RectJson(rt->CanvasBounds());
  if (auto* text = o->GetComponent<Text>(); text && text->Enabled()) node["text"] = text->text;
  if (auto* image = o->GetComponent<Image>(); image && image->Enabled() && !image->sprite.empty())
    node["sprite"] = image->sprite;
  if (auto* button = o->GetComponent<Button>(); button && button->Enabled())
    node["button"] = {{"interactable", button->interactable}};
  if (auto* toggle = o->GetComponent<Toggle>(); toggle && toggle->Enabled())
    node["toggle"] = {{"on", toggle->IsOn()}, {"interactable", toggle->interactable}};
  nlohmann::ordered_json children = nlohmann::ordered_json::array();
  for (int i = 0; i < o->ChildCount(); ++i) DumpObject(o->GetChild(i), alpha, children);
  if (!children.empty()) node["children"] = std::move(children);
  siblings.push_back(std::move(node));
}

}  // namespace

std::optional<RectF> WidgetTree::FindText(const Engine& engine, std::string_view text) {
  std::vector<UiSystem::Item> items;
  UiSystem::Collect(engine, items);
  for (std::size_t i = items.size(); i-- > 0;) {
    const UiSystem::Item* it = &items[i];
    auto* label = dynamic_cast<Text*>(it->graphic);
    if (!label || !label->GetGameObject()->ActiveInHierarchy()) continue;
    if (it->alpha <= 0 || label->color.a == 0) continue;
    if (label->text != text && TextMarkup::StripTags(label->text) != text) continue;
    RectF r = it->rect->CanvasBounds();
    if (r.w <= 0 || r.h <= 0) continue;
    Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    if (!OnCanvas(centre) || (it->clipped && !it->clip.Contains(centre))) continue;
    // Checked last because it scans the list again. A covered label does not end the search:
    // another with the same text further back may still be reachable.
    if (Covered(items, i, centre)) continue;
    return r;
  }
  return std::nullopt;
}

std::optional<Vec2> WidgetTree::FindTextCentre(const Engine& engine, std::string_view text) {
  auto r = FindText(engine, text);
  if (!r) return std::nullopt;
  return Vec2{r->x + r->w / 2, r->y + r->h / 2};
}

// Applies no cover test, unlike FindText, so the returned point may lie under another widget that
// takes the tap.
std::optional<Vec2> WidgetTree::FindNamedCentre(const Engine& engine, std::string_view name) {
  std::vector<UiSystem::Item> items;
  UiSystem::Collect(engine, items);
  for (std::size_t i = items.size(); i-- > 0;) {
    const UiSystem::Item& it = items[i];
    const GameObject* o = it.graphic->GetGameObject();
    if (o->Name() != name || !o->ActiveInHierarchy() || it.alpha <= 0) continue;
    const RectF r = it.rect->CanvasBounds();
    const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    if (r.w <= 0 || r.h <= 0 || !OnCanvas(centre) || (it.clipped && !it.clip.Contains(centre))) continue;
    return centre;
  }
  return std::nullopt;
}

nlohmann::ordered_json WidgetTree::Dump(const Engine& engine) {
  nlohmann::ordered_json roots = nlohmann::ordered_json::array();
  for (GameObject* root : UiSystem::RootsInDrawOrder(engine)) DumpObject(root, 1, roots);
  return roots;
}

}  // namespace siege::engine
