#pragma once

#include <functional>
#include <vector>

#include "campaign/BranchStarRewardData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::battle {
class SectionData;
}
namespace siege::economy {
class RewardItem;
}
namespace siege::engine {
class Button;
class Image;
class RectTransform;
class ScrollView;
class Text;
}  // namespace siege::engine

namespace siege::shell {

class ChapterItem;

// The branch-line popup of the home scene: the branch chapter of the current
// branch level with its nodes, the play button, the level's details (target
// and rewards) with the start or the ad button, and the star strip.
class UIBranchLinePopup : public engine::Component {
 public:
  static constexpr float kScrollSeconds = 0.5f;
  static constexpr const char* kStartLabel = "开始挑战";
  static constexpr const char* kAdLabel = "看广告开启";

  // The living popup of this home scene, or nullptr.
  static UIBranchLinePopup* Instance();
  // Shows the popup, made on first use in this scene; with animation the
  // clouds play. Either way the branch red dot's record is stored.
  static void OnShowBranchLinePopup(bool isNeedAnimation);

  engine::Handle<engine::Image> mapIcon;
  engine::Handle<engine::Text> m_ChapterName, sectionName, missionDes;
  std::vector<engine::Handle<ChapterItem>> chapters;
  engine::Handle<engine::Button> playBtn, 开始按钮, 广告按钮, closeBtn, infoCloseBtn;
  engine::Handle<engine::ScrollView> scrollRect;
  engine::ObjectRef sectionInfoUI, view;
  std::vector<engine::Handle<economy::RewardItem>> rewardItems;
  // The current branch level, null once every one is cleared.
  const battle::SectionData* data = nullptr;
  int chapterid = 1;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitSectionInfo();
  void ShowChapter(int id);
  void OnShowSectionInfo();
  void OnEnterGame();
  void 设置关卡广告记录();
  void HidePopup();
  void ShowView(bool animate);

 private:
  engine::Routine 观看广告();
  engine::Routine ScrollTo(float target, float seconds);
  engine::Routine scroll_;
};

class StarRewardItem;

// The strip of star nodes under the map: one node per star row.
class UIBranchLineStarRewards : public engine::Component {
 public:
  static constexpr float kLayoutDelay = 0.05f;
  static constexpr float kFillY = -21.94977f;

  std::function<engine::GameObject*(engine::GameObject* parent)> rewardItem;
  engine::ObjectRef rewardContent;
  engine::Handle<engine::Image> m_StartFill;
  engine::Handle<engine::RectTransform> m_CurrentFill;
  engine::Handle<engine::Text> m_StarNumText;
  std::vector<engine::Handle<StarRewardItem>> rewards;
  int nowStarNum = 0, maxStar = 0, startStarNum = 1, count = 0;

  void Start() override;
  void OnSetRewardValue();
  void OnValueChange();

 private:
  engine::Routine LayOut();
};

// One star node: its free reward and its ad reward, each claimed once.
class StarRewardItem : public engine::Component {
 public:
  // Its row of the star table (which lives as long as the tables).
  const campaign::BranchStarRewardData* starReward = nullptr;
  engine::Handle<engine::Text> itemNum, itemNum_AD, starNum;
  engine::Handle<engine::Image> starNumBg, m_FillImg;
  engine::ObjectRef m_Lock, m_Lock_AD, ownedObj, ownedObj_AD, 普通特效, 广告特效;
  engine::Handle<engine::Button> m_NorBtn, m_ADBtn;
  engine::Handle<economy::RewardItem> normalRewardItem, adRewardItem;
  int nowStar = 0;
  bool unLock = false, owned = false, owned_ad = false;

  void OnSetItemInfo(const campaign::BranchStarRewardData& item, int num);
  void Init();
  void OnGetReward();
  void OnGetADReward();
  void OnEnable() override;
  void OnDisable() override;

 private:
  int norListener_ = 0, adListener_ = 0;
};

}  // namespace siege::shell
