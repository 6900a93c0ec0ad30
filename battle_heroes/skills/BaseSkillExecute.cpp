/*
 * Shared ground for the objects that perform skills: finding the executor for a side and skill,
 * collecting targets, raising cast events and handling effect objects. Executors enter a common
 * list in Awake and leave it in OnDestroy, and Find and ForSide search that list. An area cast
 * gets its volume from Detector and passes it to HostileTargets, which refills one buffer kept by
 * the executor. A building cast instead reads the target stored beforehand through Receiver.
 */
#include "battle_heroes/skills/BaseSkillExecute.h"

#include <algorithm>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/buildings/WorldTransform.h"
#include "battle/data/BattleFeedback.h"
#include "battle/data/BattleStats.h"
#include "battle/data/IBuildingStats.h"
#include "battle/units/BaseSoldierPathFinding.h"
#include "battle_heroes/skills/ContinuousSkillTrigger.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "core/EventName.h"
#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::battle_heroes {

using battle::BuildBelong;
using battle::ExpeditionBuildMgr;
using core::EventName;

namespace {
// Holds plain pointers without ownership, so a subclass that overrides Awake or OnDestroy must
// still call the base version, or it is never found or leaves a dangling entry.
std::vector<BaseSkillExecute*>& Live() {
  static std::vector<BaseSkillExecute*> live;
  return live;
}
}  // namespace

void BaseSkillExecute::Awake() { Live().push_back(this); }
void BaseSkillExecute::OnDestroy() { std::erase(Live(), this); }

bool BaseSkillExecute::GetIsCurrentSkill(int id) const {
  return std::find(SkillIds.begin(), SkillIds.end(), id) != SkillIds.end();
}

// If two executors of a side list the same skill, the one created first is returned.
BaseSkillExecute* BaseSkillExecute::Find(BuildBelong side, int skillId) {
  for (auto* e : Live())
    if (e->buildBelong == side && e->GetIsCurrentSkill(skillId)) return e;
  return nullptr;
}

std::vector<BaseSkillExecute*> BaseSkillExecute::ForSide(BuildBelong side) {
  std::vector<BaseSkillExecute*> out;
  for (auto* e : Live())
    if (e->buildBelong == side) out.push_back(e);
  return out;
}

float BaseSkillExecute::GetSinglePower() const {
  // The player's from the military levels, a computer side's from the level record.
  const auto* r = ExpeditionBuildMgr::Instance;
  // Outside a battle the shipped stats stand in, with no section.
  const battle::IBuildingStats& stats = r ? r->Stats() : battle::BattleStats::Shipped();
  // The cast through int drops the fraction, so a power of 7.9 counts as 7.
  return static_cast<float>(static_cast<int>(
      stats.SoldierPower(battle::BuildKind::LowBarracks, buildBelong, r ? r->Section() : nullptr)));
}

void BaseSkillExecute::RangeSkillExecuteEvent(const progression::SkillPropertyData& data) {
  auto& bus = engine::EventBus::Current();
  // The confirm event goes out before the tips event; listeners run in that order.
  bus.Raise<int, BuildBelong>(EventName::OnConfirmExecuteSkill, data.SkillId, buildBelong);
  bus.Raise<int, BuildBelong>(EventName::OnExecuteSkillTips, data.SkillId, buildBelong);
}

void BaseSkillExecute::TargetSkillExecuteEvent(const progression::SkillPropertyData& data) {
  RangeSkillExecuteEvent(data);
}

void BaseSkillExecute::AutoSkillExecuteEvent(const progression::SkillPropertyData& data) {
  auto& bus = engine::EventBus::Current();
  bus.Raise<int, BuildBelong>(EventName::OnConfirmExecuteSkill, data.SkillId, buildBelong);
  // This extra event carries the whole skill data, and its handler does the skill's work. It is
  // raised between confirm and tips.
  bus.Raise<progression::SkillPropertyData, BuildBelong>(EventName::OnExecuteSkill, data, buildBelong);
  bus.Raise<int, BuildBelong>(EventName::OnExecuteSkillTips, data.SkillId, buildBelong);
}

RangeSkillDetector* BaseSkillExecute::Detector(int skillId) const {
  RangeSkillDetector* detector =
      SkillDetectorMgr::Instance ? SkillDetectorMgr::Instance->GetDetector(buildBelong, skillId) : nullptr;
  if (!detector)
    engine::Log::Error("技能" + std::to_string(skillId) + "没有" + battle::ToString(buildBelong) +
                       "的范围检测器");
  return detector;
}

const BaseSkillExecute::AreaTargets& BaseSkillExecute::HostileTargets(RangeSkillDetector& detector) {
  // The detector's contents are brought up to date first, so the lists reflect the moment of the
  // cast.
  detector.Refresh();
  AreaTargets& out = targets_;
  // Clearing keeps the capacity, so room taken by ReserveAreaTargets is used again by later casts.
  out.builds.clear();
  out.soldiers.clear();
  for (battle::BuildBaseMgr* b : detector.GetTriggerBuilds())
    if (b && b->m_Type != buildBelong) out.builds.push_back(b);
  detector.ForEachLiveSoldier([&](battle::BaseSoldierPathFinding* s) {
    // Sides are compared with the caster's, so the same code serves the player and the computer.
    if (s->m_BelongType != buildBelong) out.soldiers.push_back(s);
  });
  return out;
}

void BaseSkillExecute::ReserveAreaTargets(std::size_t builds) {
  if (!StrikesArea()) return;
  targets_.builds.reserve(builds);
  targets_.soldiers.reserve(RangeSkillDetector::SoldierRoom());
}

void BaseSkillExecute::PlaySound(const std::string& name) {
  // A playSound hook set on the registry takes the sound over; otherwise it goes to the general
  // battle feedback.
  if (auto* r = ExpeditionBuildMgr::Instance; r && r->playSound)
    r->playSound(name);
  else
    battle::BattleFeedback::PlayOneShot(name);
}

engine::GameObject* BaseSkillExecute::CreateEffect(const std::string& name, engine::Vec3 position) {
  engine::GameObject* effect = GetEngine().CreateObject(name, GetGameObject());
  effect->AddComponent<battle::WorldTransform>()->position = position;
  // The effect starts inactive, so whoever uses it must activate it when the cast begins.
  effect->SetActive(false);
  return effect;
}

ContinuousSkillTrigger* BaseSkillExecute::CreateTriggerEffect(
    const std::string& name, engine::Vec3 centre, engine::Vec3 size,
    std::function<void(engine::GameObject*)> onTouch) {
  // Created at the world origin, so the caller has to place it before use; the box is given
  // relative to that point.
  engine::GameObject* effect = CreateEffect(name);
  auto* box = effect->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->center = centre;
  box->size = size;
  auto* relay = effect->AddComponent<ContinuousSkillTrigger>();
  relay->AddTriggerEvent(std::move(onTouch));
  return relay;
}

engine::Routine BaseSkillExecute::MoveEffect(engine::GameObject* effect, engine::Vec3 from, engine::Vec3 to,
                                             double seconds) {
  const double start = GetEngine().Time().Time();
  while (true) {
    // Progress comes from the time since the start, not from frame steps, so uneven frames do not
    // change the speed. From x = 0 to 10 in 2 seconds, the effect is at 2.5 after half a second. A
    // duration of zero or less gives 1 at once.
    const double t = seconds > 0 ? std::min(1.0, (GetEngine().Time().Time() - start) / seconds) : 1.0;
    PlaceEffect(effect, engine::Lerp(from, to, static_cast<float>(t)));
    // Tested after placing, so the effect ends exactly on the target point, even with no duration.
    if (t >= 1) break;
    co_await engine::NextFrame();
  }
}

void BaseSkillExecute::PlaceEffect(engine::GameObject* effect, engine::Vec3 position) {
  // A null effect or one without a WorldTransform is ignored.
  if (auto* t = effect ? effect->GetComponent<battle::WorldTransform>() : nullptr) t->position = position;
}

engine::Vec3 BaseSkillExecute::EffectPosition(const engine::GameObject* effect) {
  auto* t = effect ? effect->GetComponent<battle::WorldTransform>() : nullptr;
  // The origin is also the answer for a missing effect, so callers cannot tell that from an effect
  // standing there.
  return t ? t->position : engine::Vec3{};
}

void AutoSkillExecute::SkillExecute(const progression::SkillPropertyData& data) {
  AutoSkillExecuteEvent(data);
}

battle::SkillResultMgr* TargetSkillImpact::Receiver() const {
  if (!BaseMgr) {
    engine::Log::Error("建筑技能没有目标建筑: " + GetGameObject()->Path());
    return nullptr;
  }
  // A building without a receiver is logged separately and still yields null, so callers must
  // check the result in both cases.
  if (!BaseMgr->skillMgr) engine::Log::Error("目标建筑没有技能接收: " + BaseMgr->GetGameObject()->Path());
  return BaseMgr->skillMgr;
}

}  // namespace siege::battle_heroes
