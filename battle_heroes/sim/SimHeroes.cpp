/*
 * Carries out hero drops and skill casts for scripts, and plays the skill bar for a simple bot.
 * DropHero and Cast look up the panel or bar of the running battle, test the known grounds for
 * refusal one by one so that reason can name them, and leave the final decision to the panel or
 * bar. BotTick picks a target for each ready button and goes through the same Cast. The only state
 * kept between ticks is the time of the bot's next look.
 */
#include "battle_heroes/sim/SimHeroes.h"

#include <algorithm>
#include <limits>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ISoldierPathFinding.h"
#include "battle_heroes/PlayerLineUp.h"
#include "battle_heroes/heroes/ExpeditionHeroPanel.h"
#include "battle_heroes/skills/ExpeditionHeroSkillPanel.h"
#include "battle_heroes/skills/HeroSkillCastItem.h"
#include "battle_heroes/skills/SkillCast.h"

namespace siege::battle_heroes {

using battle::BuildBaseMgr;
using battle::BuildBelong;
using battle::ExpeditionBuildMgr;

namespace {

// The bot looks at its skills twice a game second.
constexpr double kCastInterval = 0.5;
// An area skill is worth its cooldown on a crowd of this many or more.
constexpr int kCrowd = 6;

// Neutral buildings count as hostile here; WeakestHostile sorts them out itself.
bool IsHostile(BuildBelong side) { return side != BuildBelong::Player && side != BuildBelong::None; }

// The hostile buildings, the neutral ones last: taking the enemy's is worth more.
BuildBaseMgr* WeakestHostile(const ExpeditionBuildMgr& registry, bool neutralToo) {
  BuildBaseMgr* best = nullptr;
  for (BuildBaseMgr* b : registry.OnGetAll()) {
    if (!b || !IsHostile(b->m_Type) || b->OnGetBuildKind() == battle::BuildKind::EmptyPoint) continue;
    if (!neutralToo && b->m_Type == BuildBelong::Neutrality) continue;
    // The strict comparison keeps the first building found when powers are equal.
    if (!best || b->GetPower() < best->GetPower()) best = b;
  }
  // Neutral ones are considered only when the first pass found no enemy building. The second call
  // passes true, so it cannot recurse again.
  if (!best && !neutralToo) return WeakestHostile(registry, true);
  return best;
}

// Where the hostile soldiers marching on the player's buildings are thickest.
std::optional<engine::Vec3> CrowdPoint(const ExpeditionBuildMgr& registry) {
  auto hostile = registry.GetAnotherEnemySoldiers(BuildBelong::Player);
  // Returning here for small groups also keeps the division below away from zero.
  if (static_cast<int>(hostile.size()) < kCrowd) return std::nullopt;
  engine::Vec3 sum{};
  for (auto* u : hostile) {
    const engine::Vec3 p = u->GetPosition();
    sum.x += p.x;
    sum.z += p.z;
  }
  const float n = static_cast<float>(hostile.size());
  // The aim is the mean position on the ground plane: three soldiers at x = 0 and three at x = 10
  // give x = 5.
  return engine::Vec3{sum.x / n, 0, sum.z / n};
}

}  // namespace

void SimHeroes::Install() {
  // The static object lives until the process ends, so the installed pointer stays valid, and a
  // repeated call installs the same object.
  static SimHeroes heroes;
  battle::ISimHeroes::installed = &heroes;
}

void SimHeroes::SetLineUp(const std::vector<int>& heroIds) { PlayerLineUp::runLineUp = heroIds; }

// The reason is written only on failure; on success the caller's string is left as it was.
bool SimHeroes::DropHero(int heroId, int buildNo, std::string& reason) {
  ExpeditionHeroPanel* panel = ExpeditionHeroPanel::instance;
  if (!panel) {
    reason = "no hero panel in this battle";
    return false;
  }
  if (!panel->FindCard(heroId)) {
    reason = "hero " + std::to_string(heroId) + " is not in the line-up";
    return false;
  }
  if (!panel->DropHeroCard(heroId, buildNo)) {
    reason = "the card's drop is refused";
    return false;
  }
  return true;
}

bool SimHeroes::Cast(int skillId, std::optional<int> buildNo, std::optional<engine::Vec3> point,
                     std::string& reason) {
  ExpeditionHeroSkillPanel* bar = ExpeditionHeroSkillPanel::Instance;
  if (!bar) {
    reason = "no skill bar in this battle";
    return false;
  }
  HeroSkillCastItem* button = bar->FindButton(skillId);
  if (!button) {
    reason = "skill " + std::to_string(skillId) + " is not on the skill bar";
    return false;
  }
  if (button->isDeaded) {
    reason = "its hero is wounded";
    return false;
  }
  if (button->IsCd()) {
    reason = "it is cooling down";
    return false;
  }
  SkillAim aim;
  if (buildNo) {
    auto* registry = ExpeditionBuildMgr::Instance;
    aim.build = registry ? registry->GetBuildByNo(*buildNo) : nullptr;
  }
  aim.point = point;
  // An area skill needs a point, so a building given alone supplies its position. A point from the
  // caller takes precedence.
  if (!point && aim.build && button->Kind() == CastKind::Area) aim.point = aim.build->Position();
  if (!bar->CastPlayerSkill(skillId, aim)) {
    reason = "the skill bar refuses this aim";
    return false;
  }
  return true;
}

void SimHeroes::BotTick(double t) {
  ExpeditionHeroSkillPanel* bar = ExpeditionHeroSkillPanel::Instance;
  ExpeditionBuildMgr* registry = ExpeditionBuildMgr::Instance;
  if (!bar || !registry) return;
  // A new battle starts its clock again.
  if (t + kCastInterval < nextCast_) nextCast_ = 0;
  if (t < nextCast_) return;
  // Counted from the actual tick: a look at 10.2 sets the next to 10.7, so late ticks are not made
  // up for.
  nextCast_ = t + kCastInterval;
  for (HeroSkillCastItem* button : bar->Buttons()) {
    if (!button || button->isDeaded || button->IsCd() || button->heroId == 0) continue;
    const int skill = button->ID;
    std::string reason;
    switch (button->Kind()) {
      case CastKind::Auto:
        // The building found is not passed on; it only shows that there is still something hostile
        // to cast against.
        if (WeakestHostile(*registry, false)) Cast(skill, std::nullopt, std::nullopt, reason);
        break;
      case CastKind::Area: {
        std::optional<engine::Vec3> at = CrowdPoint(*registry);
        // Without a crowd the skill goes to the weakest hostile building, and is held back when
        // there is none.
        if (!at)
          if (BuildBaseMgr* b = WeakestHostile(*registry, false)) at = b->Position();
        if (at) Cast(skill, std::nullopt, at, reason);
        break;
      }
      case CastKind::Building: {
        BuildBaseMgr* target = nullptr;
        // Asking whether the player may cast on a player's building tells own-building skills from
        // those aimed at hostile ones.
        if (SkillCast::IsCanExecute(skill, BuildBelong::Player, BuildBelong::Player)) {
          // Own-building skills: the weakest own building that can take it.
          float least = std::numeric_limits<float>::max();
          for (BuildBaseMgr* b : registry->OnGetBuildsByType(BuildBelong::Player, false)) {
            // Skill 2001 passes over buildings that are at the top level or already upgrading.
            if (skill == 2001 && (b->isMaxLevel() || b->获取是否正在升级())) continue;
            if (b->GetPower() < least) {
              least = b->GetPower();
              target = b;
            }
          }
        } else {
          // Unlike the cases above, neutral and enemy buildings compete here on power alone.
          target = WeakestHostile(*registry, true);
        }
        // The reason is dropped: after a refusal the bot simply tries again at a later look, if
        // the button is still ready.
        if (target) Cast(skill, target->No(), std::nullopt, reason);
        break;
      }
    }
  }
}

}  // namespace siege::battle_heroes
