/*
 * Keeps the level choice in two file-level variables that SetLevelID writes together, so a level
 * number is read with the type it was set with.
 */
#include "battle/data/BattleEntry.h"

namespace siege::battle {

namespace {

int g_level = -1;
SectionType g_type = SectionType::Main;

}  // namespace

void BattleEntry::SetLevelID(int level, SectionType type) {
  g_level = level;
  g_type = type;
}

int BattleEntry::GetLevelID() { return g_level; }
SectionType BattleEntry::GetSectionType() { return g_type; }

void BattleEntry::ResetForTests() {
  g_level = -1;
  g_type = SectionType::Main;
}

}  // namespace siege::battle
