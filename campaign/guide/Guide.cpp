/*
 * Places the overlay for one step of the older guide and ends that step again. OnSetGude records
 * the step in guide_index, measures its button and sets the radius the hole should reach, and
 * Update then moves the drawn radius there frame by frame. OnContinue, OnSkip and OnSetIndex work
 * on that recorded step: they store its flag as 1 through GuideManger, hide its object and close
 * the panel.
 */
#include "campaign/guide/Guide.h"

#include <algorithm>
#include <cmath>

#include "campaign/guide/GuideManger.h"
#include "campaign/guide/HoleMath.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::campaign {

namespace {

engine::Handle<Guide> g_instance;

void Show(const engine::ObjectRef& o, bool show) {
  if (engine::GameObject* g = o.Get()) g->SetActive(show);
}

// A bare controller has an empty pannel_guide, so this does nothing there.
void PanelShow(bool show) {
  if (GuideManger* m = GuideManger::GetInstance()) Show(m->pannel_guide, show);
}

void OpenTwoUi(bool open) {
  if (auto& hook = Guide::OpenTwoUiHook()) hook(open);
}

}  // namespace

Guide* Guide::GetInstance() { return g_instance.Get(); }

std::function<void(bool)>& Guide::OpenTwoUiHook() {
  static std::function<void(bool)> hook;
  return hook;
}

void Guide::Awake() { g_instance = this; }

// A later Guide may have taken the handle in Awake, so only its present holder clears it.
void Guide::OnDestroy() {
  if (g_instance.Get() == this) g_instance.Reset();
}

bool Guide::OnGetTwoPos() const {
  // The merge screen's two positions would be looked for here; there are none.
  return false;
}

void Guide::OnSetGude(engine::RectTransform* rect, int index) {
  // Leaves before any state changes, so a refused step 3 keeps the previous step's target and
  // index.
  if (index == 3 && !OnGetTwoPos()) return;
  if (!rect) {
    engine::Log::Error("Guide: step " + std::to_string(index) + " has no button to point at");
    return;
  }
  engine::Log::Debug("older guide step " + std::to_string(index));
  if (index == 0 || index == 1)
    if (engine::ISettingsStore* store = engine::Services::Current().store)
      store->SetInt(DataGuideIndexKey, index);
  SetGuide(index);
  if (index != 3) OpenTwoUi(true);
  target = rect;
  guide_index = index;
  const engine::RectF r = rect->CanvasBounds();
  // Despite its name this is a radius, half the button's diagonal, so the circle reaches all four
  // corners: 60 by 80 gives 50.
  diameter = std::sqrt(r.w * r.w + r.h * r.h) / 2;
  center = r.Center();
  if (engine::GameObject* through = btn_shengtou.Get())
    if (auto* rt = through->GetComponent<engine::RectTransform>()) {
      // Anchored to the top left with y negated: a center of (100, 200) becomes (100, -200). With
      // both anchors equal, sizeDelta is the button's real size.
      rt->anchorMin = rt->anchorMax = {0, 1};
      rt->pivot = {0.5f, 0.5f};
      rt->anchoredPosition = {center.x, -center.y};
      rt->sizeDelta = {r.w, r.h};
    }
  // Opens from the farthest corner of the screen.
  current = std::max(current, HoleMath::FarthestCorner(center));
}

// Steps 6 and 7 are only stored as done and leave the step objects as they were. Any other index
// shows its own object and hides the rest.
void Guide::SetGuide(int index) {
  if (index == 6 || index == 7) {
    GuideManger::SetStepFlag(index, 1);
    return;
  }
  Show(btn_shengtou, index != 1);
  for (auto& [step, object] : steps) Show(object, step == index);
}

void Guide::ActiveGuide(int index, bool show) {
  if (auto it = steps.find(index); it != steps.end()) Show(it->second, show);
}

void Guide::OnContinue() {
  if (guide_index == 3) return;
  engine::Log::Debug("older guide continue " + std::to_string(guide_index));
  if (GuideManger* m = GuideManger::GetInstance()) m->OnDataEvents(guide_index, "continue");
  GuideManger::SetStepFlag(guide_index, 1);
  ActiveGuide(guide_index);
  PanelShow(false);
}

void Guide::OnSkip() {
  if (GuideManger* m = GuideManger::GetInstance()) m->OnDataEvents(guide_index, "skip");
  OpenTwoUi(false);
  GuideManger::SetStepFlag(guide_index, 1);
  ActiveGuide(guide_index);
  PanelShow(false);
  engine::Log::Debug("跳过引导==" + std::to_string(guide_index));
}

void Guide::OnSetIndex() {
  if (GuideManger::StepFlag(3) != 0) return;
  engine::Log::Debug("older guide step " + std::to_string(guide_index) + " set by the scene");
  GuideManger::SetStepFlag(guide_index, 1);
  ActiveGuide(guide_index);
  // The panel has to close before isCheckGuide(4), which returns while it is shown and also needs
  // flag 3 to be 1.
  PanelShow(false);
  if (GuideManger* m = GuideManger::GetInstance()) m->isCheckGuide(4);
}

void Guide::Update() {
  // yVelocity carries the speed from one frame to the next, so it must outlive the call.
  current = HoleMath::SmoothDamp(current, diameter, yVelocity, kSmoothTime, GetEngine().Time().DeltaTime());
}

}  // namespace siege::campaign
