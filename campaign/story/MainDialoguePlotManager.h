#pragma once

#include <functional>
#include <string>
#include <vector>

#include "campaign/story/BaseDialogueManager.h"
#include "engine/Routine.h"

namespace siege::campaign {

// The chapter-arrival dialogue on the home page. The first tap moves the page
// on to the chapter just reached; the next line follows 0.4 s later. Passing
// the last line stores the chapter's flag, so the dialogue plays once.
class MainDialoguePlotManager : public BaseDialogueManager {
 public:
  static constexpr const char* 是否展示过主线剧情 = "是否展示过主线剧情";
  static constexpr float kNextLineSeconds = 0.4f;

  // The chapter's arrival dialogue was played to its end.
  static bool GetDisplayMainPlot(int chapterID);

  bool isFirst = true;
  int chapterID = 0;
  // The page's move to the next chapter, run on the first tap.
  std::function<void()> onFirstTap;

  void SetChapterID(int id) { chapterID = id; }
  void SetPlotData(const std::vector<std::string>& plotDatas) override;
  void ShowText(int i);

 protected:
  void OnContinue() override;

 private:
  engine::Routine Continue();
  void Finish();
  bool busy_ = false;
};

}  // namespace siege::campaign
