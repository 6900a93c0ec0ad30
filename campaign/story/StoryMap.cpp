/*
 * Works out the story map's state from chapter numbers and pays each chapter's reward. An area's
 * look comes from comparing its chapter with the current one, both counted from 1. The lasting
 * state is one settings flag per chapter, which RewardTaken reads and TakeReward sets.
 */
#include "campaign/story/StoryMap.h"

#include <algorithm>

#include "core/PlayerPrefsKeys.h"
#include "economy/BonusManager.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::campaign {

int StoryMap::CurrentChapter(std::optional<int> chapterOfCurrentLevel, int chapterOfLastLevel) {
  return std::clamp(chapterOfCurrentLevel.value_or(chapterOfLastLevel), 1, kChapters);
}

int StoryMap::AreaChapter(int areaIndex) { return std::clamp(areaIndex + 1, 1, kChapters); }

// With chapter 5 current, 4 is Useable, 5 is Current and 6 is Disable.
StoryMap::AreaState StoryMap::StateOf(int chapter, int currentChapter) {
  if (chapter < currentChapter) return AreaState::Useable;
  return chapter == currentChapter ? AreaState::Current : AreaState::Disable;
}

float StoryMap::Progress(int currentChapter) {
  return static_cast<float>(std::clamp(currentChapter, 0, kChapters)) / static_cast<float>(kChapters);
}

std::string StoryMap::ProgressText(float progress) {
  // The cast drops the fraction: 6 of 13 is 46.15, shown as "46%".
  return std::to_string(static_cast<int>(progress * 100)) + "%";
}

std::string StoryMap::RewardKey(const ChapterData& chapter) {
  // The chapter's name is part of the key, so renaming a chapter makes its reward takeable again.
  return std::string(core::PlayerPrefsKeys::MainPlotMapReward) + chapter.chapterName;
}

bool StoryMap::RewardTaken(const ChapterData& chapter) {
  engine::ISettingsStore* store = engine::Services::Current().store;
  return store && store->GetInt(RewardKey(chapter), 0) != 0;
}

bool StoryMap::TakeReward(const ChapterData& chapter, int multiply, economy::MoneyMethods method) {
  engine::ISettingsStore* store = engine::Services::Current().store;
  // Without a store the flag could not be kept, so nothing is paid.
  if (store == nullptr || RewardTaken(chapter)) return false;
  // The flag goes first: a reward is never paid twice, even if a credit throws.
  store->SetInt(RewardKey(chapter), 1);
  for (const economy::BonusResult& reward : chapter.reward)
    economy::BonusManager::Instance().ApplyBonus(reward, method, multiply);
  return true;
}

}  // namespace siege::campaign
