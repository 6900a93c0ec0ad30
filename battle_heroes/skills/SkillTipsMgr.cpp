/*
 * Fills the skill tooltip's position and texts when a show event arrives and clears its active
 * flag on a hide event. It listens only while enabled; drawing is left to whoever reads the public
 * fields.
 */
#include "battle_heroes/skills/SkillTipsMgr.h"

#include <algorithm>

#include "battle/data/FloatText.h"
#include "core/EventName.h"
#include "core/QualityColors.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "progression/SkillConfig.h"
#include "progression/SkillPropertyData.h"

namespace siege::battle_heroes {

void SkillTipsMgr::Awake() {
  if (m_NameColor.empty()) m_NameColor = core::QualityColors::Get().colors;
  tooltipActive = false;
}

void SkillTipsMgr::OnEnable() {
  sub_ =
      engine::EventBus::Current().AddListener<bool, progression::SkillPropertyData, engine::RectF>(
          core::EventName::OnShowSkillTips,
          [this](bool show, const progression::SkillPropertyData& data, const engine::RectF& rect) {
            OnShowSkillTips(show, data, rect);
          });
}

void SkillTipsMgr::OnDisable() {
  // The event bus may already be gone when the component is disabled, hence the null check.
  if (auto* bus = engine::Services::Current().events) bus->RemoveListener(sub_);
}

// The panel is 560 wide on a 1080 screen with margins of 20, so its x stays within 20 to 500: a
// button ending at 140 puts it at 140, one ending at 700 at 500. Hiding returns early and leaves
// the old texts in place.
void SkillTipsMgr::OnShowSkillTips(bool active, const progression::SkillPropertyData& data,
                                   const engine::RectF& button) {
  tooltipActive = active;
  if (!active) return;
  const progression::SkillData* skill = progression::SkillConfig::GetSkill(data.SkillId);
  if (!skill) {
    engine::Log::Error("技能说明表没有技能" + std::to_string(data.SkillId));
    tooltipActive = false;
    return;
  }
  // Right of the pressed button, at the panel's own height, kept on the screen.
  tooltipObject.x = std::clamp(button.x + button.w, kMargin, kScreenWidth - kMargin - tooltipObject.w);
  m_SkillName = skill->Name;
  // A negative rarity wraps to a huge index here, so the sign is tested on the original value;
  // rarities outside the list show white.
  const auto rare = static_cast<std::size_t>(skill->Rare);
  m_SkillNameColor =
      skill->Rare >= 0 && rare < m_NameColor.size() ? m_NameColor[rare] : engine::colors::White;
  m_SkillCd = "CD:" + battle::FloatText(data.Cd) + "S";
  m_Desription = data.OnSkillDesription(skill->Describe);
}

}  // namespace siege::battle_heroes
