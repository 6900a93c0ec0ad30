/*
 * Builds the tutorial overlay and runs its spotlight. Build assembles a hidden root with the dim,
 * the presenter, a transparent click-through rectangle, a text box and a hand, and wires them
 * together through handles. A focus request from the presenter reaches FocusItem::Focus, which
 * opens the hole wide; Update then follows the target, moves the rectangle and the hand, and
 * shrinks the radius that GuideMask::Draw reads. A tap on the rectangle is sent on to the objects
 * beneath it, and a click is afterwards reported to the presenter.
 */
#include "shell/guide/GuideOverlay.h"

#include <algorithm>
#include <cmath>

#include "campaign/guide/GuidePresenter.h"
#include "campaign/guide/GuideTrigger.h"
#include "campaign/guide/HoleMath.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ReferenceCanvas.h"
#include "engine/Text.h"
#include "engine/UiSystem.h"
#include "shell/ShellUi.h"
#include "shell/rewards/RewardArt.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectF;
using engine::Vec2;

constexpr float W = engine::ReferenceCanvas::kWidth, H = engine::ReferenceCanvas::kHeight;
const Color kDim = Color(6, 4, 14, 178);
const Color kRim = Color::Rgb(0xFFD23F, 220);

// Top-left anchored placement of a canvas point (y down) in the stretched overlay.
void PlaceAt(engine::RectTransform* rt, Vec2 canvasPoint, Vec2 size) {
  // Anchored positions count y upwards from the top edge, so the sign flips: canvas point (540,
  // 960) becomes (540, -960). The centred pivot makes that point the middle of the rectangle.
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {canvasPoint.x, -canvasPoint.y};
  rt->sizeDelta = size;
}

}  // namespace

void GuideMask::Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) {
  // The widget's own alpha and the inherited one multiply: 178 at a geometry alpha of 0.5 draws as
  // 89.
  const Color dim = color.WithAlpha(uint8_t(float(color.a) * geometry.alpha));
  const float r = std::max(0.0f, radius);
  const float top = centre.y - r, bottom = centre.y + r;
  // Full-width strips cover what lies above and below the circle, and each is skipped once the
  // circle passes that screen edge. At radius 0 the two strips meet at centre.y and already cover
  // the screen, hence the return before the row loop.
  if (top > 0) canvas.FillRect({0, 0, W, top}, dim);
  if (bottom < H) canvas.FillRect({0, bottom, W, H - bottom}, dim);
  if (r <= 0) return;
  // The band beside the circle, row by row: thin rows keep the rim smooth.
  const int rows = std::clamp(static_cast<int>(r / 3), 8, 400);
  // A radius of 300 gives 100 rows of 6 pixels; the lower clamp keeps at least 8 rows in a tiny
  // hole.
  const float step = 2 * r / static_cast<float>(rows);
  for (int i = 0; i < rows; ++i) {
    const float y0 = top + step * static_cast<float>(i);
    const float dy = y0 + step / 2 - centre.y;
    // Half the chord at the middle of the row: radius 300 at dy 180 leaves 240 clear on each side
    // of the centre.
    const float half = std::sqrt(std::max(0.0f, r * r - dy * dy));
    // The extra half pixel overlaps the next row so that rounding leaves no gap. The max gives
    // zero width, not a negative one, where the circle reaches past the screen's side.
    canvas.FillRect({0, y0, std::max(0.0f, centre.x - half), step + 0.5f}, dim);
    canvas.FillRect({centre.x + half, y0, std::max(0.0f, W - centre.x - half), step + 0.5f}, dim);
  }
  canvas.DrawRing(centre, r, 6, kRim.WithAlpha(uint8_t(float(kRim.a) * geometry.alpha)));
}

void GuideClickThrough::PassOn(engine::PointerEventData& e, int kind) {
  engine::UiSystem* ui = engine::UiSystem::CurrentOrNull();
  // passing_ stops a second pass from starting if a forwarded event arrives back here during the
  // loop.
  if (!ui || passing_) return;
  passing_ = true;
  for (GameObject* hit : ui->RaycastAll(e.position)) {
    // The object already under the pointer and this one are left out, or the tap would be
    // delivered to the click-through again.
    if (hit == e.pointerEnter || hit == GetGameObject()) continue;
    engine::PointerEventData copy = e;
    copy.pointerEnter = hit;
    GameObject* took = engine::UiSystem::Execute(hit, static_cast<engine::UiSystem::EventKind>(kind), copy);
    // The element of the step (or a button) has it: nothing further down hears the tap.
    const GameObject* stop = took ? took : hit;
    // The object that took the event may differ from the one hit, so both are tested. An object
    // with neither component does not end the loop, even if it handled the event.
    if (stop->GetComponent<campaign::GuideTrigger>() || stop->GetComponent<engine::Button>() ||
        hit->GetComponent<campaign::GuideTrigger>() || hit->GetComponent<engine::Button>())
      break;
  }
  passing_ = false;
}

void GuideClickThrough::OnPointerDown(engine::PointerEventData& e) {
  PassOn(e, static_cast<int>(engine::UiSystem::EventKind::Down));
}

void GuideClickThrough::OnPointerUp(engine::PointerEventData& e) {
  PassOn(e, static_cast<int>(engine::UiSystem::EventKind::Up));
}

void GuideClickThrough::OnPointerClick(engine::PointerEventData& e) {
  // Forwarding comes first, so the element under the hole reacts before the onClick listeners run.
  // They run even when nothing took the click.
  PassOn(e, static_cast<int>(engine::UiSystem::EventKind::Click));
  onClick.Invoke();
}

void FocusItem::Focus(GameObject* target) {
  // The mask sits on the overlay root, so this shows the whole overlay that Build left inactive.
  if (GuideMask* m = mask.Get()) m->GetGameObject()->SetActive(true);
  // Speed left over from an earlier closing must not carry into this one.
  _velocity = 0;
  _target = target;
  _focusing = true;
  _following = target != nullptr;
  // The opening size below depends on the new centre, so measuring has to come first. With a null
  // target the old centre stays, and Update leaves the hole at its opened size.
  Measure();
  // Opens to the whole screen first, then closes onto the element.
  _currentDiameter = std::max(_currentDiameter, campaign::HoleMath::FarthestCorner(_centre));
  if (GuideMask* m = mask.Get()) {
    m->centre = _centre;
    m->radius = _currentDiameter;
  }
}

void FocusItem::Measure() {
  GameObject* target = _target.Get();
  auto* rt = target ? target->GetComponent<engine::RectTransform>() : nullptr;
  // Without a rectangle the last centre, size and radius stay in force.
  if (!rt) return;
  const RectF r = rt->CanvasBounds();
  _centre = r.Center();
  _size = {r.w, r.h};
  // Half the diagonal, so the circle encloses the whole rectangle: 300 by 400 gives 250. The value
  // is used as a radius, as is _currentDiameter.
  _targetDiameter = std::sqrt(r.w * r.w + r.h * r.h) / 2;
}

void FocusItem::Update() {
  if (!_following) return;
  if (!_target.Get()) {
    // The element went: the hole stays where it was.
    _following = false;
    return;
  }
  Measure();
  if (GuideClickThrough* c = clickThrough.Get())
    PlaceAt(c->GetComponent<engine::RectTransform>(), _centre, _size);
  const float t = static_cast<float>(GetEngine().Time().UnscaledTime());
  if (GameObject* h = hand.Get()) {
    // Beside the element on the side towards the middle of the screen,
    // below it unless it sits low, its finger pointing at it.
    const float bob = 14 * std::sin(t * 6.0f);
    // For an element 200 by 100, left of the middle and high up, the hand's centre lies 100 to the
    // right and 90 below before the bob is added.
    const float sx = _centre.x < W / 2 ? 1.0f : -1.0f, sy = _centre.y > H * 0.6f ? -1.0f : 1.0f;
    auto* rt = h->GetComponent<engine::RectTransform>();
    PlaceAt(rt, {_centre.x + sx * (_size.x * 0.2f + 60 + bob), _centre.y + sy * (_size.y * 0.2f + 70 + bob)},
            {150, 150});
    if (auto* image = h->GetComponent<engine::Image>())
      image->sprite = sy < 0 ? "guide_hand_down" : "guide_hand";
  }
  const float before = _currentDiameter;
  _currentDiameter = campaign::HoleMath::SmoothDamp(_currentDiameter, _targetDiameter, _velocity, kSmoothTime,
                                                    GetEngine().Time().DeltaTime());
  if (GuideMask* m = mask.Get()) {
    m->centre = _centre;
    m->radius = _currentDiameter;
  }
  // A change below 0.01 in one frame counts as settled. _following stays set, so the hole still
  // tracks an element that moves later.
  if (std::fabs(_currentDiameter - before) < 0.01f) _focusing = false;
}

campaign::GuidePresenter* GuideOverlay::Build(GameObject* parent) {
  RewardArt::Register();
  GameObject* root = GameObject::Create(kObjectName, parent);
  root->AddComponent<engine::RectTransform>()->Stretch();
  root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
  // The dim takes every press that is not in the hole.
  auto* dim = root->AddComponent<GuideMask>();
  dim->color = kDim;
  auto* presenter = root->AddComponent<campaign::GuidePresenter>();

  GameObject* through = GameObject::Create("ClickThrough", root);
  PlaceAt(through->AddComponent<engine::RectTransform>(), {W / 2, H / 2}, {10, 10});
  auto* hit = through->AddComponent<engine::Image>();
  // Invisible, but its raycastTarget is left alone, unlike that of the plate and the hand, because
  // this image has to receive the tap.
  hit->color = Color(0, 0, 0, 0);
  auto* clickThrough = through->AddComponent<GuideClickThrough>();
  // The listener keeps a handle and checks it on each click instead of holding a raw pointer to
  // the presenter.
  engine::Handle<campaign::GuidePresenter> p(presenter);
  clickThrough->onClick.AddListener([p] {
    if (campaign::GuidePresenter* g = p.Get()) g->OnFocusClick();
  });

  // The text box: a scroll-like plate in the middle, moved per step.
  GameObject* box = GameObject::Create("TextContainer", root);
  auto* boxRect = box->AddComponent<engine::RectTransform>();
  boxRect->Place({0.5f, 0.5f}, {0, 0}, {900, 250});
  engine::Image* edge = ShellUi::AddImage(box, "Edge", "", {0, 0, 900, 250});
  edge->color = Color::Rgb(0xE9B94A);
  edge->cornerRadius = 40;
  // The plate's parts are decoration and must not catch taps meant for what lies behind them.
  edge->raycastTarget = false;
  engine::Image* back = ShellUi::AddImage(box, "BG", "", {6, 6, 888, 238});
  back->color = Color::Rgb(0xFFF6E2);
  back->cornerRadius = 36;
  back->raycastTarget = false;
  engine::Image* face = ShellUi::AddImage(box, "Advisor", "hero_303", {24, 40, 170, 170});
  face->raycastTarget = false;
  engine::Text* text = ShellUi::AddText(box, "Text", "", 42, {210, 20, 660, 210},
                                        engine::TextAnchor::MiddleLeft, Color::Rgb(0x4A3422));
  text->outline.reset();
  text->raycastTarget = false;
  text->lineSpacing = 1.3f;

  GameObject* hand = GameObject::Create("Hand", root);
  PlaceAt(hand->AddComponent<engine::RectTransform>(), {W / 2, H / 2}, {150, 150});
  auto* handImage = hand->AddComponent<engine::Image>();
  handImage->sprite = "guide_hand";
  // The hand floats close to the element, so it must not take the tap it is asking for.
  handImage->raycastTarget = false;

  auto* focus = root->AddComponent<FocusItem>();
  focus->mask = dim;
  focus->clickThrough = clickThrough;
  focus->hand = hand;
  engine::Handle<FocusItem> f(focus);
  presenter->onFocus = [f](GameObject* target) {
    if (FocusItem* item = f.Get()) item->Focus(target);
  };
  presenter->textContainer = box;
  presenter->text = text;
  presenter->hand = hand;
  // Hidden only after everything is wired; Focus activates the root again through the mask.
  root->SetActive(false);
  return presenter;
}

}  // namespace siege::shell
