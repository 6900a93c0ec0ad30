/*
 * Turns two text events into pooled floating tips. While the component is enabled, an event takes
 * a tip from the pool of its kind, places it at the anchor's position and adds it to live_. Update
 * then advances the live tips and gives each finished one back to the pool it came from.
 */
#include "battle/view/UIBuildTipsMgr.h"

#include "battle/buildings/WorldTransform.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Services.h"

namespace siege::battle {

using core::EventName;

void UIBuildTipsMgr::OnEnable() {
  auto& bus = engine::EventBus::Current();
  subs_.push_back(bus.AddListener<std::string, engine::GameObject*>(
      EventName::OnShowHurtTips,
      [this](const std::string& text, engine::GameObject* anchor) { OnShowHurtTips(text, anchor); }));
  subs_.push_back(bus.AddListener<std::string, engine::GameObject*>(
      EventName::OnShowBuildTips,
      [this](const std::string& text, engine::GameObject* anchor) { OnShowBuildTips(text, anchor); }));
}

// Dropping the subscriptions stops new tips; those already in live_ stay listed until a later
// Update finishes them.
void UIBuildTipsMgr::OnDisable() { subs_.clear(); }

void UIBuildTipsMgr::OnShowHurtTips(const std::string& text, engine::GameObject* anchor) {
  Spawn(TipKind::Hurt, text, anchor);
}

void UIBuildTipsMgr::OnShowBuildTips(const std::string& text, engine::GameObject* anchor) {
  Spawn(TipKind::Build, text, anchor);
}

const engine::ObjectPool<BuildTips>& UIBuildTipsMgr::Pool(TipKind kind) const {
  return kind == TipKind::Hurt ? m_TipsPrefab : m_BuildTips;
}

void UIBuildTipsMgr::Spawn(TipKind kind, const std::string& text, engine::GameObject* anchor) {
  auto& pool = kind == TipKind::Hurt ? m_TipsPrefab : m_BuildTips;
  BuildTips& tip = pool.Get();
  // A null anchor, or one without a WorldTransform, leaves the tip at the origin.
  engine::Vec3 at{};
  if (anchor != nullptr)
    if (auto* t = anchor->GetComponent<WorldTransform>()) at = t->position;
  tip.UpdateHUD(at, text, camera, GetEngine().Time().Time());
  live_.push_back({&tip, kind});
}

void UIBuildTipsMgr::Update() {
  const double now = GetEngine().Time().Time();
  // erase_if keeps the order of the remaining entries, which is what holds Live() oldest first.
  std::erase_if(live_, [&](const LiveTip& live) {
    if (!live.tip->Advance(now)) return false;
    (live.kind == TipKind::Hurt ? m_TipsPrefab : m_BuildTips).Release(*live.tip);
    return true;
  });
}

}  // namespace siege::battle
