// The executor object of one side: one executor of every skill kind.
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "battle_heroes/skills/BuildingSkills.h"
#include "battle_heroes/skills/CharmSkill.h"
#include "battle_heroes/skills/DragonSpearSkill.h"
#include "battle_heroes/skills/FrostSkill.h"
#include "battle_heroes/skills/LightningSkill.h"
#include "engine/GameObject.h"
#include "progression/SkillType.h"

namespace siege::battle_heroes {

using progression::SkillType;

namespace {

// Adds one executor of class T for one side and gives it the ids it performs. Side and ids are set
// only after AddComponent returns, so code that runs inside that call sees neither of them yet.
template <class T>
void Add(engine::GameObject& parent, battle::BuildBelong side, std::initializer_list<SkillType> skills) {
  auto* executor = parent.AddComponent<T>();
  executor->buildBelong = side;
  // Ids are kept as plain ints, the form in which GetIsCurrentSkill compares them.
  for (SkillType s : skills) executor->SkillIds.push_back(static_cast<int>(s));
}

}  // namespace

void AddSkillExecutors(engine::GameObject& parent, battle::BuildBelong side) {
  // One component serves three skills here; the lines below pair one class with one skill.
  // SkillTableValidator derives the kind of cast from these classes, so moving a skill to another
  // class changes what its table row must say.
  Add<AutoSkillExecute>(parent, side, {SkillType::青龙偃月, SkillType::悲歌, SkillType::海皇之怒});
  Add<落雷技能>(parent, side, {SkillType::落雷});
  Add<怜香惜玉技能>(parent, side, {SkillType::怜香惜玉});
  Add<救死扶伤技能>(parent, side, {SkillType::救死扶伤});
  Add<残暴技能>(parent, side, {SkillType::残暴});
  Add<兴国安邦技能>(parent, side, {SkillType::兴国安邦});
  Add<美丽冻人技能>(parent, side, {SkillType::美丽冻人});
  Add<魅惑技能>(parent, side, {SkillType::魅惑});
  Add<火攻技能>(parent, side, {SkillType::火攻});
  Add<无双一击技能>(parent, side, {SkillType::无双一击});
  Add<空城计技能>(parent, side, {SkillType::空城计});
  Add<枪出如龙技能>(parent, side, {SkillType::枪出如龙});
}

}  // namespace siege::battle_heroes
