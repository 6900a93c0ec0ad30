#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "campaign/ChapterData.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "progression/IRewardCardService.h"

namespace siege::engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace siege::engine

namespace siege::shell {

class MapAreaItem;

// The story map popup: one area per chapter, the chapters reached open, the
// later ones under clouds, and the campaign's progress.
class MainPlotManager : public engine::Component {
 public:
  engine::Handle<engine::GameObject> mapAreaParent;
  std::vector<engine::Handle<MapAreaItem>> mapAreaItems;
  engine::Handle<engine::Image> image_Bar;
  engine::Handle<engine::Text> text_Bar;
  engine::Color color_Current, color_Useable, color_Disable;
  const campaign::ChapterData* m_ChapterData = nullptr;

  // The current main level's chapter, counted up to 13; past the last level, the last one.
  static int CurrentChapter();
  // Opens the map (and the cloud transition).
  static void MainPlotClick();
  int currentChapter() const { return m_ChapterData ? m_ChapterData->ChapterId : CurrentChapter(); }

  void Start() override;
};

// One chapter's area: opens its biography when reached, cloud-covered when not.
class MapAreaItem : public engine::Component {
 public:
  engine::Handle<engine::Button> button_AreaItem;
  engine::Handle<engine::Image> image_Area;
  engine::Handle<engine::Text> text_Name;
  engine::Handle<engine::GameObject> redPoint;
  engine::Color color_Current, color_Useable, color_Disable;
  const campaign::ChapterData* m_ChapterData = nullptr;

  void SetColor(engine::Color current, engine::Color useable, engine::Color disable);
  void SetChapterData(const campaign::ChapterData* data);
  void Init();
  void InitUseableItem();
  void InitCurrentItem();
  void InitDisableItem();
  void TryShowRedPoint();
  engine::GameObject* ShowByName(const char* name);
  void HideRedPoint();
  bool Open() const { return open_; }

 private:
  void OpenBiography();
  bool open_ = false;
};

// The biography popup: a chapter's title, text and reward, taken once at face
// value or five times over after a rewarded ad.
class MainPlotStoryManager : public engine::Component {
 public:
  engine::Handle<engine::Text> text_Title, text_Content;
  engine::Handle<engine::GameObject> buttonParent, rewardContainer;
  engine::Handle<engine::Button> button_GetRewardDouble, button_GetReward;
  std::vector<engine::Handle<engine::GameObject>> rewardItemTransforms;
  std::optional<campaign::ChapterData> m_ChapterData;
  engine::Handle<MapAreaItem> m_MapAreaItem;

  void SetChapterData(const campaign::ChapterData& data, MapAreaItem* area);
  void Init();
  void GetReward();
  void GetRewardDouble();
  void ShowRewardItemShade();
  void Start() override { Init(); }

 private:
  void AfterTaken();
  bool hooked_ = false, buying_ = false;
  std::unique_ptr<progression::IRewardCardPurchase> purchase_;
};

// The home page's story button: the campaign progress as a fill and a percentage.
class MainPlotButtonManager : public engine::Component {
 public:
  engine::Handle<engine::Image> image_Bar;
  engine::Handle<engine::Text> text_Bar;
  void Start() override;
};

}  // namespace siege::shell
