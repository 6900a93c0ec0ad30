/*
 * Runs the upgrade cards of soldiers and buildings. Build lays out a card with its unlock note and
 * locked cover; InitInfo then paints it from a freshly built model and decides which buttons,
 * prices and countdown show. The button handlers apply a step through MilitaryProgress and pass
 * the outcome to After, which shows a refusal or reports, celebrates and repaints. During a
 * breakthrough wait the ClickText routine updates the time and calls InitInfo at its end. The
 * subclasses supply payment reasons, ad cards and tutorial steps.
 */
#include "shell/military/UpGradeBase.h"

#include <algorithm>

#include "campaign/guide/GuideId.h"
#include "campaign/guide/GuideManager.h"
#include "core/TimeManger.h"
#include "economy/Currency.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/IRewardCardService.h"
#include "progression/MilitaryManager.h"
#include "shell/DialogUtils.h"
#include "shell/ShellUi.h"
#include "shell/UiTweens.h"
#include "shell/heroes/ScreenKit.h"
#include "shell/heroes/StarDisplay.h"
#include "shell/military/MilitaryBattleNumbers.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using progression::MilitaryKind;
using progression::MilitaryManager;
using progression::MilitaryProgress;

constexpr float W = UpGradeBase::kWidth, H = UpGradeBase::kHeight;

// A price line: the currency's icon and the amount.
GameObject* Price(GameObject* parent, const char* name, const char* sprite, float x,
                  engine::Handle<engine::Text>& text) {
  // x is that of the button below the price (410 or 710), and the row is as wide as that button,
  // 280, so the two line up.
  GameObject* row = ShellUi::MakePanel(parent, name, {x, 300, 280, 46});
  ShellUi::AddImage(row, "Icon", sprite, {70, 2, 42, 42});
  text = screens::Label(row, "Text", "", 36, {118, 0, 160, 46});
  return row;
}

}  // namespace

const char* SoldierUpGrade::突破广告() const { return progression::RewardCards::士兵突破; }
const char* BuildUpGrade::突破广告() const { return progression::RewardCards::建筑突破; }

// Presses count from 0: 0, 1 and 2 give the first id plus 0, 1 and 2, and press 7 still gives plus
// 2. This needs the three ids to be consecutive in GuideId, as do the triggers MilitaryPanel
// attaches.
int SoldierUpGrade::GuideStepOfPress(int press) const {
  return static_cast<int>(campaign::GuideId::步兵升级1) + std::min(press, 2);
}
int BuildUpGrade::GuideStepOfPress(int press) const {
  return static_cast<int>(campaign::GuideId::步兵营升级1) + std::min(press, 2);
}

UpGradeBase* UpGradeBase::Build(GameObject* parent, MilitaryKind kind, engine::Vec2 topLeft) {
  GameObject* root = ShellUi::MakePanel(parent, std::string("Card_") + progression::ToString(kind),
                                        {topLeft.x, topLeft.y, W, H});
  // The cast gives the conditional its common type; pointers to the two sibling subclasses would
  // not convert to each other.
  UpGradeBase* card = MilitaryManager::IsSoldier(kind)
                          ? static_cast<UpGradeBase*>(root->AddComponent<SoldierUpGrade>())
                          : root->AddComponent<BuildUpGrade>();
  // OnEnable paints from kind and the handles set below, so they must be in place before the card
  // wakes. MilitaryPanel ensures this by building inside Instantiate.
  card->kind = kind;
  engine::Handle<UpGradeBase> self(card);
  // Turns a member function into a click handler that holds a Handle, so a click arriving after
  // the card is destroyed does nothing.
  auto call = [self](void (UpGradeBase::*fn)()) {
    return [self, fn] {
      if (self) (self.Get()->*fn)();
    };
  };
  ShellUi::AddImage(root, "BG", "panel", {0, 0, W, H})->raycastTarget = true;

  ShellUi::AddImage(root, "IconBack", "soldiers_icon_q3", {30, 30, 230, 230});
  card->icon =
      ShellUi::AddImage(root, "icon", progression::MilitaryResultModel::IconOf(kind), {40, 40, 210, 210});
  engine::Image* glow = ShellUi::AddImage(root, "升级特效", "", {30, 30, 230, 230});
  // Alpha 0 keeps the glow invisible until PlayVfx raises it.
  glow->color = Color::Rgb(0xFFF2A0, 0);
  glow->cornerRadius = 30;
  card->升级特效 = glow;
  card->starDisplay = StarDisplay::Build(root, {40, 272, 210, 40}, 38);

  card->_name = screens::Label(root, "_name", "", 52, {290, 28, 260, 70});
  card->_name->bold = true;
  card->level =
      screens::Label(root, "level", "", 44, {550, 28, 160, 70}, TextAnchor::MiddleLeft, Color::Rgb(0xC2410C));
  card->建议等级 = screens::Label(root, "建议等级", "", 34, {290, 96, 420, 50});
  card->属性名字 = screens::Label(root, "属性名字", "战力", 38, {290, 150, 170, 56});
  card->power = screens::Label(root, "power", "", 44, {460, 150, 170, 56});
  card->战力增加 = screens::Label(root, "战力增加", "", 38, {630, 150, 200, 56}, TextAnchor::MiddleLeft,
                                  Color::Rgb(0x2D8B28));
  engine::Text* desc = screens::Label(root, "描述文本", "", 30, {290, 208, 700, 88}, TextAnchor::UpperLeft,
                                      Color::Rgb(0x6A5238));
  desc->lineSpacing = 1.05f;
  card->描述文本 = desc;

  card->upgradeCost = Price(root, "upgradeCost", "icon_gold", 410, card->upgradeCostText);
  card->awakeCost = Price(root, "awakeCost", "icon_diamond", 710, card->awakeCostText);
  card->breakThroughTime = ShellUi::AddText(root, "breakThroughTime", "", 34, {360, 300, 380, 46});
  // The level-up, ad and free buttons share one rectangle. InitInfo sets the visibility of each
  // from the model, so another action in this place would need its own flag there.
  card->normalUpGradeBtn = ShellUi::AddButton(root, "normalUpGradeBtn", "btn_green", {410, 350, 280, 100},
                                              "升级", call(&UpGradeBase::OnNormalUpGrade));
  card->adUpGradeBtn = ShellUi::AddButton(root, "adUpGradeBtn", "btn_orange", {410, 350, 280, 100},
                                          "看广告突破", call(&UpGradeBase::OnAdUpGrade));
  card->freeUpGradeBtn = ShellUi::AddButton(root, "freeUpGradeBtn", "btn_yellow", {410, 350, 280, 100},
                                            "免费突破", call(&UpGradeBase::OnFreeUpGrade));
  card->awakenBtn = ShellUi::AddButton(root, "awakenBtn", "btn_purple", {710, 350, 280, 100}, "觉醒",
                                       call(&UpGradeBase::OnAwaken));

  // The note of a kind just unlocked.
  GameObject* tips = ShellUi::MakePanel(root, "UnLockTips", {0, 0, W, H});
  // The note keeps its own copy of the kind, because it asks MilitaryManager by itself in Refresh
  // and OnClick.
  auto* note = tips->AddComponent<UnLockTips>();
  note->kind = kind;
  engine::Handle<UnLockTips> noteHandle(note);
  engine::Button* ack =
      ShellUi::AddButton(tips, "解锁", "btn_green", {740, 26, 250, 80}, "新解锁！", [noteHandle] {
        if (noteHandle) noteHandle->OnClick();
      });
  ShellUi::AddImage(ack->GetGameObject(), "红点", "red_dot", {214, -12, 44, 44});
  note->解锁 = ack->GetGameObject();

  // The cover of a kind still locked.
  GameObject* cover = ShellUi::MakePanel(root, "未解锁", {0, 0, W, H});
  // Added after the rest of the card to lie over it. The plate is a raycast target so that presses
  // do not reach the buttons beneath while the kind is locked.
  screens::Plate(cover, "Dim", {8, 8, W - 16, H - 16}, Color(16, 12, 28, 238), 40)->raycastTarget = true;
  ShellUi::AddImage(cover, "Lock", "icon_lock", {W / 2 - 80, 90, 160, 160});
  card->unlockName = ShellUi::AddText(cover, "unlockName", "", 52, {0, 260, W, 80});
  card->未解锁文本 = ShellUi::AddText(cover, "未解锁文本", "", 40, {0, 340, W, 70}, TextAnchor::MiddleCenter,
                                      screens::kGold);
  card->未解锁 = cover;
  return card;
}

void UpGradeBase::OnEnable() {
  // Clears what a flash may have left when the card was last disabled, so it opens without a glow.
  if (engine::Image* glow = 升级特效.Get()) glow->SetAlpha(0);
  InitInfo();
}

void UpGradeBase::InitInfo() {
  // The model is rebuilt on every call and the card painted from it, so calling InitInfo after a
  // change is enough to bring the card up to date.
  model_ = progression::MilitaryCardModel::Build(kind, MilitaryBattleNumbers::SuggestLevel(kind),
                                                 MilitaryBattleNumbers::Level1RecoverySpeed(kind));
  const progression::MilitaryCardModel& m = model_;
  isUnlock = m.unlocked;
  if (auto* t = _name.Get()) t->text = m.name;
  if (auto* t = unlockName.Get()) t->text = m.name;
  if (auto* t = level.Get()) t->text = "Lv." + m.levelText;
  if (auto* t = 建议等级.Get()) t->text = m.suggestText;
  if (auto* t = power.Get()) t->text = m.powerText;
  if (auto* t = 战力增加.Get()) t->text = m.powerGainText;
  if (auto* t = 描述文本.Get()) t->text = m.descText;
  if (auto* t = 未解锁文本.Get()) t->text = m.lockText;
  screens::Show(未解锁.Get(), !m.unlocked);
  if (StarDisplay* stars = starDisplay.Get()) stars->SetGrade(m.level.Grade);

  // Stops the earlier countdown before a new one may start below. Otherwise each refresh during a
  // wait would leave one more routine writing the same text.
  if (cdClock_.IsValid()) StopRoutine(cdClock_);
  screens::SetButton(normalUpGradeBtn.Get(), m.levelUpVisible, m.levelUpInteractable);
  screens::SetButtonText(normalUpGradeBtn.Get(), m.levelUpLabel);
  screens::SetButton(adUpGradeBtn.Get(), m.adVisible, true);
  screens::SetButton(freeUpGradeBtn.Get(), m.freeVisible, true);
  // Awakening stays visible in every state; only its label and whether it can be pressed change.
  screens::SetButton(awakenBtn.Get(), true, m.awakenInteractable);
  screens::SetButtonText(awakenBtn.Get(), m.awakenLabel);
  screens::Show(upgradeCost.Get(), m.goldVisible);
  screens::Show(awakeCost.Get(), m.diamondVisible);
  if (auto* t = upgradeCostText.Get()) t->text = std::to_string(m.gold);
  if (auto* t = awakeCostText.Get()) t->text = std::to_string(m.diamonds);
  if (auto* t = breakThroughTime.Get()) {
    screens::Show(t->GetGameObject(), m.countdown);
    t->text = "突破倒计时 " + m.countdownText;
  }
  if (m.countdown) cdClock_ = StartRoutine(ClickText());
}

// The base call must come first, since it rebuilds the model the property name is read from.
// Soldier cards keep the label given in Build.
void BuildUpGrade::InitInfo() {
  UpGradeBase::InitInfo();
  if (auto* t = 属性名字.Get()) t->text = Model().propertyName;
}

// Once a second during the wait; the card is refreshed when it is over.
engine::Routine UpGradeBase::ClickText() {
  while (true) {
    // Asks for the remaining time on each pass instead of counting down itself, so a late tick
    // cannot make the display drift from the real end.
    const int remaining = static_cast<int>(MilitaryManager::GetBreakThroughRemainingTime(kind));
    if (remaining <= 0) {
      // InitInfo is virtual, so a building card runs its own override here too.
      InitInfo();
      co_return;
    }
    if (auto* t = breakThroughTime.Get())
      t->text = "突破倒计时 " + core::TimeManger::parseTimeSeconds(remaining, 0);
    co_await engine::WaitRealSeconds(1);
  }
}

void UpGradeBase::After(const progression::MilitaryStep& step, bool showPopup, const char* sound,
                        bool isStar) {
  // A refused step ends here: the tip appears, with no report, sound, popup or repaint.
  if (!step.Done()) {
    screens::Tip(MilitaryProgress::RefusalText(step, kind));
    return;
  }
  screens::ReportMilitaryStep(kind, step, isStar);
  screens::PlaySound(sound);
  // Takes the levels from the step, because model_ still holds the state from before it until
  // InitInfo runs below.
  if (showPopup) DialogUtils::ShowUpLevelOrUpgrade(kind, step.before, step.after);
  PlayVfx();
  InitInfo();
}

void UpGradeBase::OnNormalUpGrade() {
  // Whether or not the tutorial showed the step: pressing is what it asks for.
  if (campaign::GuideManager* guide = campaign::GuideManager::Instance())
    guide->SetShown(GuideStepOfPress(presses_), true);
  // Counts presses, not successes, so a refused level-up moves the tutorial on as well. It is
  // raised after use, so the first press counts as 0.
  ++presses_;
  // The reason comes from the subclass, so gold spent on soldiers and on buildings goes out under
  // different reasons.
  const progression::MilitaryStep step =
      MilitaryProgress::LevelUp(kind, screens::Payment(economy::Currency::Gold, 升级()));
  After(step, false, "hero_level_up");
}

void UpGradeBase::OnFreeUpGrade() {
  // false marks a breakthrough made without an ad; the ad paths below pass true.
  After(MilitaryProgress::BreakThrough(kind, false), true, "hero_level_up");
}

void UpGradeBase::OnAdUpGrade() {
  // One ad at a time: a second tap while one runs would buy twice.
  if (buying_) return;
  // Set before the request, so the guard already holds if the callback runs at once.
  buying_ = true;
  engine::Handle<UpGradeBase> self(this);
  // kind is copied into the callback because the card may be gone by then and its field could no
  // longer be read.
  MilitaryManager::CompleteBreakThrough(kind, 突破广告(), [self, kind = kind](bool watched) {
    if (!self) {
      // The screen closed while the ad ran: the breakthrough is still earned.
      if (watched) screens::ReportMilitaryStep(kind, MilitaryProgress::BreakThrough(kind, true), false);
      return;
    }
    // Cleared on both outcomes, so the ad can be tried again after a failure.
    self->buying_ = false;
    if (!watched) {
      screens::Tip(screens::kAdFailedText);
      return;
    }
    self->After(MilitaryProgress::BreakThrough(self->kind, true), true, "hero_level_up");
  });
}

void UpGradeBase::OnAwaken() {
  const progression::MilitaryStep step =
      MilitaryProgress::Awaken(kind, screens::Payment(economy::Currency::Diamond, 觉醒()));
  // Unlike a level-up, an awakening opens the result popup, and the last argument marks it as a
  // star step in the report.
  After(step, true, "觉醒", true);
}

void UpGradeBase::PlayVfx() {
  engine::Image* glow = 升级特效.Get();
  if (!glow) return;
  // The glow jumps to 0.85 and then fades to 0 over 0.6 seconds.
  glow->SetAlpha(0.85f);
  UiTweens::Alpha(glow, 0, 0.6f);
}

void UnLockTips::Refresh() { screens::Show(解锁.Get(), MilitaryManager::IsNeedUnlock(kind)); }

void UnLockTips::OnClick() {
  // Without this record the next Refresh would show the button again.
  MilitaryManager::SetUnlockRecord(kind);
  screens::Show(解锁.Get(), false);
}

}  // namespace siege::shell
