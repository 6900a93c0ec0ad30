/*
 * Drives badges on screen in two ways. RedDotView polls a rule through RedDotManager and copies
 * the answer to its dot, while RedPointMgr shows a one-time point whose dismissal is kept in the
 * settings store under the type's name. RedPointMgr also puts a RedPointTween on its point, which
 * makes it pulse.
 */
#include "shell/home/RedDotView.h"

#include <exception>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/TweenManager.h"
#include "shell/UiTweens.h"

namespace siege::shell {

void RedDotView::Update() {
  _redDotCd -= GetEngine().Time().DeltaTime();
  if (_redDotCd >= 0) return;
  // Gives back the time just taken, so the countdown stays near zero. With 0.01 left and a 0.016
  // frame it drops to -0.006, refreshes and returns to 0.01; an equal next frame refreshes again.
  _redDotCd += GetEngine().Time().DeltaTime();
  Refresh();
}

void RedDotView::Refresh() {
  engine::GameObject* o = dotObj.Get();
  if (!o) return;
  // Starts as false so that a rule that throws still reaches SetActive and turns the dot off.
  bool show = false;
  try {
    show = RedDotManager::CanShow(dot);
  } catch (const std::exception& e) {
    // Polled every frame: one line in the log is enough.
    if (!failed_) engine::Log::Error("red dot " + Name() + ": " + e.what());
    failed_ = true;
  }
  o->SetActive(show);
}

// These names are the settings keys, so changing one would make points already dismissed appear
// again.
const char* ToString(RedPointType type) { return type == RedPointType::R_Box ? "R_Box" : "R_ShopBtn"; }

namespace {
engine::ISettingsStore* Store() { return engine::Services::Current().store; }
}  // namespace

void RedPointMgr::Awake() { Wire(); }

void RedPointMgr::Wire() {
  if (auto* button = GetComponent<engine::Button>()) {
    // The listener holds a handle instead of this, so a tap after the component is gone does
    // nothing.
    engine::Handle<RedPointMgr> self(this);
    button->onClick.AddListener([self] {
      if (RedPointMgr* m = self.Get()) m->OnHide();
    });
  }
}

void RedPointMgr::OnEnable() {
  engine::GameObject* point = m_RedPoint.Get();
  if (point && !point->GetComponent<RedPointTween>()) point->AddComponent<RedPointTween>();
  Init();
}

void RedPointMgr::Init() {
  engine::ISettingsStore* store = Store();
  if (engine::GameObject* point = m_RedPoint.Get(); point && store && !store->HasKey(ToString(m_Type)))
    point->SetActive(true);
}

// A point that is not showing is left alone and no key is written, so a tap counts only when there
// was something to dismiss.
void RedPointMgr::OnHide() {
  engine::GameObject* point = m_RedPoint.Get();
  if (!point || !point->ActiveSelf()) return;
  point->SetActive(false);
  if (engine::ISettingsStore* store = Store()) store->SetInt(ToString(m_Type), 1);
}

// Once the shop button's point has been dismissed, closing the box dismisses this one too, under
// its own key.
void RedPointBox::OnDisable() {
  engine::ISettingsStore* store = Store();
  if (store && store->HasKey(ToString(RedPointType::R_ShopBtn))) OnHide();
}

void RedPointTween::OnEnable() {
  // The pulse loops without end, so enabling the object again must not start a second one.
  if (isOpen) return;
  isOpen = true;
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  UiTweens::Scale(rt, 1.3f, 0.5f)
      ->SetLoops(-1, engine::LoopType::Yoyo)
      .SetEase(engine::Ease::Linear)
      .SetUpdate(true);
}

}  // namespace siege::shell
