/*
 * Runs the story map, the chapter popup opened from it and the progress shown on the home button.
 * MainPlotManager works out the current chapter and puts each map area into a useable, current or
 * disabled state. An open area's click creates the biography popup, gives it the chapter and
 * itself, and shows it. The popup claims the reward once, plainly or multiplied after an ad, then
 * covers the reward cells and has the area hide its red dot. Whether a reward was taken is asked
 * of StoryMap, which the areas and the popup share.
 */
#include "shell/story/StoryMapScreen.h"

#include <optional>

#include "battle/data/ExpeditionConfig.h"
#include "battle/data/SectionData.h"
#include "campaign/story/StoryMap.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "economy/rewards/BonusUtils.h"
#include "economy/rewards/RewardItem.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "progression/IRewardCardService.h"
#include "shell/ShellUi.h"
#include "shell/rewards/RewardPopups.h"

namespace siege::shell {

namespace {

using battle::ExpeditionConfig;
using battle::SectionType;
using campaign::StoryMap;

// Does nothing when no engine is running.
void RaiseClouds() {
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->Events().Raise(core::EventName::云特效播放);
}

// Display only: both callers have already had TakeReward succeed. Without a popup the reward is
// simply not shown.
void ShowRewards(const std::vector<economy::BonusResult>& shown, economy::MoneyMethods method) {
  if (engine::Popup* popup = economy::BonusUtils::GetRewardClaim(shown, method, true)) popup->Show();
}

}  // namespace

// ---- map ---------------------------------------------------------------------

int MainPlotManager::CurrentChapter() {
  // Stays empty when the present level has no main section, and StoryMap::CurrentChapter then
  // decides from the last chapter alone.
  std::optional<int> now;
  if (const battle::SectionData* s =
          ExpeditionConfig::GetSection(core::ValueControl::GameLevel(), SectionType::Main))
    now = s->chapterid;
  // The chapter of the highest main section in the table; the constant serves only when that
  // section cannot be found.
  int last = StoryMap::kChapters;
  if (const battle::SectionData* s = ExpeditionConfig::GetSection(
          ExpeditionConfig::OnGetMaxSectionLevel(SectionType::Main), SectionType::Main))
    last = s->chapterid;
  return StoryMap::CurrentChapter(now, last);
}

// The cloud event is raised only once the map popup exists and is being shown.
void MainPlotManager::MainPlotClick() {
  engine::Popup* popup = engine::ViewManager::Instance().NewInstance(StoryMap::PopupName);
  if (popup == nullptr) return;
  popup->Show();
  RaiseClouds();
}

void MainPlotManager::Start() {
  const int current = CurrentChapter();
  m_ChapterData = ExpeditionConfig::GetMainPlotChapterData(current);
  const float p = StoryMap::Progress(current);
  if (engine::Image* bar = image_Bar.Get()) bar->fillAmount = p;
  if (engine::Text* t = text_Bar.Get()) t->text = StoryMap::ProgressText(p);
  // The chapter follows from the position in the list, so an empty entry is skipped without
  // shifting the chapters of the areas after it.
  for (size_t i = 0; i < mapAreaItems.size(); ++i) {
    MapAreaItem* area = mapAreaItems[i].Get();
    if (area == nullptr) continue;
    const int chapter = StoryMap::AreaChapter(static_cast<int>(i));
    const campaign::ChapterData* data = ExpeditionConfig::GetMainPlotChapterData(chapter);
    if (data == nullptr) {
      // The table lacks the chapter: its area stays clouded rather than open on nothing.
      engine::Log::Error("章节表缺少第" + std::to_string(chapter) + "章");
      // Colours come first because InitDisableItem paints with them. Init is left out, so this
      // area never gets a click listener.
      area->SetColor(color_Current, color_Useable, color_Disable);
      area->InitDisableItem();
      continue;
    }
    // Order matters: the state calls below paint with the colours and check the chapter's reward
    // for the red dot, so both must be in place before the switch.
    area->Init();
    area->SetChapterData(data);
    area->SetColor(color_Current, color_Useable, color_Disable);
    switch (StoryMap::StateOf(chapter, current)) {
      case StoryMap::AreaState::Useable:
        area->InitUseableItem();
        break;
      case StoryMap::AreaState::Current:
        area->InitCurrentItem();
        break;
      case StoryMap::AreaState::Disable:
        area->InitDisableItem();
        break;
    }
  }
}

// ---- areas -------------------------------------------------------------------

void MapAreaItem::SetColor(engine::Color current, engine::Color useable, engine::Color disable) {
  // Only stores the colours; the picture changes when one of the Init...Item methods runs.
  color_Current = current;
  color_Useable = useable;
  color_Disable = disable;
}

// Keeps the pointer, not a copy, so the chapter data must outlive the area. For chapter 3 the
// label reads "第3章" with the chapter's name on a second line.
void MapAreaItem::SetChapterData(const campaign::ChapterData* data) {
  m_ChapterData = data;
  if (engine::Text* t = text_Name.Get(); t && data)
    t->text = "第" + std::to_string(data->ChapterId) + "章\n" + data->chapterName;
}

// Adds a listener on each call, so it must run once per area; a second call would open two popups
// per click. open_ is read at the click, which is why Init may come before the state is set.
void MapAreaItem::Init() {
  engine::Button* b = button_AreaItem.Get();
  if (b == nullptr) return;
  engine::Handle<MapAreaItem> self(this);
  b->onClick.AddListener([self] {
    if (MapAreaItem* a = self.Get(); a && a->open_) a->OpenBiography();
  });
}

void MapAreaItem::InitUseableItem() {
  if (engine::Image* i = image_Area.Get()) i->color = color_Useable;
  open_ = true;
  TryShowRedPoint();
}

// Differs from the useable state only in colour: the current chapter can be opened and its reward
// claimed as well.
void MapAreaItem::InitCurrentItem() {
  if (engine::Image* i = image_Area.Get()) i->color = color_Current;
  open_ = true;
  TryShowRedPoint();
}

// Closes the area twice over: the button no longer reacts, and open_ stops the listener should a
// click still arrive.
void MapAreaItem::InitDisableItem() {
  if (engine::Image* i = image_Area.Get()) i->color = color_Disable;
  open_ = false;
  ShowByName("Cloud");
  if (engine::Button* b = button_AreaItem.Get()) b->interactable = false;
}

// The dot marks an open area whose reward is still waiting. Its handle is kept so that
// HideRedPoint can find it after the claim.
void MapAreaItem::TryShowRedPoint() {
  if (m_ChapterData && !StoryMap::RewardTaken(*m_ChapterData))
    redPoint = engine::Handle<engine::GameObject>(ShowByName("RedPoint"));
}

// Searches under the button's object, not under this component's own, and returns null when the
// button or the child is absent.
engine::GameObject* MapAreaItem::ShowByName(const char* name) {
  engine::Button* b = button_AreaItem.Get();
  engine::GameObject* child = b ? b->GetGameObject()->Find(name) : nullptr;
  if (child) child->SetActive(true);
  return child;
}

void MapAreaItem::HideRedPoint() {
  if (engine::GameObject* dot = redPoint.Get()) dot->SetActive(false);
}

// The chapter is handed over before Show, because the popup's Init fills in nothing without it. If
// the popup or its view cannot be had, nothing is shown.
void MapAreaItem::OpenBiography() {
  if (m_ChapterData == nullptr) return;
  engine::Popup* popup = engine::ViewManager::Instance().NewInstance(StoryMap::BiographyPopupName);
  MainPlotStoryManager* story = popup ? popup->View<MainPlotStoryManager>() : nullptr;
  if (story == nullptr) return;
  story->SetChapterData(*m_ChapterData, this);
  popup->Show();
}

// ---- biography ---------------------------------------------------------------

void MainPlotStoryManager::SetChapterData(const campaign::ChapterData& data, MapAreaItem* area) {
  // Stored as the popup's own copy, while the area is held by handle, so the popup copes with an
  // area destroyed before it.
  m_ChapterData = data;
  m_MapAreaItem = engine::Handle<MapAreaItem>(area);
}

// hooked_ makes the filling happen once; a repeat would double the reward cells and the listeners.
// Without chapter data it returns before setting the flag, so a later call can still do the work.
void MainPlotStoryManager::Init() {
  if (!m_ChapterData || hooked_) return;
  hooked_ = true;
  if (engine::Text* t = text_Title.Get()) t->text = m_ChapterData->chapterName;
  if (engine::Text* t = text_Content.Get()) t->text = m_ChapterData->plot;
  if (engine::GameObject* box = rewardContainer.Get()) {
    const float cellW = 220;
    // Centres the row of cells: with 3 rewards in a box 1000 wide, left is (1000 - 660) / 2 = 170
    // and the cells start at 180, 400 and 620.
    const float left = (box->GetComponent<engine::RectTransform>()->sizeDelta.x -
                        cellW * static_cast<float>(m_ChapterData->reward.size())) /
                       2;
    for (size_t i = 0; i < m_ChapterData->reward.size(); ++i) {
      economy::RewardItem* cell = RewardPopups::BuildCell(box);
      cell->GetGameObject()->GetComponent<engine::RectTransform>()->anchoredPosition.x =
          left + cellW * static_cast<float>(i) + 10;
      cell->UpdateRewardItem(m_ChapterData->reward[i]);
      // The cell's cover once the reward is taken.
      engine::GameObject* shade = ShellUi::MakePanel(cell->GetGameObject(), "Shade", {10, 0, 180, 180});
      engine::Image* dim = ShellUi::AddImage(shade, "Dim", "", {0, 0, 180, 180});
      dim->color = engine::Color(20, 12, 8, 170);
      dim->cornerRadius = 28;
      dim->raycastTarget = false;
      ShellUi::AddText(shade, "Taken", "已领取", 40, {0, 0, 180, 180})->bold = true;
      // Hidden until ShowRewardItemShade looks it up by the name "Shade", so the two names must
      // stay the same.
      shade->SetActive(false);
      rewardItemTransforms.emplace_back(cell->GetGameObject());
    }
  }
  // Comes after the cells are built, since their covers are switched on here. The claim buttons
  // are hidden and get no listeners.
  if (StoryMap::RewardTaken(*m_ChapterData)) {
    ShowRewardItemShade();
    if (engine::GameObject* b = buttonParent.Get()) b->SetActive(false);
    return;
  }
  engine::Handle<MainPlotStoryManager> self(this);
  if (engine::Button* b = button_GetReward.Get())
    b->onClick.AddListener([self] {
      if (MainPlotStoryManager* s = self.Get()) s->GetReward();
    });
  if (engine::Button* b = button_GetRewardDouble.Get())
    b->onClick.AddListener([self] {
      if (MainPlotStoryManager* s = self.Get()) s->GetRewardDouble();
    });
}

// TakeReward stands last in the condition, so it is not reached while an ad is pending; when it
// refuses, neither the popup nor the covers appear.
void MainPlotStoryManager::GetReward() {
  if (!m_ChapterData || buying_ || !StoryMap::TakeReward(*m_ChapterData, 1, economy::MoneyMethods::普通领取))
    return;
  ShowRewards(m_ChapterData->reward, economy::MoneyMethods::普通领取);
  AfterTaken();
}

void MainPlotStoryManager::GetRewardDouble() {
  // One ad at a time, and none once the reward is taken.
  if (!m_ChapterData || buying_ || StoryMap::RewardTaken(*m_ChapterData)) return;
  // Blocks both claim buttons until the ad's callback clears it.
  buying_ = true;
  engine::Handle<MainPlotStoryManager> self(this);
  // A copy for the callback, which may run after this popup and its own chapter data are gone.
  const campaign::ChapterData chapter = *m_ChapterData;
  // Decided when the ad ends, even if the popup was closed meanwhile: the
  // player watched for this chapter's reward.
  purchase_ = progression::IRewardCardService::Current().BuyCard(StoryMap::AdCard, [self, chapter](bool ok) {
    MainPlotStoryManager* s = self.Get();
    // Cleared on failure too, so the player can try again while the popup is open.
    if (s) s->buying_ = false;
    // TakeReward has the final word after the ad: if it refuses, nothing is shown and nothing
    // changes.
    if (!ok || !StoryMap::TakeReward(chapter, StoryMap::kAdMultiplier, economy::MoneyMethods::多倍领取))
      return;
    // TakeReward was given the multiplier itself; this list repeats the sum only for the popup, so
    // what is shown matches what was claimed.
    std::vector<economy::BonusResult> shown;
    for (const economy::BonusResult& r : chapter.reward) shown.push_back(r.Multiply(StoryMap::kAdMultiplier));
    ShowRewards(shown, economy::MoneyMethods::多倍领取);
    if (s) s->AfterTaken();
  });
}

// Brings the popup and the map in line after either kind of claim, without rebuilding them. An
// area that is gone by now is skipped.
void MainPlotStoryManager::AfterTaken() {
  ShowRewardItemShade();
  if (MapAreaItem* area = m_MapAreaItem.Get()) area->HideRedPoint();
  if (engine::GameObject* b = buttonParent.Get()) b->SetActive(false);
}

void MainPlotStoryManager::ShowRewardItemShade() {
  for (const auto& cell : rewardItemTransforms)
    if (engine::GameObject* c = cell.Get())
      if (engine::GameObject* shade = c->Find("Shade")) shade->SetActive(true);
}

// ---- home button -------------------------------------------------------------

void MainPlotButtonManager::Start() {
  // Uses the same chapter and progress as the map, so both bars agree. It is read once in Start
  // and does not follow later changes by itself.
  const float p = StoryMap::Progress(MainPlotManager::CurrentChapter());
  if (engine::Image* bar = image_Bar.Get()) bar->fillAmount = p;
  if (engine::Text* t = text_Bar.Get()) t->text = StoryMap::ProgressText(p);
}

}  // namespace siege::shell
