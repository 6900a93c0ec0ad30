/*
 * Carries out the skills dropped on one building. Each SkillExecute asks for the building's
 * receiver and, when there is none, returns before the cast event, so a failed cast is not
 * confirmed. Otherwise the receiver gets para1, with the caster's side where the effect needs it,
 * and the event follows. The last skill differs: it drains the caster's buildings at once, and a
 * routine delivers the sum later.
 */
#include "battle_heroes/skills/BuildingSkills.h"

#include <vector>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/buildings/SkillResultMgr.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Services.h"

namespace siege::battle_heroes {

using battle::BuildBaseMgr;
using battle::SkillResultMgr;

void 怜香惜玉技能::SkillExecute(const progression::SkillPropertyData& data) {
  SkillResultMgr* receiver = Receiver();
  if (!receiver) return;
  receiver->怜香惜玉(data.para1, kShieldSeconds, buildBelong);
  TargetSkillExecuteEvent(data);
}

void 救死扶伤技能::SkillExecute(const progression::SkillPropertyData& data) {
  SkillResultMgr* receiver = Receiver();
  if (!receiver) return;
  receiver->救死扶伤(data.para1);
  TargetSkillExecuteEvent(data);
}

void 兴国安邦技能::SkillExecute(const progression::SkillPropertyData& data) {
  SkillResultMgr* receiver = Receiver();
  if (!receiver) return;
  receiver->兴国安邦(data.para1);
  TargetSkillExecuteEvent(data);
}

void 无双一击技能::SkillExecute(const progression::SkillPropertyData& data) {
  SkillResultMgr* receiver = Receiver();
  if (!receiver) return;
  receiver->无双一击(data.para1, buildBelong);
  TargetSkillExecuteEvent(data);
}

void 火攻技能::SkillExecute(const progression::SkillPropertyData& data) {
  SkillResultMgr* receiver = Receiver();
  if (!receiver) return;
  // The duration comes first here, while 怜香惜玉 takes para1 first; mind the order when editing
  // either call.
  receiver->火攻(kBurnSeconds, data.para1, buildBelong);
  TargetSkillExecuteEvent(data);
}

void 空城计技能::SkillExecute(const progression::SkillPropertyData& data) {
  SkillResultMgr* receiver = Receiver();
  if (!receiver) return;
  receiver->空城计(static_cast<float>(data.para1));
  // Raised after the receiver's call, so listeners react to a building on which the skill has
  // already started.
  engine::EventBus::Current().Raise<BuildBaseMgr*>(core::EventName::OnReversePath, BaseMgr);
  TargetSkillExecuteEvent(data);
}

void 残暴技能::Awake() {
  BaseSkillExecute::Awake();
  残暴飞行 = CreateEffect("残暴飞行");
}

void 残暴技能::SkillExecute(const progression::SkillPropertyData& data) {
  // Checked before the drain, so a cast without a receiver costs the caster's buildings nothing.
  if (!Receiver()) return;
  totalPower = 0;
  if (auto* registry = battle::ExpeditionBuildMgr::Instance)
    for (BuildBaseMgr* own : registry->OnGetBuildsByType(buildBelong, false)) {
      // A building without a skillMgr adds nothing to the sum.
      if (!own->skillMgr) continue;
      float drained = 0;
      own->skillMgr->残暴充能(data.para1, drained);
      totalPower += drained;
    }
  PlaySound("残暴");
  const engine::Vec3 to = BaseMgr->Position() + engine::Vec3{0, kBoltHeight, 0};
  // The sum goes in by value, so a later cast that resets totalPower cannot change a bolt already
  // under way.
  StartRoutine(Bolt(BaseMgr, to, totalPower));
  TargetSkillExecuteEvent(data);
}

engine::Routine 残暴技能::Bolt(engine::Handle<BuildBaseMgr> target, engine::Vec3 to, float power) {
  co_await engine::WaitGameSeconds(kBoltDelay);
  // The caster's buildings are listed again because they may have changed during the delay.
  auto* registry = battle::ExpeditionBuildMgr::Instance;
  const auto own = registry ? registry->OnGetBuildsByType(buildBelong, false) : std::vector<BuildBaseMgr*>{};
  // A caster left without buildings throws nothing: the drain already happened.
  if (own.empty()) co_return;
  engine::Random* random = engine::Services::Current().random;
  const auto pick = random ? random->Range(0, static_cast<int>(own.size())) : 0;
  const engine::Vec3 from = own[static_cast<std::size_t>(pick)]->Position() + engine::Vec3{0, kBoltHeight, 0};
  PlaceEffect(残暴飞行, from);
  残暴飞行->SetActive(true);
  co_await MoveEffect(残暴飞行, from, to, kBoltFlight);
  explosionPosition = EffectPosition(残暴飞行);
  残暴爆炸.Play(GetEngine().Time().Time());
  // The handle is resolved only on landing: if the building is gone, the explosion has played but
  // the power hits nothing.
  if (auto* build = target.Get(); build && build->skillMgr) build->skillMgr->残暴(power);
  // Keeps the effect visible for the remaining 1.5 - 0.7 = 0.8 s after the flight.
  co_await engine::WaitGameSeconds(kEffectSeconds - kBoltFlight);
  残暴飞行->SetActive(false);
}

}  // namespace siege::battle_heroes
