/*
 * Checks the skill and hero tables against the executors the game really builds. It makes a
 * throwaway engine, lets AddSkillExecutors fill an object in it and reads from the component
 * classes which kind of cast each skill id needs. Validate then compares those needs with the
 * description rows, the level cells and the heroes' skills, and gathers every mismatch as a
 * problem instead of stopping at the first. The services have to exist before that engine is made,
 * and the table caches are reset on both sides of the run.
 */
#include "battle_heroes/skills/SkillTableValidator.h"

#include <map>
#include <string>

#include "battle/validate/ConfigValidator.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "battle_heroes/skills/SkillCast.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InMemoryServices.h"
#include "progression/HeroConfig.h"
#include "progression/SkillConfig.h"

namespace siege::battle_heroes {

namespace {

// The phrases are worded to fit after both "is cast as" and "performs" in the mismatch message.
const char* KindName(SkillCastKind kind) {
  switch (kind) {
    case SkillCastKind::Tap:
      return "a tap skill (skilltype 1)";
    case SkillCastKind::Area:
      return "an area skill (skilltype 3)";
    case SkillCastKind::Building:
      return "a building skill";
  }
  return "";
}

// What each executor needs, read off the executors themselves.
std::map<int, SkillCastKind> ExecutorKinds() {
  // A world of its own, gone at return; only ids and kinds leave the function, no executor
  // pointers.
  engine::Engine world;
  engine::GameObject* holder = world.CreateObject("SkillExecutors");
  // Either side would do: AddSkillExecutors only stores the side and adds the same classes and ids
  // for both.
  AddSkillExecutors(*holder, battle::BuildBelong::Player);
  std::map<int, SkillCastKind> kinds;
  for (BaseSkillExecute* e : holder->GetComponents<BaseSkillExecute>()) {
    // Area is what remains when neither cast below matches. Building is tested last, so it wins
    // for a class that is both.
    SkillCastKind kind = SkillCastKind::Area;
    if (dynamic_cast<AutoSkillExecute*>(e)) kind = SkillCastKind::Tap;
    if (dynamic_cast<TargetSkillImpact*>(e)) kind = SkillCastKind::Building;
    // emplace keeps the first kind if an id is listed twice.
    for (int id : e->SkillIds) kinds.emplace(id, kind);
  }
  return kinds;
}

}  // namespace

core::Problems SkillTableValidator::Validate(const std::filesystem::path& assetsRoot) {
  engine::InMemoryServices services(1, assetsRoot);
  // Reset first, so that rows loaded earlier from another root are not the ones checked.
  progression::SkillConfig::ResetForTests();
  progression::HeroConfig::ResetForTests();
  struct Reset {
    // A destructor does the second reset so that it also runs when reading a table throws.
    // Declared after services, it runs before they are destroyed.
    ~Reset() {
      progression::SkillConfig::ResetForTests();
      progression::HeroConfig::ResetForTests();
    }
  } reset;

  core::Problems problems;
  const std::string skills = std::string("tables/") + progression::SkillConfig::SkillTable;
  const std::string levels = std::string("tables/") + progression::SkillConfig::LevelTable;
  const std::string heroes = std::string("tables/") + progression::HeroConfig::HeroTable;
  // Ordered by id, so the problems come out in the same order on each run.
  const std::map<int, SkillCastKind> needs = ExecutorKinds();
  const auto& levelRows = progression::SkillConfig::Data().skillLevelData;
  for (const auto& [id, kind] : needs) {
    const std::string key = std::to_string(id);
    const std::optional<SkillCastKind> cast = SkillCast::KindOf(id);
    if (!cast) {
      problems.push_back({skills, 0, key, "skill " + key + " has an executor but no description row"});
      // Without a description row there is no kind to compare, and the level cells are not looked
      // at.
      continue;
    }
    if (*cast != kind)
      problems.push_back({skills, 0, key,
                          "skill " + key + " is cast as " + KindName(*cast) + " but its executor performs " +
                              KindName(kind)});
    for (const auto& row : levelRows) {
      const std::string where = "level " + std::to_string(row.Level);
      auto cell = row.SkillDict.find(id);
      if (cell == row.SkillDict.end()) {
        problems.push_back({levels, 0, key, where + " has no cell for skill " + key});
        continue;
      }
      // A cell with the wrong number of values gets only this message; its values are judged only
      // when there are two. "5|30" passes, "5|0" fails on the cooldown.
      if (cell->second.dataCount != 2)
        problems.push_back({levels, 0, key,
                            where + ": skill " + key + " needs a strength and a cooldown (\"N|CD\")"});
      else if (cell->second.para1 < 0 || !(cell->second.Cd > 0))
        problems.push_back({levels, 0, key, where + ": skill " + key + " needs a strength of 0 or more and a cooldown above 0"});
    }
  }
  for (const auto& hero : progression::HeroConfig::Data().heroCsvData)
    if (!needs.count(hero.SkillId))
      problems.push_back({heroes, 0, std::to_string(hero.HeroId),
                          "hero " + std::to_string(hero.HeroId) + "'s skill " + std::to_string(hero.SkillId) +
                              " has no executor"});
  return problems;
}

void SkillTableValidator::Install() {
  battle::ConfigValidator::AddCheck({"skill casting", "tables/", &SkillTableValidator::Validate});
}

}  // namespace siege::battle_heroes
