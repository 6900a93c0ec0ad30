/*
 * Carries out a press on a military card as a chain of checks that returns at the first failure,
 * followed by payment where one is due and a change of the stored level. Levels, gates and prices
 * live in MilitaryManager; nothing is kept here. A gate level splits the way up: LevelUp refuses
 * while the gate is pending, and BreakThrough leads on. RefusalText turns the refusal of a
 * returned step into the player's tip.
 */
#include "progression/MilitaryProgress.h"

#include "progression/MilitaryManager.h"
#include "progression/UpGradeStarConfig.h"

namespace siege::progression {

namespace {

// A cast can give the enum any number, so the step methods test the range 0 to 4 before they ask
// MilitaryManager about the kind.
bool IsKind(MilitaryKind kind) { return static_cast<int>(kind) >= 0 && static_cast<int>(kind) <= 4; }

MilitaryStep Refused(MilitaryRefusal why, HeroLevel level, int cost = 0) { return {why, level, level, cost}; }

}  // namespace

bool MilitaryProgress::IsBreakThroughPending(MilitaryKind kind) {
  return IsKind(kind) && MilitaryManager::NeedBreakThrough(kind, MilitaryManager::GetLevel(kind)) &&
         !MilitaryManager::HasBreakThrough(kind);
}

std::optional<int> MilitaryProgress::NextAwakenLevel(MilitaryKind kind) {
  const int level = MilitaryManager::GetAwakenLevel(kind);
  // Zero and NoValue both mean that no awakening is left, so callers need to test only for an
  // empty optional.
  if (level == 0 || level == MilitaryManager::NoValue) return std::nullopt;
  return level;
}

MilitaryStep MilitaryProgress::LevelUp(MilitaryKind kind, const MilitaryPayment& payGold) {
  if (!IsKind(kind)) return Refused(MilitaryRefusal::UnknownKind, HeroLevel::Zero);
  const HeroLevel level = MilitaryManager::GetLevel(kind);
  if (!MilitaryManager::IsUnlock(kind)) return Refused(MilitaryRefusal::Locked, level);
  if (MilitaryManager::IsMaxLevel(kind, level.Level)) return Refused(MilitaryRefusal::TopLevel, level);
  if (IsBreakThroughPending(kind)) return Refused(MilitaryRefusal::BreakThroughPending, level);
  const int gold = MilitaryManager::GetUpLevelGold(kind);
  // A level without a gold price also counts as the top. The test must precede the payment, or
  // NoValue would be charged as a price.
  if (gold == MilitaryManager::NoValue) return Refused(MilitaryRefusal::TopLevel, level);
  // Payment is the last check: no refusal follows it, so gold is taken only for a step that is
  // carried out. An empty callback is refused because calling it would throw.
  if (!payGold || !payGold(gold)) return Refused(MilitaryRefusal::ShortOfGold, level, gold);
  // At a gate level this is reached only with HasBreakThrough true, since a pending gate returned
  // above.
  if (MilitaryManager::NeedBreakThrough(kind, level)) MilitaryManager::MarkBreakThroughDone(kind);
  MilitaryManager::SetLevel(kind, level.NextLevel());
  if (MilitaryManager::NeedBreakThrough(kind, level.NextLevel()))
    MilitaryManager::MarkBreakThroughStart(kind);
  return {MilitaryRefusal::None, level, level.NextLevel(), gold};
}

MilitaryStep MilitaryProgress::BreakThrough(MilitaryKind kind, bool adWatched) {
  if (!IsKind(kind)) return Refused(MilitaryRefusal::UnknownKind, HeroLevel::Zero);
  const HeroLevel level = MilitaryManager::GetLevel(kind);
  if (!MilitaryManager::IsUnlock(kind)) return Refused(MilitaryRefusal::Locked, level);
  if (!IsBreakThroughPending(kind)) return Refused(MilitaryRefusal::NoGate, level);
  if (!adWatched && MilitaryManager::GetBreakThroughRemainingTime(kind) > 0)
    return Refused(MilitaryRefusal::GateWaiting, level);
  // BreakThroughUpGrade moves the stored level, so SetLevel is not called here and the result is
  // worked out from the level read beforehand.
  if (!MilitaryManager::BreakThroughUpGrade(kind)) return Refused(MilitaryRefusal::NoGate, level);
  return {MilitaryRefusal::None, level, level.NextLevel(), 0};
}

MilitaryStep MilitaryProgress::Awaken(MilitaryKind kind, const MilitaryPayment& payDiamonds) {
  if (!IsKind(kind)) return Refused(MilitaryRefusal::UnknownKind, HeroLevel::Zero);
  const HeroLevel level = MilitaryManager::GetLevel(kind);
  if (!MilitaryManager::IsUnlock(kind)) return Refused(MilitaryRefusal::Locked, level);
  if (!NextAwakenLevel(kind)) return Refused(MilitaryRefusal::TopGrade, level);
  if (!UpGradeStarConfig::IsCanAwake(kind, level)) return Refused(MilitaryRefusal::LevelTooLow, level);
  const int diamonds = MilitaryManager::GetAwakenCost(kind);
  if (!payDiamonds || !payDiamonds(diamonds))
    return Refused(MilitaryRefusal::ShortOfDiamonds, level, diamonds);
  MilitaryManager::SetLevel(kind, level.NextGrade());
  return {MilitaryRefusal::None, level, level.NextGrade(), diamonds};
}

std::string MilitaryProgress::RefusalText(const MilitaryStep& step, MilitaryKind kind) {
  switch (step.refusal) {
    case MilitaryRefusal::None:
      return "";
    case MilitaryRefusal::Locked:
      return "通关" + std::to_string(MilitaryManager::GetUnlockLevel(kind)) + "关后解锁";
    case MilitaryRefusal::TopLevel:
    case MilitaryRefusal::TopGrade:
      return "已经到顶级了";
    case MilitaryRefusal::BreakThroughPending:
      return "需要先完成突破";
    case MilitaryRefusal::ShortOfGold:
      return "金币不足，升级需要" + std::to_string(step.cost) + "金币";
    case MilitaryRefusal::GateWaiting:
      return "突破尚未完成，请稍后再来";
    case MilitaryRefusal::LevelTooLow:
      // The step does not carry the required level, so it is read again from the current grade.
      if (auto level = NextAwakenLevel(kind)) return "等级" + std::to_string(*level) + "才能觉醒";
      return "已经到顶级了";
    case MilitaryRefusal::ShortOfDiamonds:
      return "钻石不足，觉醒需要" + std::to_string(step.cost) + "钻石";
    case MilitaryRefusal::NoGate:
    case MilitaryRefusal::UnknownKind:
      break;
  }
  return "无法完成";
}

}  // namespace siege::progression
