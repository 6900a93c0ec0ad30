/*
 * Runs the battle result screen from the outcome to the return home. GameOver handles campaign
 * battles: it updates progress, shows the matching panel and offers claims that credit the rewards
 * when clicked. PVPGameOver handles the arena and credits its rewards at once, so a later claim
 * just leaves. isEnd lets a screen be filled once, while claimed_, purchasing_ and leaving_ keep
 * the buttons from paying or leaving twice.
 */
#include "battle/result/UIGameOverExpedition.h"

#include <exception>
#include <string>

#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/data/IExpeditionScene.h"
#include "battle/data/SectionData.h"
#include "battle/result/ArenaGameOverDanDisplay.h"
#include "battle/result/ResultRewardList.h"
#include "battle/result/ResultRewardPopup.h"
#include "battle/result/ResultUi.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "campaign/ExpeditionStaminaMgr.h"
#include "core/ValueControl.h"
#include "economy/BonusManager.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "hub/analytics/ReportManagers.h"
#include "progression/IRewardCardService.h"

namespace siege::battle {

using core::ValueControl;
using economy::BonusResult;
using economy::Currency;
using economy::MoneyMethods;

namespace {

void SetActive(engine::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}
void SetActive(engine::Component* c, bool active) {
  if (c) c->GetGameObject()->SetActive(active);
}

// Throws when no store is set, so the first-time flag below is not silently read as a default.
engine::ISettingsStore& Store() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (!store) throw std::logic_error("UIGameOverExpedition: no settings store");
  return *store;
}

}  // namespace

// A key that was never stored reads as 0 and so counts as the first time; the setter stores 1.
bool UIGameOverExpedition::是第一次多倍奖励() { return Store().GetInt(IsFirstManyTimeRewardKey, 0) == 0; }

void UIGameOverExpedition::Set是第一次多倍奖励(bool) { Store().SetInt(IsFirstManyTimeRewardKey, 1); }

// Gives 3 for a Reward section and 2 for other kinds, also when no section is known.
int UIGameOverExpedition::bonusMultiply() const {
  return m_cfg_section && m_cfg_section->prefab_type == SectionKind::Reward ? 3 : 2;
}

SectionType UIGameOverExpedition::Type() const {
  return m_cfg_section ? m_cfg_section->SectionType : BattleEntry::GetSectionType();
}

// Early players get the plain claim and no multiple one. GameOver asks after it has moved the
// campaign on, so a win that brings the level up to kEarlyLevel no longer counts as early by
// level.
bool UIGameOverExpedition::IsEarly() const {
  const bool secondGuide = scene_ && scene_->IsShowGuide() && m_cfg_section &&
                           m_cfg_section->SectionType == SectionType::Main &&
                           m_cfg_section->levelid == ValueControl::SecondGuideLevel;
  return secondGuide || ValueControl::GameLevel() < kEarlyLevel;
}

void UIGameOverExpedition::HidePanels() {
  SetActive(gameOverPanel, false);
  SetActive(胜利面板, false);
  SetActive(失败面板, false);
  SetActive(首次失败面板, false);
}

// Items without a bonus are left out, so the result may be shorter than expeditionRewardItem.
std::vector<BonusResult> UIGameOverExpedition::Bonuses() const {
  std::vector<BonusResult> out;
  for (const economy::ArenaRewardItem& item : expeditionRewardItem)
    if (item.bonus) out.push_back(*item.bonus);
  return out;
}

// Must be called before PVPGameOver, which shows and credits this list and does not read the
// section's rewards itself.
void UIGameOverExpedition::SetPVPExpeditionRewardItem(std::vector<economy::ArenaRewardItem> list) {
  expeditionRewardItem = std::move(list);
}

// Progress comes first and the widgets after it. The section and _win are refreshed on each call,
// but everything past the isEnd check happens once, so a repeated event cannot move the campaign
// on or give stamina back again.
void UIGameOverExpedition::GameOver(bool isWin) {
  _win = isWin;
  if (scene_) m_cfg_section = scene_->OnGetCurrentSectionData();
  if (isEnd) return;
  isEnd = true;
  if (m_cfg_section == nullptr) engine::Log::Error("结算界面缺少关卡数据");

  const SectionType type = Type();
  const int level = m_cfg_section ? m_cfg_section->levelid : -1;
  if (type == SectionType::Main) {
    // Replaying a level already passed must not move the campaign on again.
    if (isWin && level == ValueControl::GameLevel()) ValueControl::UpgradeGameLevel();
    // Reported for a main-line win even when it is a replay that leaves the campaign level alone.
    if (isWin) hub::UserInfoReportManager::OnUpdateLevel();
    if (!isWin) {
      try {
        campaign::ExpeditionStaminaMgr::SetStamina(campaign::ExpeditionStaminaMgr::OnGetStamina() +
                                                   kStaminaBackOnLoss);
      } catch (const std::exception& e) {
        // The stored value stays as it was; the screen still shows.
        engine::Log::Error(std::string("体力返还失败：") + e.what());
      }
    }
    // The tutorial goes on by itself after its first fight.
    if (scene_ && scene_->IsShowGuide() && level == ValueControl::FirstGuideLevel) return;
  } else if (type == SectionType::Branch) {
    if (isWin && level == ValueControl::BranchGameLevel()) ValueControl::UpgradeBranchGameLevel();
  }

  SetActive(gameOverPanel, true);
  if (isWin) {
    SetActive(胜利面板, true);
    if (levelCaption && m_cfg_section) {
      levelCaption->text = std::string(type == SectionType::Branch ? "支线 " : "") + "第" +
                           std::to_string(level) + "关  " + m_cfg_section->chaptername;
    }
  } else if (ValueControl::是否首次失败()) {
    // Cleared as soon as it is used, so the special panel appears for one loss and later losses
    // get the ordinary one.
    ValueControl::Set是否首次失败(false);
    SetActive(首次失败面板, true);
  } else {
    SetActive(失败面板, true);
  }

  // Emptied first, so that with no section the screen shows and pays nothing.
  expeditionRewardItem.clear();
  if (m_cfg_section) expeditionRewardItem = isWin ? m_cfg_section->winreward : m_cfg_section->losereward;
  if (ResultRewardList* list = 奖励容器()) list->SetData(Bonuses());

  SetActive(againButton, true);
  // A loss has no multiple claim. Early players get the plain claim; later ones get the 我要变强
  // button in its place, and the two are not shown together.
  if (!isWin) {
    SetActive(双倍领取(), false);
    if (IsEarly()) {
      SetActive(我要变强按钮, false);
      ShowPlainClaim(true);
    } else {
      SetActive(普通领取(), false);
      SetActive(我要变强按钮, true);
    }
    return;
  }
  if (IsEarly()) {
    SetActive(双倍领取(), false);
    ShowPlainClaim(true);
    return;
  }
  // 多倍领取 checks this flag, which is set on this path alone, so hiding the button elsewhere is not
  // the only guard.
  multipleOffered_ = true;
  SetActive(双倍领取(), true);
  // The first multiple claim is granted without a card purchase, so its button carries no ad icon.
  SetActive(多倍领取的广告图标, !是第一次多倍奖励());
  ShowPlainClaim(false);
  if (engine::Text* label = ResultUi::ButtonLabel(双倍领取()))
    label->text = bonusMultiply() == 3 ? std::to_string(3) + "倍领取" : "双倍领取";
  // Must follow ShowPlainClaim, which activates the button as well as colouring it. It stays
  // hidden until PlainClaimLater brings it back.
  SetActive(普通领取(), false);
  buttonRoutine_ = StartRoutine(PlainClaimLater());
}

// Changes the alpha of the button's own image, 255 or 0, and leaves its other widgets as they are.
// In either case the button becomes active.
void UIGameOverExpedition::ShowPlainClaim(bool opaque) {
  engine::Button* plain = 普通领取();
  if (!plain) return;
  SetActive(plain, true);
  if (auto* image = plain->GetGameObject()->GetComponent<engine::Image>())
    image->color = engine::colors::White.WithAlpha(static_cast<uint8_t>(opaque ? 255 : 0));
}

// Both conditions are read after the wait, because the player may have claimed in the meantime.
engine::Routine UIGameOverExpedition::PlainClaimLater() {
  co_await engine::WaitGameSeconds(kPlainClaimDelay);
  // A first-time winner sees only the free multiple claim.
  if (!是第一次多倍奖励() && !claimed_) SetActive(普通领取(), true);
}

void UIGameOverExpedition::ApplyAll(MoneyMethods method, int multiply) {
  ApplyAll(Bonuses(), method, multiply);
}

// Needs no screen, so a purchase that ends after the screen has gone, and the continuous-run
// panel, can credit through it. The multiplier is passed along with the base reward.
void UIGameOverExpedition::ApplyAll(const std::vector<BonusResult>& bonuses, MoneyMethods method,
                                    int multiply) {
  for (const BonusResult& bonus : bonuses) {
    try {
      economy::BonusManager::Instance().ApplyBonus(bonus, method, multiply);
    } catch (const std::exception& e) {
      // One broken reward must not cost the player the others.
      engine::Log::Error(std::string("结算奖励发放失败：") + e.what());
    }
  }
}

void UIGameOverExpedition::领取() {
  if (claimed_ || purchasing_ || leaving_) return;
  // Set before crediting, so a second click finds the claim already taken.
  claimed_ = true;
  // The arena's rewards were credited when the screen opened.
  if (!arena_) ApplyAll(MoneyMethods::普通领取, 1);
  OnBack();
}

void UIGameOverExpedition::多倍领取() {
  // Only where the screen offers it: never in the arena, on a loss or early on.
  if (claimed_ || purchasing_ || leaving_ || !multipleOffered_) return;
  const int m = bonusMultiply();
  if (是第一次多倍奖励()) {
    // The free claim is granted first and marked as used afterwards, so an exception on the way
    // leaves it available for another battle.
    获取多倍领取(m);
    Set是第一次多倍奖励(true);
    return;
  }
  BuyCard(m == 3 ? CardMany : Card2x, m);
}

// Holds the other buttons back until the decision arrives. An unwatched ad clears purchasing_ and
// grants nothing, which leaves the claims open.
void UIGameOverExpedition::BuyCard(const std::string& card, int m) {
  purchasing_ = true;
  // Granted on the purchase's decision, not from this screen's polling: a
  // screen gone before the ad ended still credits what was watched for.
  engine::Handle<UIGameOverExpedition> self(this);
  // The rewards are copied at the start of the purchase; the branch for a vanished screen has no
  // list of its own to read.
  purchase_ =
      progression::IRewardCardService::Current().BuyCard(card, [self, bonuses = Bonuses(), m](bool watched) {
        if (UIGameOverExpedition* screen = self.Get()) {
          screen->purchasing_ = false;
          if (watched) screen->获取多倍领取(m);
        } else if (watched) {
          ApplyAll(bonuses, MoneyMethods::多倍领取, m);
        }
      });
}

// Credits first, then shows. The popup is for display, so a popup that fails or is cut short does
// not cost the reward.
void UIGameOverExpedition::获取多倍领取(int m) {
  if (claimed_) return;
  claimed_ = true;
  ApplyAll(MoneyMethods::多倍领取, m);
  SetActive(gameOverPanel, false);
  std::vector<BonusResult> shown;
  // Multiplied for display alone: a reward of 50 with m = 3 is shown as 150, while ApplyAll above
  // was handed 50 and the factor 3.
  for (const BonusResult& b : Bonuses()) shown.push_back(b.Multiply(m));
  engine::Popup* popup = ResultRewardPopup::Show(shown);
  // With the panel hidden and no popup to wait for, nothing else would take the player home.
  if (popup == nullptr) {
    OnBack();
    return;
  }
  // The popup outlives scenes; the screen may be gone when it hides.
  engine::Handle<UIGameOverExpedition> self(this);
  popup->OnHideFinished().AddListener([self] {
    if (UIGameOverExpedition* screen = self.Get()) screen->OnBack();
  });
}

// The common way home, from a plain claim or after the reward popup. After a branch level the home
// scene is told to open the branch line, unless a move to the military page was requested; that
// request must be set before this runs. The time scale is reset because the battle may have
// changed it.
void UIGameOverExpedition::OnBack() {
  if (leaving_) return;
  leaving_ = true;
  if (Type() == SectionType::Branch && !ExpeditionManager::autoChooseMilitary)
    ExpeditionManager::autoChooseBranchLine = true;
  GetEngine().Time().SetTimeScale(1);
  GetEngine().Scenes().LoadScene(ExpeditionSceneMgr::kHomeScene);
}

// Repeats the checks of 领取 so that a refused click does not leave autoChooseHero set. The flag has
// to come before 领取, which goes on to load the home scene.
void UIGameOverExpedition::移动到英雄界面() {
  if (claimed_ || purchasing_ || leaving_) return;
  ExpeditionManager::autoChooseHero = true;
  SetActive(双倍领取(), false);
  领取();
}

void UIGameOverExpedition::移动军事界面() {
  if (claimed_ || purchasing_ || leaving_) return;
  // Below the unlock level the player still claims and goes home, just without the request for the
  // military page.
  if (ValueControl::GameLevel() >= ValueControl::MilitaryUnLock) ExpeditionManager::autoChooseMilitary = true;
  SetActive(双倍领取(), false);
  领取();
}

void UIGameOverExpedition::Again() {
  // Not possible in the arena or without a section, since there is no level to set. A pending
  // purchase also blocks it, so the replay cannot start while an ad is being decided.
  if (leaving_ || purchasing_ || arena_ || m_cfg_section == nullptr) return;
  leaving_ = true;
  // The finished level with its own type: a branch level replays as a branch level.
  BattleEntry::SetLevelID(m_cfg_section->levelid, m_cfg_section->SectionType);
  GetEngine().Time().SetTimeScale(1);
  ExpeditionManager::OnEneterSectionScene();
}

// Fills the screen for the arena and credits the reward list immediately. It expects ranking and
// the list to be set beforehand. The win panel serves both outcomes, so _win is true even for a
// lost match, and first place decides the texts.
void UIGameOverExpedition::PVPGameOver(bool isTimeOver) {
  const bool first = ranking == ArenaRanking::第一;
  _win = true;
  if (scene_) m_cfg_section = scene_->OnGetCurrentSectionData();
  // Also protects the player's assets: without it, a second call would credit the arena rewards
  // again.
  if (isEnd) return;
  isEnd = true;
  arena_ = true;

  SetActive(gameOverPanel, true);
  SetActive(胜利面板, true);
  SetActive(PVP排名, true);
  if (胜利奖励容器) 胜利奖励容器->SetData(Bonuses());
  if (recordArenaOutcome) recordArenaOutcome(first);
  if (PVP奖励Title) PVP奖励Title->text = first ? "奖励" : "惩罚";
  if (PVP标题) PVP标题->text = first ? "大获全胜" : "惜败";

  // Missing pictures are logged as a warning and skipped, so they cannot stop the crediting
  // further down.
  try {
    if (auto icons = economy::PlayerAssetsManager::Instance().GetPVPGameOverIcon(static_cast<int>(ranking),
                                                                                 isTimeOver)) {
      if (PVP顶部图片) {
        PVP顶部图片->sprite = icons->icon_Title;
        if (engine::GameObject* parent = PVP顶部图片->GetGameObject()->Parent())
          if (auto* bg = parent->GetComponent<engine::Image>()) bg->sprite = icons->icon_Bg;
      }
      if (PVP排名) PVP排名->sprite = icons->icon_Ranking;
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("竞技场结算图片缺失：") + e.what());
  }

  SetActive(胜利双倍领取, false);
  SetActive(againButton, false);
  ShowPlainClaim(true);

  economy::PlayerAssetsManager& assets = economy::PlayerAssetsManager::Instance();
  // Has to be read before ApplyAll. With 120 here and a dan-score reward of -10, the display runs
  // from 120 to 110.
  danBeforeScore = assets.GetFinancial(Currency::DanScore);
  if (beforeArenaCredit) beforeArenaCredit();
  ApplyAll(MoneyMethods::普通领取, 1);
  // Read back rather than computed, because ApplyAll skips a reward that fails and the display
  // should show what was really credited.
  danScore = assets.GetFinancial(Currency::DanScore);
  if (arenaGameOverDanDisplay) {
    // Both scores are in place before the display is activated and told to draw its progress.
    arenaGameOverDanDisplay->beforeScore = danBeforeScore;
    arenaGameOverDanDisplay->score = danScore;
    SetActive(arenaGameOverDanDisplay, true);
    arenaGameOverDanDisplay->SetDanProgress();
  }
}

}  // namespace siege::battle
