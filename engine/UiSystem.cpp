/*
 * Turns the scene tree into one flat back-to-front list of graphics, then uses that list both to
 * draw and to hit-test. Rendering walks it forwards after the world sprites, while ray casts walk
 * it backwards, so what is seen on top is hit first. Pointer events go to the front-most hit or to
 * an ancestor willing to take them. Press, drag and focus state is kept in handles between events
 * and looked up again at each use, since handlers may change the scene.
 */
#include "engine/UiSystem.h"

#include <algorithm>
#include <functional>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"

namespace siege::engine {

namespace {
// The newest living UiSystem. Each instance remembers the one before it and puts it back on
// destruction, so instances must be destroyed in reverse order of creation.
UiSystem* gCurrent = nullptr;

// Tests the start object first and then its parents, returning the nearest object with at least
// one matching handler. A null start gives null.
template <class Pred>
GameObject* FindUp(GameObject* o, Pred pred) {
  for (; o; o = o->Parent())
    for (IPointerHandler* h : o->GetComponents<IPointerHandler>())
      if (pred(*h)) return o;
  return nullptr;
}

template <class Fn>
void ForEachHandler(GameObject* o, Fn fn) {
  if (!o) return;
  for (IPointerHandler* h : o->GetComponents<IPointerHandler>())
    if (h->HandlesPointer()) fn(*h);
}
}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), previous_(gCurrent) { gCurrent = this; }
UiSystem::~UiSystem() { gCurrent = previous_; }
UiSystem* UiSystem::CurrentOrNull() { return gCurrent; }

// Alpha, raycast and clip are passed by value, so changes made here reach this object's subtree
// but not its siblings. An inactive or dying object drops its whole subtree.
void UiSystem::CollectFrom(GameObject* o, float alpha, bool raycast, bool clipped, RectF clip,
                           std::vector<Item>& out) {
  if (!o->ActiveSelf() || o->IsDestroying()) return;
  if (auto* group = o->GetComponent<CanvasGroup>(); group && group->Enabled()) {
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Raycasts, once blocked by a group, cannot
    // be turned on again further down.
    alpha *= group->alpha;
    raycast = raycast && group->blocksRaycasts && group->interactable;
  }
  RectTransform* rt = o->GetComponent<RectTransform>();
  // Added before the children, so a parent lies behind them, and before the mask below is read, so
  // a mask clips its descendants but not the graphics on its own object.
  for (Graphic* g : o->GetComponents<Graphic>())
    if (g->Enabled() && rt) out.push_back({g, rt, alpha, clipped, clip, raycast && g->raycastTarget});
  if (auto* mask = o->GetComponent<RectMask>(); mask && mask->Enabled() && rt) {
    RectF bounds = rt->CanvasBounds();
    // A nested mask can only narrow the area left by the outer one.
    clip = clipped ? clip.Intersect(bounds) : bounds;
    clipped = true;
  }
  for (int i = 0; i < o->ChildCount(); ++i) CollectFrom(o->GetChild(i), alpha, raycast, clipped, clip, out);
}

std::vector<GameObject*> UiSystem::RootsInDrawOrder(const Engine& engine) {
  std::vector<std::pair<int, GameObject*>> roots;
  for (int i = 0; i < engine.RootCount(); ++i) {
    GameObject* r = engine.GetRoot(i);
    Canvas* c = r->GetComponent<Canvas>();
    // A root without a canvas sorts as order 0, so negative orders go behind it and positive ones
    // in front.
    roots.push_back({c ? c->sortingOrder : 0, r});
  }
  // Must be stable, so that roots of equal order keep their scene order.
  std::stable_sort(roots.begin(), roots.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<GameObject*> out;
  for (auto& [order, root] : roots) out.push_back(root);
  return out;
}

void UiSystem::Collect(const Engine& engine, std::vector<Item>& out) {
  for (GameObject* root : RootsInDrawOrder(engine)) CollectFrom(root, 1, true, false, {}, out);
}

void UiSystem::RenderWorld(Canvas2D& canvas) {
  if (!camera_) return;
  auto sprites = engine_.FindObjectsOfType<SpriteRenderer>();
  struct Placed {
    SpriteRenderer* s;
    Vec2 at;
  };
  std::vector<Placed> placed;
  for (SpriteRenderer* s : sprites)
    if (s->Enabled() && !s->sprite.empty()) placed.push_back({s, camera_->WorldToScreen(s->position)});
  // Within one sorting order, sprites with a larger screen y are drawn later and so cover those
  // with a smaller one. Full ties keep the order in which they were found.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    if (a.s->sortingOrder != b.s->sortingOrder) return a.s->sortingOrder < b.s->sortingOrder;
    return a.at.y < b.at.y;
  });
  float k = camera_->PixelsPerUnit();
  for (const Placed& p : placed) {
    float w = p.s->size.x * k, h = p.s->size.y * k;
    DrawParams params;
    params.tint = p.s->color;
    params.pivot = p.s->pivot;
    params.rotation = p.s->rotation;
    params.grey = p.s->grey;
    if (p.s->flipX) params.scale.x = -1;
    // The rectangle is placed so that its pivot falls on the projected position: with a width of
    // 100, pivot.x 0.5 and a screen x of 300, the left edge is at 250.
    canvas.DrawSprite(p.s->sprite, {p.at.x - p.s->pivot.x * w, p.at.y - p.s->pivot.y * h, w, h}, params);
  }
}

void UiSystem::Render(Canvas2D& canvas, const std::function<void(Canvas2D&)>& afterWorld) {
  RenderWorld(canvas);
  if (afterWorld) afterWorld(canvas);
  std::vector<Item> items;
  Collect(items);
  drawn_ = 0;
  float scale = canvas.Mapping().Scale();
  for (const Item& it : items) {
    // Done before the skips below, so a canvas gets its scale factor even when this item is not
    // drawn.
    if (Canvas* c = it.rect->NearestCanvas()) c->SetScaleFactor(scale);
    Affine2D m = it.rect->LocalToCanvas();
    RectF r = it.rect->LocalRect();
    if (r.w <= 0 || r.h <= 0) continue;
    Vec2 pivot = m.Apply({0, 0});
    WidgetGeometry g;
    // Position goes into the rectangle, while scale and rotation travel separately in params. A
    // local rectangle {-50, -10, 100, 20} whose origin lands on (200, 100) becomes {150, 90, 100,
    // 20} with pivot {0.5, 0.5}. The division is why empty rectangles are skipped first.
    g.rect = {pivot.x + r.x, pivot.y + r.y, r.w, r.h};
    g.params.pivot = {-r.x / r.w, -r.y / r.h};
    g.params.scale = {m.ScaleX(), m.ScaleY()};
    g.params.rotation = m.RotationDegrees();
    g.alpha = it.alpha;
    // Leaves before the clip is pushed, so pushes and pops stay paired. Skipped items are not
    // counted in drawn_.
    if (g.alpha <= 0 || g.params.scale.x == 0 || g.params.scale.y == 0) continue;
    if (it.clipped) canvas.PushClip(it.clip);
    it.graphic->Draw(canvas, g);
    if (it.clipped) canvas.PopClip();
    ++drawn_;
  }
}

std::vector<GameObject*> UiSystem::RaycastAll(Vec2 point) const {
  std::vector<Item> items;
  Collect(items);
  std::vector<GameObject*> hits;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->raycast || !it->graphic->GetGameObject()->ActiveInHierarchy()) continue;
    // A graphic cut away by a mask cannot be hit there, even if its own rectangle contains the
    // point.
    if (it->clipped && !it->clip.Contains(point)) continue;
    if (!it->rect->Contains(point)) continue;
    GameObject* o = it->graphic->GetGameObject();
    // An object with several graphics under the point is listed once, at its front-most place.
    if (std::find(hits.begin(), hits.end(), o) == hits.end()) hits.push_back(o);
  }
  return hits;
}

GameObject* UiSystem::Execute(GameObject* start, EventKind kind, PointerEventData& data) {
  GameObject* target = FindUp(start, [](IPointerHandler& h) { return h.HandlesPointer(); });
  ForEachHandler(target, [&](IPointerHandler& h) {
    if (kind == EventKind::Down) h.OnPointerDown(data);
    if (kind == EventKind::Up) h.OnPointerUp(data);
    if (kind == EventKind::Click) h.OnPointerClick(data);
  });
  return target;
}

void UiSystem::SetFocus(InputField* field) {
  // The old field's EndEdit runs while focused_ still names it. Focusing the same field again does
  // not end its edit, and null just clears the focus.
  if (InputField* f = focused_.Get(); f && f != field) f->EndEdit();
  focused_ = field;
}

void UiSystem::ProcessInput(const Input& input) {
  for (const PointerEvent& e : input.PointerEvents()) {
    // Filled from the state before this event. The cases below overwrite what the event itself
    // changes.
    PointerEventData data;
    data.position = e.position;
    data.pressPosition = pressPos_;
    data.delta = e.position - lastPos_;
    data.dragging = dragging_;
    data.pointerPress = press_.Get();
    switch (e.phase) {
      case PointerPhase::Down: {
        auto hits = RaycastAll(e.position);
        data.pointerEnter = hits.empty() ? nullptr : hits.front();
        data.pressPosition = pressPos_ = lastPos_ = e.position;
        // A new press starts without movement, whatever distance lies between it and the last
        // known position.
        data.delta = {};
        pressed_ = true;
        dragging_ = false;
        press_ = Execute(data.pointerEnter, EventKind::Down, data);
        // Looked up separately from the press target, so a press can belong to one object while an
        // ancestor takes the drag.
        drag_ = FindUp(data.pointerEnter, [](IPointerHandler& h) { return h.WantsDrag(); });
        // Focus follows the object that took the press. Pressing anything without an InputField,
        // or nothing at all, ends the current edit.
        InputField* field = nullptr;
        if (GameObject* p = press_.Get()) field = p->GetComponent<InputField>();
        SetFocus(field);
        break;
      }
      case PointerPhase::Move: {
        if (!pressed_) break;
        GameObject* d = drag_.Get();
        // Measured from the press point, not from the last move, so slow movement adds up. With a
        // threshold of 12, an offset of (9, 12) has length 15 and starts the drag, while exactly
        // 12 does not.
        if (!dragging_ && d && (e.position - pressPos_).Length() > dragThreshold) {
          dragging_ = data.dragging = true;
          // A press that became a drag is no longer a tap.
          if (GameObject* p = press_.Get()) {
            ForEachHandler(p, [&](IPointerHandler& h) { h.OnPointerUp(data); });
            // With the press forgotten, the release at the end of the drag sends neither a second
            // OnPointerUp nor a click.
            press_.Reset();
          }
          ForEachHandler(d, [&](IPointerHandler& h) {
            if (h.WantsDrag()) h.OnBeginDrag(data);
          });
        }
        // The handle is read again because the handlers just called may have destroyed the object.
        // The move that starts a drag also delivers its first OnDrag.
        if (dragging_ && (d = drag_.Get()))
          for (IPointerHandler* h : d->GetComponents<IPointerHandler>())
            if (h->WantsDrag()) h->OnDrag(data);
        lastPos_ = e.position;
        break;
      }
      case PointerPhase::Up: {
        if (!pressed_) break;
        pressed_ = false;
        auto hits = RaycastAll(e.position);
        data.pointerEnter = hits.empty() ? nullptr : hits.front();
        if (GameObject* p = press_.Get()) {
          ForEachHandler(p, [&](IPointerHandler& h) { h.OnPointerUp(data); });
          // A click needs the release to resolve to the same handler as the press. The finger may
          // slide between children of one button and still click it.
          GameObject* over = FindUp(data.pointerEnter, [](IPointerHandler& h) { return h.HandlesPointer(); });
          if (over == p) ForEachHandler(p, [&](IPointerHandler& h) { h.OnPointerClick(data); });
        }
        if (dragging_)
          if (GameObject* d = drag_.Get())
            for (IPointerHandler* h : d->GetComponents<IPointerHandler>())
              if (h->WantsDrag()) h->OnEndDrag(data);
        // The touch is over, so its state is cleared even if no handler was found.
        press_.Reset();
        drag_.Reset();
        dragging_ = false;
        lastPos_ = e.position;
        break;
      }
      case PointerPhase::Wheel: {
        // Scrolling needs no press and leaves the press and drag state alone.
        auto hits = RaycastAll(e.position);
        data.scrollDelta = e.wheel;
        GameObject* s =
            FindUp(hits.empty() ? nullptr : hits.front(), [](IPointerHandler& h) { return h.WantsScroll(); });
        if (s)
          for (IPointerHandler* h : s->GetComponents<IPointerHandler>())
            if (h->WantsScroll()) h->OnScroll(data);
        break;
      }
    }
  }
  // Runs after all pointer events, so a field focused by a tap in this frame already receives this
  // frame's text.
  if (InputField* f = focused_.Get())
    f->TypeText(input.TextEntered(), input.GetKeyDown(Key::Backspace), input.GetKeyDown(Key::Enter));
}

}  // namespace siege::engine
