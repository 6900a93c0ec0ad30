/*
 * Drives one computer hero's skill from table lookup to cast. The constructor gathers the hero,
 * skill, grade and weight rows, and a caster that lacks one of them stays unable to cast.
 * CheckSkillCD then repeats attempts: ExecuteSkill draws a targeting mode, and the subclass's
 * Execute turns that mode into an area, building or untargeted cast. The result of Execute decides
 * whether a cooldown follows.
 */
#include "battle_heroes/ai/BaseSkillAI.h"

#include <algorithm>
#include <exception>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/SectionData.h"
#include "battle/data/records/AIData.h"
#include "battle_heroes/ai/SkillAIManager.h"
#include "battle_heroes/ai/SkillAIMethod.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "battle_heroes/skills/SkillCast.h"
#include "engine/Log.h"
#include "progression/HeroConfig.h"
#include "progression/SkillConfig.h"

namespace siege::battle_heroes {

namespace {

constexpr double kCooldownStep = 0.1;
// The one mode ImmediateSkillAI accepts; any other draw makes its attempt fail.
constexpr int kTapMode = 16;
// Range and building casters give up on this mode before looking for a target.
constexpr int kNoTargetMode = 9;

std::string SideName(battle::BuildBelong side) { return battle::ToString(side); }

}  // namespace

BaseSkillAI::BaseSkillAI(const battle::EnemyHeroData& hero, const battle::SectionData& section,
                         battle::SectionType battleType, SkillAIMethod& method, SkillAIManager& manager)
    : heroID(hero.HeroId),
      Grade(hero.HeroLevel.Grade),
      buildBelong(hero.BuildBelong),
      enemyAIData(section.GetEnemyAIData(hero.BuildBelong)),
      m_SkillAIMethod(method),
      m_SkillAIManager(manager) {
  try {
    const progression::HeroData* h = progression::HeroConfig::GetHero(heroID);
    if (!h) {
      LogOnce("is not in the hero table; it casts nothing");
      return;
    }
    heroData = *h;
    const progression::SkillData* skill = progression::SkillConfig::GetSkill(heroData.SkillId);
    if (!skill) {
      LogOnce("has skill " + std::to_string(heroData.SkillId) +
              ", which the skill table lacks; it casts nothing");
      return;
    }
    m_SkillData = *skill;
    const progression::SkillPropertyData* level =
        progression::SkillConfig::GetSkillPropertyData(heroData.SkillId, Grade);
    if (!level) {
      LogOnce("has no row of skill " + std::to_string(heroData.SkillId) + " at grade " +
              std::to_string(Grade) + "; it casts nothing");
      return;
    }
    data = *level;
    // The hero's own interval scaled by the side's rate: 10 seconds at a rate of 0.5 gives 5. It
    // serves both as the first delay and as the pause between attempts.
    waitTime = heroData.skill_time * enemyAIData.wujiang_kill_AIaction_rate;
    const int aiLevel = enemyAIData.wujiang_kill_AIaction_level;
    const auto* percents =
        battle::ExpeditionConfig::GetSkillAIPercentNew(aiLevel, heroData.SkillId, battleType);
    const auto* modes = battle::ExpeditionConfig::GetSkillAIModeNew(aiLevel, heroData.SkillId, battleType);
    if (!percents || !modes) {
      LogOnce("has no skill-AI weights at skill-AI level " + std::to_string(aiLevel) + "; it casts nothing");
      return;
    }
    // Weights and modes are paired by index, so the running sums must keep the order of the mode
    // list.
    aiPercents = battle::AIData::BecomeCumulative(*percents);
    aiModes = *modes;
    // Set last, so an early return or an exception above leaves the caster disabled.
    canCast_ = true;
  } catch (const std::exception& e) {
    // A table that cannot be read must not take the battle down with it.
    LogOnce(std::string("cannot read its tables (") + e.what() + "); it casts nothing");
  }
}

// The flag is shared by all messages of this caster, so whichever comes first silences the later
// ones.
void BaseSkillAI::LogOnce(const std::string& text) {
  if (logged_) return;
  logged_ = true;
  engine::Log::Error("Skill AI: hero " + std::to_string(heroID) + " of " + SideName(buildBelong) + " " +
                     text);
}

BaseSkillExecute* BaseSkillAI::Executor() {
  // Only the computer sides cast by themselves: never through the player's executors.
  if (buildBelong != BuildBelong::Enemy && buildBelong != BuildBelong::YellowEnemy) {
    LogOnce("错误的BuildBelong; it casts nothing");
    return nullptr;
  }
  BaseSkillExecute* executor = BaseSkillExecute::Find(buildBelong, data.SkillId);
  if (!executor)
    LogOnce("finds no executor of skill " + std::to_string(data.SkillId) +
            "; it casts nothing while there is none");
  return executor;
}

// Returns the first mode whose running sum reaches r. With sums 0.3 and 0.7 and modes 1 and 16, r
// = 0.5 gives 16, r = 0.3 still gives 1, and r = 0.9 gives nothing. If the lists differ in length,
// the surplus entries are ignored.
std::optional<int> BaseSkillAI::PickMode(const std::vector<float>& cumulative, const std::vector<int>& modes,
                                         float r) {
  const std::size_t n = std::min(cumulative.size(), modes.size());
  for (std::size_t i = 0; i < n; ++i)
    if (cumulative[i] >= r) return modes[i];
  return std::nullopt;
}

bool BaseSkillAI::ExecuteSkill() {
  const std::optional<int> mode = PickMode(aiPercents, aiModes, SkillAIMethod::RandomRange(0, 1));
  return mode && Execute(*mode, buildBelong);
}

engine::Routine BaseSkillAI::CheckSkillCD() {
  // The random addition keeps heroes with equal intervals from all trying at the same moment.
  co_await engine::WaitGameSeconds(waitTime + SkillAIMethod::RandomRange(0, 2));
  while (true) {
    const auto* registry = battle::ExpeditionBuildMgr::Instance;
    // Ends the routine for good once the side is dead, unlike a dead hero, who just skips attempts
    // until revived.
    if (!registry || registry->IsDeadByBuildBlong(buildBelong)) co_return;
    if (!isDeaded) {
      ++attempts;
      // A failed attempt costs no cooldown; the next one comes after waitTime. After a cast the
      // gap is the cooldown plus waitTime.
      if (ExecuteSkill()) {
        ++casts;
        isCd = true;
        // Counted in steps with a float sum, as the cooldown always was.
        float elapsed = 0;
        // The cooldown rounds up to whole steps: a Cd of 0.25 takes three, about 0.3 seconds. It
        // keeps running if the hero dies meanwhile.
        while (elapsed < data.Cd) {
          co_await engine::WaitGameSeconds(kCooldownStep);
          elapsed += static_cast<float>(kCooldownStep);
        }
        isCd = false;
      }
    }
    co_await engine::WaitGameSeconds(waitTime);
  }
}

// The executor is looked up here just as a check, since the manager's routine makes the cast
// later. True therefore means the aiming has begun, and the caster's cooldown starts from that
// moment.
bool RangeSkillAI::Execute(int mode, BuildBelong side) {
  if (mode == kNoTargetMode || !Executor()) return false;
  const std::optional<engine::Vec3> at = m_SkillAIMethod.GetTransform(mode, side);
  if (!at) return false;
  m_SkillAIManager.ExecuteRangeSkill(data, side, *at);
  return true;
}

bool BuildSkillAI::Execute(int mode, BuildBelong side) {
  if (mode == kNoTargetMode) return false;
  BaseSkillExecute* executor = Executor();
  if (!executor) return false;
  // The skill needs an executor that accepts a building, so the type is checked before a target is
  // searched for.
  if (!dynamic_cast<TargetSkillImpact*>(executor)) {
    LogOnce("has an executor of skill " + std::to_string(data.SkillId) +
            " that takes no building; it casts nothing");
    return false;
  }
  battle::BuildBaseMgr* target = m_SkillAIMethod.GetBuildBaseMgr(mode, side);
  // With no target found, Cast is not called and the attempt counts as failed. The building is
  // passed on by its number, not by pointer.
  return target && SkillCast::Cast(buildBelong, data, SkillTarget::Build(target->No()));
}

bool ImmediateSkillAI::Execute(int mode, BuildBelong) {
  if (mode != kTapMode) return false;
  return Executor() && SkillCast::Cast(buildBelong, data, SkillTarget::None());
}

}  // namespace siege::battle_heroes
