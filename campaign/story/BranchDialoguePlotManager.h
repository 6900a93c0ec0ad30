#pragma once

#include <string>
#include <vector>

#include "campaign/HeroType.h"
#include "campaign/story/BaseDialogueManager.h"

namespace siege::engine {
class Image;
}

namespace siege::campaign {

// The dialogue before a branch fight: the first line with its speaker's
// portrait on the left, the second on the right; it ends at an empty line.
class BranchDialoguePlotManager : public BaseDialogueManager {
 public:
  engine::Handle<engine::Image> image_Left, image_Right;
  // The speaker's name beside each portrait (optional).
  engine::Handle<engine::Text> text_Left, text_Right;
  std::vector<HeroType> heroTypes;

  void SetHeroTypes(const std::vector<HeroType>& types) { heroTypes = types; }
  void SetPlotData(const std::vector<std::string>& plotDatas) override;
  void ShowImage(bool isLeft, HeroType heroType);

 protected:
  void OnContinue() override;

 private:
  bool HasLine(int i) const {
    return i >= 0 && i < static_cast<int>(lines_.size()) && !lines_[size_t(i)].empty();
  }
  void ShowSpeaker(bool isLeft);
};

}  // namespace siege::campaign
