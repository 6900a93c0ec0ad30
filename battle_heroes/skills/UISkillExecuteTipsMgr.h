#pragma once

#include <string>

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/ListenerTable.h"
#include "engine/RectF.h"
#include "engine/Vec2.h"

namespace siege::progression {
struct SkillData;
}

namespace siege::battle_heroes {

// The cast banner of one side: whenever that side casts, the caster's skill
// portrait slides in, holds and slides out. A cast during the animation
// starts it over. A skill no hero owns (9999) shows nothing.
class UISkillExecuteTipsMgr : public engine::Component {
 public:
  static constexpr double kInSeconds = 0.2;
  static constexpr double kHoldSeconds = 1.5;
  static constexpr double kOutSeconds = 0.12;

  battle::BuildBelong buildBelong = battle::BuildBelong::Player;
  // Where the banner hides from its place, in banner widths.
  engine::Vec2 direction{-1, 0};
  // The banner where it rests, in reference pixels.
  engine::RectF m_TipsTran{0, 1180, 600, 150};
  // The caster's skill portrait, its name and the skill's.
  std::string 图片;
  std::string heroName;
  const progression::SkillData* skillData = nullptr;
  bool active = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnExecuteSkillTips(int id, battle::BuildBelong bl);
  // Where the banner stands now.
  engine::RectF CurrentRect() const;

 private:
  double Elapsed() const;
  engine::RectF HiddenRect() const;

  double startedAt_ = 0;
  engine::Subscription sub_;
};

}  // namespace siege::battle_heroes
