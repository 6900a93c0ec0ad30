#include "battle_heroes/skills/SkillCast.h"

#include <string>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/SkillCastReport.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "core/ConfigError.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "progression/SkillConfig.h"
#include "progression/SkillType.h"

namespace siege::battle_heroes {

using battle::BuildBaseMgr;
using battle::BuildBelong;
using progression::SkillType;

namespace {

bool Refuse(int skillId, BuildBelong side, const std::string& why) {
  engine::Log::Error(std::string("技能") + std::to_string(skillId) + "(" + battle::ToString(side) +
                     ")未释放：" + why);
  return false;
}

}  // namespace

std::optional<SkillCastKind> SkillCast::KindOf(int skillId) {
  const progression::SkillData* skill = progression::SkillConfig::GetSkill(skillId);
  if (!skill) return std::nullopt;
  if (skill->SkillExecuteType == 1) return SkillCastKind::Tap;
  if (skill->SkillExecuteType == 3) return SkillCastKind::Area;
  return SkillCastKind::Building;
}

bool SkillCast::IsCanExecute(int ty, BuildBelong targetBuild, BuildBelong startBuild) {
  switch (static_cast<SkillType>(ty)) {
    case SkillType::怜香惜玉:
    case SkillType::救死扶伤:
    case SkillType::兴国安邦:
    case SkillType::空城计:
      return targetBuild == startBuild;
    case SkillType::落雷:
    case SkillType::残暴:
    case SkillType::火攻:
    case SkillType::无双一击:
      return targetBuild != startBuild;
    default:
      return false;
  }
}

bool SkillCast::Cast(BuildBelong side, int skillId, int level, const SkillTarget& target) {
  if (skillId == static_cast<int>(SkillType::海皇之怒)) level = 1;
  const progression::SkillPropertyData* data = nullptr;
  try {
    data = progression::SkillConfig::GetSkillPropertyData(skillId, level);
  } catch (const core::ConfigError& e) {
    return Refuse(skillId, side, e.what());
  }
  if (!data) return Refuse(skillId, side, "技能表没有等级" + std::to_string(level));
  return Cast(side, *data, target);
}

bool SkillCast::Cast(BuildBelong side, const progression::SkillPropertyData& data,
                     const SkillTarget& target) {
  const int skillId = data.SkillId;
  const std::optional<SkillCastKind> kind = KindOf(skillId);
  if (!kind) return Refuse(skillId, side, "技能说明表没有这个技能");
  BaseSkillExecute* executor = BaseSkillExecute::Find(side, skillId);
  if (!executor) return Refuse(skillId, side, "没有执行者");
  auto* registry = battle::ExpeditionBuildMgr::Instance;
  BuildBaseMgr* build = nullptr;
  if (target.buildNo) {
    build = registry ? registry->GetBuildByNo(*target.buildNo) : nullptr;
    if (!build) return Refuse(skillId, side, "没有建筑" + std::to_string(*target.buildNo));
  }

  TargetSkillImpact* impact = nullptr;
  RangeSkillDetector* detector = nullptr;
  std::optional<engine::Vec3> at = target.point;
  if (*kind == SkillCastKind::Building) {
    impact = dynamic_cast<TargetSkillImpact*>(executor);
    if (!impact) return Refuse(skillId, side, "执行者不是建筑技能");
    if (!build) return Refuse(skillId, side, "没有目标建筑");
    if (!IsCanExecute(skillId, build->m_Type, side)) return false;
    // A building at its top level or already upgrading has nothing to gain.
    if (data.ElementId == SkillType::兴国安邦 && (build->isMaxLevel() || build->获取是否正在升级()))
      return false;
  } else if (*kind == SkillCastKind::Area) {
    detector = SkillDetectorMgr::Instance ? SkillDetectorMgr::Instance->GetDetector(side, skillId) : nullptr;
    if (!detector) return Refuse(skillId, side, "没有范围检测器");
    if (!at && build) at = build->Position();
    if (!at) return Refuse(skillId, side, "没有目标地点");
  }

  bool confirmed = false;
  auto& bus = engine::EventBus::Current();
  const auto sub = bus.AddListener<int, BuildBelong>(core::EventName::OnConfirmExecuteSkill,
                                                     [&confirmed, skillId, side](int id, BuildBelong caster) {
                                                       confirmed |= id == skillId && caster == side;
                                                     });
  if (impact) {
    impact->SetBuild(build);
    impact->SkillExecute(data);
  } else if (detector) {
    detector->SetEnabled(true);
    detector->SetDetrctorPos(at->x, kAimHeight, at->z);
    executor->SkillExecute(data);
    detector->SetEnabled(false);
  } else {
    executor->SkillExecute(data);
  }
  bus.RemoveListener(sub);
  if (confirmed && battle::SkillCastReport::onCast) {
    std::optional<int> no;
    if (build) no = build->No();
    battle::SkillCastReport::onCast(side, skillId, *kind == SkillCastKind::Building ? no : std::nullopt,
                                    *kind == SkillCastKind::Area ? at : std::nullopt);
  }
  return confirmed;
}

}  // namespace siege::battle_heroes
