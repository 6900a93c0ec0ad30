#pragma once

#include <optional>
#include <string>

#include "campaign/ChapterData.h"
#include "economy/MoneyMethods.h"

namespace siege::campaign {

// The rules of the story map: which chapter is current, how each area shows,
// the progress, and the biography reward that is taken once.
struct StoryMap {
  static constexpr int kChapters = 13;
  static constexpr int kAdMultiplier = 5;
  static constexpr const char* PopupName = "主线剧情弹窗";
  static constexpr const char* BiographyPopupName = "主线剧情武将传记弹窗";
  static constexpr const char* AdCard = "主线剧情双倍奖励";

  enum class AreaState { Useable, Current, Disable };

  // The chapter of the current main level, counted up to 13. Past the last
  // level there is no record: the map stays on the last level's chapter.
  static int CurrentChapter(std::optional<int> chapterOfCurrentLevel, int chapterOfLastLevel);
  // The chapter an area shows (0-based area index); areas past 13 show 13.
  static int AreaChapter(int areaIndex);
  static AreaState StateOf(int chapter, int currentChapter);
  static float Progress(int currentChapter);
  // Whole percent and "%": chapter 1 "7%", chapter 13 "100%".
  static std::string ProgressText(float progress);

  static std::string RewardKey(const ChapterData& chapter);
  static bool RewardTaken(const ChapterData& chapter);
  // Credits the chapter's rewards times multiply with the reason and stores
  // the flag; a reward already taken credits nothing and answers false.
  static bool TakeReward(const ChapterData& chapter, int multiply, economy::MoneyMethods method);
};

}  // namespace siege::campaign
