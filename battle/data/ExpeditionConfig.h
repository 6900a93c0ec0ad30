#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "battle/data/ExpeditionTables.h"
#include "core/ConfigError.h"

namespace siege::battle {

// The battle configuration: 19 tables read together on the first use of any
// lookup and kept for the rest of the run (groups of them may wait for their
// own first use, see LoadFrom). A failed load is kept too: it throws
// its core::ConfigError to the first caller and the same error to every later
// one, and nothing half-read is reachable.
class ExpeditionConfig {
 public:
  // Loads (or reloads) from a folder of tables instead of the packaged
  // assets; throws core::ConfigError. For tools and tests.
  // OnFirstUse leaves each group of ExpeditionTables::Group but Always to the
  // first lookup that needs one (a tool running a main battle never reads the
  // branch, story or arena tables); the reader or folder must then stay until
  // that lookup.
  enum class Reading { AllNow, OnFirstUse };
  static void LoadFrom(const std::filesystem::path& tablesFolder, Reading reading = Reading::AllNow);
  // The same for an assets folder (its tables/ sub-folder), as --assets DIR names it.
  static void LoadFromAssets(const std::filesystem::path& assetsRoot, Reading reading = Reading::AllNow) {
    LoadFrom(assetsRoot / "tables", reading);
  }
  static void LoadWith(const TableReader& reader, Reading reading = Reading::AllNow);
  static void ResetForTests();
  static bool IsLoaded();
  static const ExpeditionTables& Tables();

  // Level records. Not found is nullptr.
  static SectionData* GetSection(int level, SectionType type);
  static std::vector<const SectionData*> GetChpaterSecitons(int chapterid, SectionType type);
  static bool IsMaxSectionLevel(int level);
  static int OnGetMaxSectionLevel(SectionType type);
  static int GetMaxChapterId(SectionType type);
  // 0 when the chapter has no main level.
  static int OnGetMaxSectionByChapter(int chapterid);
  static const SectionData* GetBranchSection(int level);
  // Chapter of the current main level out of 13, at most 1; 1 once the
  // campaign is through (the current level has no record).
  static float GetChapterProgress();

  // Campaign records.
  static const campaign::ChapterData* GetChapterData(int chapterid);
  static const campaign::ChapterData* GetMainPlotChapterData(int chapterid);
  static bool IsPayChapter(int chapterid);
  static const std::vector<campaign::BranchStarRewardData>& GetAllBranchRewards();
  static const campaign::BranchStarRewardData& GetBranchStarRewardData(int levelID);
  static const campaign::BranchPlotData& GetBranchPlotData(int id);
  // nullptr when the level has no row.
  static const campaign::BranchPlotData* FindBranchPlotData(int id);
  static const campaign::MainPlotData& GetMainPlotData(int id);

  // Battle buildings.
  static const ExpeditionBuildData* GetBuild(int id, int level);
  static int GetBuildMaxLevel(int id);

  // Arena and pass card.
  static const std::vector<RankDanData>& GetAllDanDatas();
  static const std::vector<RankData>& GetRankDatas();
  static const std::vector<PassCardData>& GetAllPassCardDatas();
  static const RankDanData* GetDanData(RankDan dan);
  static const RankDanData* GetDanData(int score);
  static int GetDanMaxScore(RankDan dan);
  static std::vector<const RankDanData*> GetArrivedDanDatas(int score);
  static const std::vector<int>& GetRankMatchingRule(MatchingState state);
  static const PVPEnemyData& GetPVPEnemyData(RankDan rankDan, int grade);
  static std::string GetRandomName(bool isChina);
  // Empty when no reward row has that dan name and placing.
  static std::vector<economy::ArenaRewardItem> GetArenaRewardItem(const std::string& rankDanName,
                                                                  ArenaRanking ranking, bool isTimeOver);
  static const PassCardData& GetPassCardData(int score);
  static const PassCardData& GetNextCardData(int score);
  static const PassCardData& GetMaxCardData();
  static std::vector<const PassCardData*> GetAllCanGetRewardPassCardData(int score);

  // AI tables.
  static const std::vector<float>& OnGetAIArrary(int ailevel, EnemyAIBehavior aIBehavior);
  static BuildBelong GetAIAttackWeightPercent(int aiType, BuildBelong bl);
  // The skill AI of the arena table for PVP battles, of the main table
  // otherwise. Missing row or skill: logged, nullptr.
  static const std::vector<float>* GetSkillAIPercentNew(int aiLevel, int skillID, SectionType battleType);
  static const std::vector<int>* GetSkillAIModeNew(int aiLevel, int skillID, SectionType battleType);

 private:
  static ExpeditionTables& Get();
  // Get() with the group's tables read too.
  static ExpeditionTables& Need(ExpeditionTables::Group group);
  static ExpeditionTables& Arena();
  // The tables holding the levels of type.
  static ExpeditionTables& Sections(SectionType type);
};

}  // namespace siege::battle
