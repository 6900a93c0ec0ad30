#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::battle {
class SectionData;
}
namespace siege::engine {
class Button;
class Image;
class Text;
}  // namespace siege::engine

namespace siege::shell {

class ChapterItem;

// The campaign page of the home scene (the camp tab): the chapter map of the
// current main level with its level number and chapter name, leafing through
// the chapters reached, the chapter music, and the play button.
class PanelMain : public engine::Component {
 public:
  static constexpr const char* kNotYetOpen = "暂未开放,敬请期待";
  static constexpr const char* kBranchLocked = "通过第10关后解锁";
  static constexpr const char* kSignInOnceKey = "OnApplicationEnterPopupSignInOnce";
  static constexpr const char* kMainPlotShownKey = "是否展示过主线剧情";
  static constexpr float kPlayWaitSeconds = 0.5f;
  static constexpr float kChapterChangeSeconds = 0.4f;
  static constexpr float kTipSeconds = 1;

  // The living page, or nullptr.
  static PanelMain* Instance();

  engine::Handle<engine::Image> mapIcon;
  engine::Handle<engine::Text> m_ChapterName, levelText;
  std::vector<engine::Handle<ChapterItem>> chapters;
  engine::Handle<engine::Button> previousBtn, nextBtn, playBtn, 支线按钮, offlineBtn, signInBtn, storyBtn;

  // The main level record shown; past the last level, the last one.
  const battle::SectionData* data = nullptr;
  int chapterid = 1;
  int maxChapter = 999;
  bool isFirstShow = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ChangeChpater(int value);
  void ShowChapter(int id);
  void OnEnterSection();
  void EnterFightScene();
  void SetBgSprite();
  void ShowBranchLine();
  void OnShowOffline();
  void OnShowSignIn();
  void OnShowStory();
  void StartMainPlot();
  void CheckDisplayMainDialoguePlot();

  // The chapter whose strip and name show now (after its transition).
  int ShownChapter() const { return shownChapter_; }

 private:
  engine::Routine Opening();
  engine::Routine ShowAfter(float delay);
  void ApplyChapter();
  engine::Routine EnterAfterWait();
  int shownChapter_ = 0;
};

}  // namespace siege::shell
