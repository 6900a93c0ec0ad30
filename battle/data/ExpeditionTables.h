#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/data/ExpeditionBuildData.h"
#include "battle/data/SectionData.h"
#include "battle/data/records/AIAttackWeightData.h"
#include "battle/data/records/AIData.h"
#include "battle/data/records/PVPEnemyData.h"
#include "battle/data/records/PVPRewardData.h"
#include "battle/data/records/PassCardData.h"
#include "battle/data/records/RandomNameData.h"
#include "battle/data/records/RankDanData.h"
#include "battle/data/records/RankData.h"
#include "battle/data/records/RankMatchingRuleData.h"
#include "battle/data/records/SkillAIDataNew.h"
#include "campaign/BranchPlotData.h"
#include "campaign/BranchStarRewardData.h"
#include "campaign/ChapterData.h"
#include "campaign/MainPlotData.h"
#include "core/CsvReader.h"

namespace siege::battle {

// Reads one table (file name, rows dropped); throws on a table it cannot deliver.
using TableReader = std::function<core::ColumnTable(const std::string& file, int skip)>;

// The records of the 19 battle configuration tables.
struct ExpeditionTables {
  std::vector<campaign::ChapterData> chapters;
  std::vector<SectionData> mainSections;
  std::vector<SectionData> branchSections;
  std::vector<campaign::BranchStarRewardData> branchRewards;
  std::vector<ExpeditionBuildData> builds;
  std::vector<AIData> CsvAIData;
  std::vector<AIAttackWeightData> csvAIAttackWeightDatas;
  std::map<int, campaign::BranchPlotData> branchPlots;
  std::map<int, campaign::MainPlotData> mainPlots;
  std::map<int, SkillAIDataNew> csvSkillAIDatasPVP;
  std::map<int, SkillAIDataNew> csvSkillAIDatasMain;
  std::vector<PVPEnemyData> pvpEnemies;
  std::vector<RankDanData> dans;
  std::vector<SectionData> pvpSections;
  std::vector<RankData> rankDatas;
  std::vector<RankMatchingRuleData> matchingRules;
  std::map<int, RandomNameData> randomNames;
  std::vector<PVPRewardData> pvpRewards;
  std::vector<PassCardData> passCards;

  // Tables a battle of some kind never reads: loaded for a tool, each group
  // waits for the first lookup that needs it. None rolls a die while read
  // (the branch star rewards and the pass cards do, so they are Always).
  enum class Group { Always, Branch, Story, Arena };
  static constexpr int kGroups = 4;

  // One table of the load, in load order.
  struct Table {
    const char* file;
    int skip;
    // Builds the table's records into tables; throws core::ConfigError.
    void (*build)(ExpeditionTables& tables, const core::ColumnTable& columns, const char* file, int skip);
    Group group = Group::Always;
  };
  static const std::vector<Table>& TableList();

  // Reads and builds one table; any failure becomes a core::ConfigError
  // naming the file (and the row and column when it lies in a cell).
  void LoadTable(const Table& table, const TableReader& reader);
  // The tables of one group in order; stops at the first failure.
  void LoadGroup(const TableReader& reader, Group group);
  // All 19 tables in order; stops at the first failure.
  static ExpeditionTables Load(const TableReader& reader);

  // Reader of a folder of tables, independent of the packaged assets.
  static TableReader FolderReader(const std::filesystem::path& folder);
};

}  // namespace siege::battle
