/*
 * Shows an owned buff's icon and, while it is held, its tooltip. The two components know nothing
 * of each other: the icon raises OnShowBuffTips with a show flag, the buff and its own rect, and
 * the tips component on the HUD answers it.
 */
#include "battle_heroes/buffs/BuffIconItem.h"

#include <algorithm>

#include "core/ColorStringUtils.h"
#include "core/EventName.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/Text.h"

namespace siege::battle_heroes {

using core::EventName;

namespace {

constexpr float kTipMargin = 16;

}  // namespace

std::string BuffIconSprite(const ExpeditionBuffData& buff) {
  return "buff" + std::to_string(static_cast<int>(buff.type));
}

std::string BuffDescription(const ExpeditionBuffData& buff) {
  std::string text = buff.des;
  const std::string imp = core::ColorStringUtils::GetColorString(buff.des_imp, "FF4500");
  // Only the first {0} is replaced; a text without one stays as it is and the highlighted part is
  // dropped.
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, imp);
  return text;
}

void BuffIconItem::OnSetBuff(const ExpeditionBuffData& buff) {
  info = buff;
  if (m_Icon) m_Icon->sprite = BuffIconSprite(buff);
  if (m_ItemName) m_ItemName->text = buff.name;
}

void BuffIconItem::Start() { rect = GetComponent<engine::RectTransform>(); }

void BuffIconItem::OnPointerDown(engine::PointerEventData&) {
  if (!IsNeedTip) return;
  // A second press must not leave the first one's timer running, or the tooltip would open early.
  if (currentCorutine.IsValid()) StopRoutine(currentCorutine);
  currentCorutine = StartRoutine(LongPress());
}

engine::Routine BuffIconItem::LongPress() {
  longPressTriggered = false;
  // Real time, so the hold lasts as long when game time is slowed or paused.
  co_await engine::WaitRealSeconds(durationThreshold);
  longPressTriggered = true;
  engine::EventBus::Current().Raise<bool, ExpeditionBuffData, engine::RectTransform*>(
      EventName::OnShowBuffTips, true, info, rect);
}

void BuffIconItem::OnPointerUp(engine::PointerEventData&) {
  if (!IsNeedTip || !currentCorutine.IsValid()) return;
  // After a press shorter than 0.7 s the tooltip is already hidden and this changes nothing;
  // stopping the routine then keeps it from opening after the release.
  engine::EventBus::Current().Raise<bool, ExpeditionBuffData, engine::RectTransform*>(
      EventName::OnShowBuffTips, false, info, rect);
  StopRoutine(currentCorutine);
}

void BuffTipsMgr::OnEnable() {
  sub_ = engine::EventBus::Current().AddListener<bool, ExpeditionBuffData, engine::RectTransform*>(
      EventName::OnShowBuffTips, [this](bool active, const ExpeditionBuffData& data,
                                        engine::RectTransform* at) { OnShowBuffTips(active, data, at); });
}

void BuffTipsMgr::OnDisable() {
  // The bus may already be gone at teardown, hence the null check.
  if (auto* bus = engine::Services::Current().events) bus->RemoveListener(sub_);
}

void BuffTipsMgr::OnShowBuffTips(bool active, const ExpeditionBuffData& data, engine::RectTransform* anchor) {
  if (tooltipObject == nullptr) return;
  tooltipObject->GetGameObject()->SetActive(active);
  if (!active) return;
  if (anchor) {
    // Centres the 560-wide tooltip on the anchor's x: 0 gives -280, which is raised to the margin
    // of 16, while 300 gives 20 and stays. The inner max keeps the upper limit from falling below
    // the lower one on a narrow parent, which std::clamp doesn't allow.
    float x = anchor->anchoredPosition.x - 0.5f * tooltipObject->sizeDelta.x;
    // Kept on the screen, whichever icon was held.
    if (auto* parent = tooltipObject->ParentRect())
      x = std::clamp(x, kTipMargin,
                     std::max(kTipMargin, parent->Width() - tooltipObject->sizeDelta.x - kTipMargin));
    tooltipObject->anchoredPosition.x = x;
  }
  if (m_BuffName) m_BuffName->text = data.name;
  if (m_Desription) m_Desription->text = BuffDescription(data);
}

}  // namespace siege::battle_heroes
