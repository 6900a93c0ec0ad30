/*
 * Runs the branch-line popup: it shows the current level's chapter and details, starts the fight
 * directly or after an ad, and pays out star rewards. OnShowBranchLinePopup reuses the scene's
 * popup or builds one; Awake picks the current level and prepares the chapters, then Start wires
 * the buttons and fills in the texts. The star strip makes its nodes on its own Start, and each
 * node claims its rewards through BranchLineRules and redraws itself. Callbacks and routines can
 * outlast the objects they serve, so they hold handles and resolve them again at each use.
 */
#include "shell/branch/UIBranchLinePopup.h"

#include <algorithm>

#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/data/FloatText.h"
#include "battle/data/SectionData.h"
#include "battle/rules/MissionTipsMgr.h"
#include "campaign/branch/BranchLineManager.h"
#include "campaign/branch/BranchLineRules.h"
#include "campaign/guide/GuideId.h"
#include "campaign/guide/GuideManager.h"
#include "campaign/guide/GuideStep.h"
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
#include "engine/ScrollView.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "engine/ui/WidgetBuilder.h"
#include "shell/SoundControl.h"
#include "shell/branch/BranchLineLayout.h"
#include "shell/home/ChapterItem.h"
#include "shell/home/HomeTips.h"

namespace siege::shell {

namespace {

using battle::ExpeditionConfig;
using battle::SectionType;
using campaign::BranchLineManager;
using campaign::BranchLineRules;
using campaign::StarClaim;
using core::ValueControl;

constexpr float kTipSeconds = 1;

// Registered in Awake and dropped in OnDestroy. Being a handle, it does not own the popup, which
// belongs to its scene.
engine::Handle<UIBranchLinePopup> g_instance;

void Show(const engine::ObjectRef& o, bool show) {
  if (engine::GameObject* g = o.Get()) g->SetActive(show);
}

void Show(const engine::Handle<engine::Button>& b, bool show) {
  if (engine::Button* button = b.Get()) button->GetGameObject()->SetActive(show);
}

// Adds a click listener that holds the owner by handle, so a click after the owner is gone does
// nothing. The listener's id is not kept and it is never removed, so call this once per button;
// Start does.
template <class T, class Fn>
void Listen(const engine::Handle<engine::Button>& button, T* owner, Fn fn) {
  engine::Button* b = button.Get();
  if (!b) return;
  engine::Handle<T> self(owner);
  b->onClick.AddListener([self, fn] {
    if (T* o = self.Get()) fn(*o);
  });
}

void ShowRewardPopup(const economy::ArenaRewardItem& reward) {
  // Wraps the single reward in a one-element bonus list. No popup back means nothing is shown.
  if (engine::Popup* popup =
          economy::BonusUtils::GetRewardClaim({reward.ToBonus()}, economy::MoneyMethods::支线通关奖励, true))
    popup->Show();
}

std::string MissionText(const battle::SectionData& d) {
  // Only this mission type has a value to insert into its text. A numeric parameter goes through
  // FloatText; one that is no number is inserted as it stands.
  if (d.mission_type != battle::MissionType::OccupySpecific) return d.mission_des;
  const std::optional<float> para = d.GetParaNumber();
  return battle::MissionTipsMgr::FormatMission(d.mission_des, para ? battle::FloatText(*para) : d.para);
}

}  // namespace

// ---- popup ------------------------------------------------------------------

UIBranchLinePopup* UIBranchLinePopup::Instance() { return g_instance.Get(); }

void UIBranchLinePopup::OnShowBranchLinePopup(bool isNeedAnimation) {
  UIBranchLinePopup* popup = Instance();
  // Uses Build's result directly instead of asking Instance again. If that fails too, no view is
  // shown but the record below is still stored.
  if (!popup) popup = BranchLineLayout::Build();
  if (popup) popup->ShowView(isNeedAnimation);
  BranchLineManager::设置支线新关卡展示红点记录();
}

// Only switches the view on. The level and texts were set in Awake and Start, so opening the popup
// again does not reread them.
void UIBranchLinePopup::ShowView(bool animate) {
  if (animate) GetEngine().Events().Raise(core::EventName::云特效播放);
  Show(view, true);
}

void UIBranchLinePopup::Awake() {
  g_instance = this;
  data = ExpeditionConfig::GetSection(ValueControl::BranchGameLevel(), SectionType::Branch);
  // Two passes on purpose: no chapter sets up its sections before every chapter has its own info.
  for (const auto& chapter : chapters)
    if (ChapterItem* c = chapter.Get()) c->InitChapterInfo();
  for (const auto& chapter : chapters)
    if (ChapterItem* c = chapter.Get()) c->InitSeciton();
}

void UIBranchLinePopup::Start() {
  Listen(playBtn, this, [](UIBranchLinePopup& p) { p.OnShowSectionInfo(); });
  Listen(开始按钮, this, [](UIBranchLinePopup& p) { p.OnEnterGame(); });
  Listen(广告按钮, this, [](UIBranchLinePopup& p) { p.设置关卡广告记录(); });
  Listen(closeBtn, this, [](UIBranchLinePopup& p) { p.HidePopup(); });
  Listen(infoCloseBtn, this, [](UIBranchLinePopup& p) { Show(p.sectionInfoUI, false); });
  InitSectionInfo();
}

void UIBranchLinePopup::OnDestroy() {
  // Clears the slot only if it still holds this popup, so a newer one that has registered since is
  // not forgotten.
  if (g_instance.Get() == this) g_instance.Reset();
}

// An unknown chapter id gives an empty name, and a chapter without levels leaves the map picture
// as it was. Otherwise the picture is that of the chapter's first level.
void UIBranchLinePopup::ShowChapter(int id) {
  chapterid = id;
  if (engine::Text* t = m_ChapterName.Get()) {
    const campaign::ChapterData* chapter = ExpeditionConfig::GetChapterData(id);
    t->text = chapter ? chapter->chapterName : "";
  }
  for (const auto& chapter : chapters)
    if (ChapterItem* c = chapter.Get()) c->GetGameObject()->SetActive(c->chapterId == id);
  if (engine::Image* map = mapIcon.Get()) {
    const auto levels = ExpeditionConfig::GetChpaterSecitons(id, SectionType::Branch);
    if (!levels.empty()) map->sprite = levels.front()->main_map;
  }
}

void UIBranchLinePopup::InitSectionInfo() {
  const int last = ExpeditionConfig::OnGetMaxSectionLevel(SectionType::Branch);
  // The rules get no level id once all are cleared, and they decide the play label, whether it can
  // be pressed and where the map scrolls.
  const campaign::BranchLevelInfo info =
      BranchLineRules::Describe(data ? std::optional<int>(data->levelid) : std::nullopt, last);
  if (data) {
    ShowChapter(data->chapterid);
    if (engine::Text* t = sectionName.Get()) t->text = data->chaptername;
    if (engine::Text* t = missionDes.Get()) t->text = MissionText(*data);
    // One flag drives both buttons in opposite ways, because they lie on top of each other.
    Show(开始按钮, info.showStart);
    Show(广告按钮, !info.showStart);
    const auto rewards =
        BranchLineRules::LevelRewards(data->winreward, ExpeditionConfig::GetAllBranchRewards(), data->levelid);
    // Goes by cells, not rewards, so unused ones are hidden: two rewards fill cells 0 and 1 and
    // switch off 2 and 3. Rewards beyond the last cell are not shown.
    for (size_t i = 0; i < rewardItems.size(); ++i) {
      economy::RewardItem* cell = rewardItems[i].Get();
      if (!cell) continue;
      cell->GetGameObject()->SetActive(i < rewards.size());
      if (i < rewards.size()) cell->UpdateRewardItem(rewards[i]);
    }
  } else {
    // With every level cleared the map rests on the last level's chapter. The details stay
    // unfilled, which is fine because OnShowSectionInfo refuses to open them without data.
    const battle::SectionData* lastRow = ExpeditionConfig::GetSection(last, SectionType::Branch);
    if (lastRow) ShowChapter(lastRow->chapterid);
  }
  if (engine::Button* play = playBtn.Get()) {
    if (engine::Text* label = engine::WidgetBuilder::ButtonLabel(play)) label->text = info.playLabel;
    play->SetInteractable(info.playable);
  }
  // Zero seconds makes ScrollTo skip its loop and jump to the target at once.
  scroll_ = StartRoutine(ScrollTo(info.scroll, data ? kScrollSeconds : 0));
}

// Moves the map linearly: from 1 to 0 over 0.5 seconds, it stands at 0.5 after 0.25. The handle is
// resolved again each frame because the view may go during the wait. With zero seconds the loop
// body never runs, so nothing is divided by zero.
engine::Routine UIBranchLinePopup::ScrollTo(float target, float seconds) {
  engine::ScrollView* scroll = scrollRect.Get();
  if (!scroll) co_return;
  const float from = scroll->VerticalNormalizedPosition();
  for (float t = 0; t < seconds; t += static_cast<float>(GetEngine().Time().DeltaTime())) {
    if (engine::ScrollView* s = scrollRect.Get()) s->SetVerticalNormalizedPosition(from + (target - from) * t / seconds);
    co_await engine::NextFrame();
  }
  // The loop ends before t reaches the full time, so this last step is what lands exactly on the
  // target.
  if (engine::ScrollView* s = scrollRect.Get()) s->SetVerticalNormalizedPosition(target);
}

void UIBranchLinePopup::OnShowSectionInfo() {
  engine::Button* play = playBtn.Get();
  // A missing play button does not block the details; a disabled one does.
  if (!data || (play && !play->interactable)) return;
  Show(sectionInfoUI, true);
}

void UIBranchLinePopup::OnEnterGame() {
  if (!data) return;
  // Entering the fight finishes the tutorial's fight-button step, shown or not.
  if (engine::ISettingsStore* store = engine::Services::Current().store)
    store->SetInt(campaign::GuideStep::KeyOf(static_cast<int>(campaign::GuideId::支线_开战按钮)), 1);
  // The level has to be chosen before the section scene is entered on the next line.
  battle::BattleEntry::SetLevelID(ValueControl::BranchGameLevel(), SectionType::Branch);
  battle::ExpeditionManager::OnEneterSectionScene();
  SoundControl::Instance().PauseBGM();
}

void UIBranchLinePopup::设置关卡广告记录() {
  // 观看广告 reads data without a check of its own, so this guard has to stay in front of it.
  if (!data) return;
  StartRoutine(观看广告());
}

engine::Routine UIBranchLinePopup::观看广告() {
  engine::Button* ad = 广告按钮.Get();
  // Disabled until the decision arrives, so a second tap cannot start another ad.
  if (ad) ad->SetInteractable(false);
  const int level = data->levelid;
  // The decision may come after this popup is gone (the ad outlives nothing else here).
  auto decided = std::make_shared<std::optional<bool>>();
  BranchLineRules::OpenByAd(level, [decided](bool watched) { *decided = watched; });
  const auto done = [decided] { return decided->has_value(); };
  co_await engine::WaitUntil(done);
  if (engine::Button* b = 广告按钮.Get()) b->SetInteractable(true);
  // Two stars are needed: one would only test that an answer came, which is true even when the ad
  // was not watched.
  if (**decided) OnEnterGame();
}

void UIBranchLinePopup::HidePopup() {
  // The popup object and its listeners stay alive, ready for the next ShowView.
  Show(view, false);
  GetEngine().Events().Raise(core::EventName::云特效播放);
}

// ---- star strip ---------------------------------------------------------------

void UIBranchLineStarRewards::Start() { OnSetRewardValue(); }

// Runs once, from Start. It appends nodes without clearing the old ones, so a second call would
// double the strip.
void UIBranchLineStarRewards::OnSetRewardValue() {
  nowStarNum = BranchLineManager::Stars();
  maxStar = ExpeditionConfig::OnGetMaxSectionLevel(SectionType::Branch);
  const auto& rows = ExpeditionConfig::GetAllBranchRewards();
  engine::GameObject* content = rewardContent.Get();
  if (content && rewardItem) {
    // The row must be taken by reference: each node keeps its address, and a copy would be gone
    // after the loop step.
    for (const campaign::BranchStarRewardData& row : rows) {
      engine::GameObject* node = GetEngine().Instantiate(rewardItem, content);
      StarRewardItem* item = node ? node->GetComponent<StarRewardItem>() : nullptr;
      if (!item) continue;
      item->OnSetItemInfo(row, nowStarNum);
      rewards.push_back(item);
    }
  }
  count = static_cast<int>(rows.size());
  if (engine::Text* t = m_StarNumText.Get()) t->text = std::to_string(nowStarNum) + "/" + std::to_string(maxStar);
  StartRoutine(LayOut());
}

// Redraws the claimed marks only; every node keeps the star count it was given when made.
void UIBranchLineStarRewards::OnValueChange() {
  for (const auto& r : rewards)
    if (StarRewardItem* item = r.Get()) item->Init();
}

engine::Routine UIBranchLineStarRewards::LayOut() {
  co_await engine::WaitGameSeconds(kLayoutDelay);
  engine::RectTransform* fill = m_CurrentFill.Get();
  engine::Image* start = m_StartFill.Get();
  engine::GameObject* content = rewardContent.Get();
  auto* contentRect = content ? content->GetComponent<engine::RectTransform>() : nullptr;
  float width = 0;
  if (nowStarNum < startStarNum) {
    if (start) start->fillAmount = 0;
  } else {
    // Star n is taken to mean node n. With 10 rows, a 1900-wide content at x = 0 and 3 stars, the
    // width is 190 × 2.5 = 475, the middle of the third node. Stars beyond the row count stop at
    // the last node.
    if (start) start->fillAmount = 1;
    // Up to the middle of the node of the stars reached.
    if (contentRect && count > 0)
      width = contentRect->anchoredPosition.x + contentRect->Width() / static_cast<float>(count) *
                                                    (static_cast<float>(std::min(nowStarNum, count)) - 0.5f);
  }
  if (fill) {
    fill->sizeDelta.x = std::max(0.0f, width);
    // The bar is placed by its centre, so half its width keeps the left end at 0: a width of 475
    // is centred on 237.5.
    fill->anchoredPosition = {fill->sizeDelta.x * 0.5f, kFillY};
  }
}

// ---- star node ----------------------------------------------------------------

void StarRewardItem::OnSetItemInfo(const campaign::BranchStarRewardData& item, int num) {
  // Both fields have to be set before Init, which reads them.
  nowStar = num;
  starReward = &item;
  Init();
}

void StarRewardItem::Init() {
  if (!starReward) return;
  const auto& rows = ExpeditionConfig::GetAllBranchRewards();
  // Finds the row by address, not by star value, so starReward has to point into this same table.
  size_t index = 0;
  while (index < rows.size() && &rows[index] != starReward) ++index;
  const campaign::StarNodeState s = BranchLineRules::DescribeStar(rows, index, nowStar);
  unLock = s.unLock;
  owned = s.owned;
  owned_ad = s.owned_ad;
  if (economy::RewardItem* cell = normalRewardItem.Get()) cell->UpdateRewardItem(starReward->free_reward.ToBonus());
  if (economy::RewardItem* cell = adRewardItem.Get()) cell->UpdateRewardItem(starReward->ad_reward.ToBonus());
  if (engine::Text* t = starNum.Get()) t->text = std::to_string(starReward->star);
  if (engine::Image* bg = starNumBg.Get()) bg->grey = !unLock;
  Show(ownedObj, owned);
  Show(ownedObj_AD, owned_ad);
  Show(m_Lock, !unLock);
  Show(m_Lock_AD, !unLock);
  // Each glow marks a reward that can be claimed now: reached and not yet taken. The free and ad
  // rewards are judged separately.
  Show(普通特效, unLock && !owned);
  Show(广告特效, unLock && !owned_ad);
  if (engine::Image* fill = m_FillImg.Get()) fill->fillAmount = s.fill;
}

// Listeners live only while the node is enabled. The ids are kept so that OnDisable can remove
// them; without that, each hide and show would add another and one tap would claim repeatedly.
void StarRewardItem::OnEnable() {
  engine::Handle<StarRewardItem> self(this);
  if (engine::Button* b = m_NorBtn.Get()) norListener_ = b->onClick.AddListener([self] {
      if (StarRewardItem* s = self.Get()) s->OnGetReward();
    });
  if (engine::Button* b = m_ADBtn.Get()) adListener_ = b->onClick.AddListener([self] {
      if (StarRewardItem* s = self.Get()) s->OnGetADReward();
    });
}

void StarRewardItem::OnDisable() {
  if (engine::Button* b = m_NorBtn.Get()) b->onClick.RemoveListener(norListener_);
  if (engine::Button* b = m_ADBtn.Get()) b->onClick.RemoveListener(adListener_);
}

namespace {

// The tip a refused claim shows; false when the claim went ahead.
bool Refused(StarClaim claim) {
  if (claim == StarClaim::Locked) {
    HomeTips::Show(BranchLineRules::kNotReached, kTipSeconds);
    return true;
  }
  if (claim == StarClaim::AlreadyClaimed) {
    HomeTips::Show(BranchLineRules::kAlreadyClaimed, kTipSeconds);
    return true;
  }
  return false;
}

}  // namespace

void StarRewardItem::OnGetReward() {
  // The claim itself happens inside this condition, so the popup and the redraw below run only
  // once it has gone through.
  if (!starReward || Refused(BranchLineRules::ClaimFree(*starReward, nowStar))) return;
  ShowRewardPopup(starReward->free_reward);
  Init();
}

void StarRewardItem::OnGetADReward() {
  if (!starReward) return;
  const campaign::BranchStarRewardData* row = starReward;
  engine::Handle<StarRewardItem> self(this);
  // The callback may come after the node is gone. It holds the table row directly, so the reward
  // popup still shows, and the node by handle, so the redraw is skipped. Refused is called just
  // for its tip, hence the ignored result.
  Refused(BranchLineRules::ClaimAd(*row, nowStar, [row, self] {
    ShowRewardPopup(row->ad_reward);
    if (StarRewardItem* s = self.Get()) s->Init();
  }));
}

}  // namespace siege::shell
