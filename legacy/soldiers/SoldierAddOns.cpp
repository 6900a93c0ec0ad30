/*
 * Small components that sit beside a Soldier: one picks its animator controller, one labels its
 * state, two set off its skills. Each looks up the Soldier on its own object in Start; without
 * one, no label is written and no skill is cast.
 */
#include "legacy/soldiers/SoldierAddOns.h"

#include "engine/Engine.h"

namespace siege::legacy {

std::optional<std::string> SetSoldierAnimatorController::ControllerOf(SoldierType kind) {
  switch (kind) {
    case SoldierType::SoldierTypeA:
      return "单手剑士";
    case SoldierType::SoldierTypeC:
      return "骑兵长枪";
    case SoldierType::SoldierTypeD:
      return "法师";
    case SoldierType::SoldierTypeE:
      return "骷髅步兵";
    case SoldierType::SoldierTypeF:
      return "骷髅弓手";
    case SoldierType::SoldierTypeG:
      return "骷髅术士";
    default:
      return std::nullopt;
  }
}

void SetSoldierAnimatorController::Start() {
  rootMotion = false;
  // A kind without an entry leaves `controller` as it was.
  if (const Soldier* s = GetComponent<Soldier>())
    if (auto c = ControllerOf(s->m_SoldierType)) controller = *c;
}

engine::Color SoldierDebug::ColorOf(Soldier::SoldierState state) {
  // Rows follow the numbers of SoldierState, so a new state needs a row here and a higher limit
  // below; numbers past the table show white.
  static const float table[9][3] = {{0.1f, 0.3f, 0.8f}, {0.9f, 1, 1}, {0, 1, 1},
                                    {0.9f, 0.3f, 0.8f}, {1, 1, 0},    {0.8f, 0.1f, 0.1f},
                                    {0.8f, 0.3f, 0.8f}, {1, 0.5f, 0}, {1, 1, 1}};
  const auto i = static_cast<std::size_t>(state);
  if (i >= 9) return engine::colors::White;
  // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128, not 127.
  const auto byte = [](float v) { return static_cast<uint8_t>(v * 255 + 0.5f); };
  return engine::Color(byte(table[i][0]), byte(table[i][1]), byte(table[i][2]));
}

void SoldierDebug::Start() { soldier_ = GetComponent<Soldier>(); }

void SoldierDebug::LateUpdate() {
  const Soldier* s = soldier_.Get();
  if (!s) return;
  text = std::to_string(static_cast<int>(s->CurrentSoldierState));
  color = ColorOf(s->CurrentSoldierState);
}

void HeroSkillBossTrigger::Start() {
  soldier_ = GetComponent<Soldier>();
  wait_ = SoldierMagicSkillCD;
}

void HeroSkillBossTrigger::Update() {
  Soldier* s = soldier_.Get();
  if (!s) return;
  wait_ -= static_cast<float>(GetEngine().Time().DeltaTime());
  // The small tolerance keeps a rounding remainder from delaying the cast by one update.
  if (wait_ > 1e-4f) return;
  // Adding instead of setting keeps the rhythm: a wait of -0.1 with the default 4 leaves 3.9.
  wait_ += SoldierMagicSkillCD;
  s->MagicSkillStart(SoldierMagicSkill);
}

void HeroSkillManualTrigger::OnRequestCastSkill(int heroId, int skillId) {
  if (Soldier* s = soldier_.Get(); s && s->HeroId == heroId) s->MagicSkillStart(skillId);
}

}  // namespace siege::legacy
