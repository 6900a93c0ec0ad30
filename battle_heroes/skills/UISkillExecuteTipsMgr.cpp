/*
 * Turns a side's cast event into a banner and works out where it stands from the time since the
 * cast. The event handler looks up the skill and its hero and stores the start time; CurrentRect
 * derives the position from the clock on each call, and Update only ends the banner.
 */
#include "battle_heroes/skills/UISkillExecuteTipsMgr.h"

#include <algorithm>

#include "core/ConfigError.h"
#include "core/EventName.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "progression/HeroConfig.h"
#include "progression/SkillConfig.h"

namespace siege::battle_heroes {

using battle::BuildBelong;

void UISkillExecuteTipsMgr::Awake() { active = false; }

void UISkillExecuteTipsMgr::OnEnable() {
  sub_ = engine::EventBus::Current().AddListener<int, BuildBelong>(
      core::EventName::OnExecuteSkillTips, [this](int id, BuildBelong bl) { OnExecuteSkillTips(id, bl); });
}

void UISkillExecuteTipsMgr::OnDisable() {
  if (auto* bus = engine::Services::Current().events) bus->RemoveListener(sub_);
}

void UISkillExecuteTipsMgr::OnExecuteSkillTips(int id, BuildBelong bl) {
  if (bl != buildBelong) return;
  skillData = progression::SkillConfig::GetSkill(id);
  if (!skillData) return;
  const progression::HeroData* owner = nullptr;
  // Reading the hero table can throw; the error is logged and the cast goes on without a new
  // banner.
  try {
    for (const progression::HeroData& hero : progression::HeroConfig::Data().heroCsvData)
      if (hero.SkillId == skillData->SkillId) {
        // The first hero in table order wins if several share the skill.
        owner = &hero;
        break;
      }
  } catch (const core::ConfigError& e) {
    engine::Log::Error(std::string("施法横幅：") + e.what());
    return;
  }
  if (!owner) return;
  // Falls back to the skill's battle icon when the hero has no skill portrait.
  图片 = economy::PlayerAssetsManager::Instance()
             .GetHeroIcon(owner->HeroId, economy::HeroIconType::Skill)
             .value_or(skillData->Battle_Icon);
  heroName = owner->Name;
  active = true;
  // Resetting the start is all a restart takes, as the position depends on nothing else that
  // moves.
  startedAt_ = GetEngine().Time().Time();
}

double UISkillExecuteTipsMgr::Elapsed() const { return GetEngine().Time().Time() - startedAt_; }

void UISkillExecuteTipsMgr::Update() {
  // 0.2 + 1.5 + 0.12 gives 1.82 seconds in all.
  if (active && Elapsed() >= kInSeconds + kHoldSeconds + kOutSeconds) active = false;
}

// Both axes shift by the width: with the default place and direction, x goes from 0 to -600.
engine::RectF UISkillExecuteTipsMgr::HiddenRect() const {
  engine::RectF o = m_TipsTran;
  o.x += direction.x * m_TipsTran.w;
  o.y += direction.y * m_TipsTran.w;
  return o;
}

engine::RectF UISkillExecuteTipsMgr::CurrentRect() const {
  const engine::RectF home = m_TipsTran, hidden = HiddenRect();
  const double t = Elapsed();
  float k = 1;  // 0 hidden, 1 at home
  if (!active)
    k = 0;
  else if (t < kInSeconds)
    k = engine::EaseValue(engine::Ease::OutCubic, static_cast<float>(t / kInSeconds));
  else if (t >= kInSeconds + kHoldSeconds)
    k = 1 -
        engine::EaseValue(engine::Ease::OutCubic,
                          static_cast<float>(std::min(1.0, (t - kInSeconds - kHoldSeconds) / kOutSeconds)));
  return {hidden.x + (home.x - hidden.x) * k, hidden.y + (home.y - hidden.y) * k, home.w, home.h};
}

}  // namespace siege::battle_heroes
