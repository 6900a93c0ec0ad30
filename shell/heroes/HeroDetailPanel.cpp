/*
 * Builds the hero popup and runs the hero's progression from its buttons. Show stores the hero id
 * and forces a Reload, which builds a fresh HeroDetailModel and copies it into the widgets, so the
 * widgets hold no state of their own. Each button calls HeroProgress, gets back a HeroStep, shows
 * a tip if it was refused, and otherwise invalidates the panel and plays its effects. A
 * breakthrough can come from two sides, the countdown routine or a rewarded ad, and the ad's
 * result may arrive after the panel has closed or moved to another hero.
 */
#include "shell/heroes/HeroDetailPanel.h"

#include "battle/data/ExpeditionManager.h"
#include "campaign/guide/GuideId.h"
#include "campaign/guide/GuideTrigger.h"
#include "core/TimeManger.h"
#include "economy/Currency.h"
#include "economy/MoneyMethods.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "progression/HeroManager.h"
#include "progression/IRewardCardService.h"
#include "shell/DialogUtils.h"
#include "shell/ShellUi.h"
#include "shell/UiTweens.h"
#include "shell/heroes/ScreenKit.h"
#include "shell/heroes/StarDisplay.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using progression::HeroDetailModel;
using progression::HeroProgress;
using Action = progression::HeroDetailModel::LevelAction;

constexpr float W = 980, H = 1480;

// The position is relative to the parent button. Callers pass the button's width less 40, so the
// 48-wide dot sticks out 8 past the right edge, as with 360 on a button 400 wide.
engine::GameObject* RedDot(GameObject* parent, float x, float y) {
  return ShellUi::AddImage(parent, "红点", "red_dot", {x, y, 48, 48})->GetGameObject();
}

// Creates every widget for every state at once, including ones that share a place; Reload then
// decides which of them show.
void Build(engine::Popup& p) {
  GameObject* c = p.Container();
  c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {W, H});
  // The background takes taps itself, so that one inside the panel does not reach the backdrop,
  // which closes the popup.
  ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
  auto* view = c->AddComponent<HeroDetailPanel>();
  engine::Handle<HeroDetailPanel> self(view);
  // Turns a member function into a click callback. The inner lambda copies the handle and the
  // function pointer, so it outlives Build, and it does nothing once the panel is gone.
  auto call = [self](void (HeroDetailPanel::*fn)()) {
    return [self, fn] {
      if (self) (self.Get()->*fn)();
    };
  };

  ShellUi::AddImage(c, "Ribbon", "ribbon", {150, -60, W - 300, 170});
  engine::Text* name = ShellUi::AddText(c, "NameText", "", 62, {170, -48, W - 340, 130});
  name->bold = true;
  name->outline = Color::Rgb(0x7A2E12);
  view->NameText = name;
  engine::Button* close = ShellUi::AddButton(c, "CloseBtn", "icon_close", {W - 110, -30, 130, 130}, "",
                                             call(&HeroDetailPanel::OnBackHeroList));

  // The picture.
  view->m_RareBg = ShellUi::AddImage(c, "m_RareBg", "hero_card_bg_q1", {40, 110, 420, 530});
  view->hero_icon = ShellUi::AddImage(c, "hero_icon", "", {70, 130, 360, 360});
  view->框框 = ShellUi::AddImage(c, "框框", "public_icon_kpkuang_q1", {40, 110, 420, 530});
  view->名称背景 = ShellUi::AddImage(c, "名称背景", "soldiers_bord_q1", {60, 500, 380, 58});
  view->品质文字 = ShellUi::AddText(c, "品质文字", "", 40, {60, 500, 380, 58});
  view->星级展示 = StarDisplay::Build(c, {80, 568, 340, 56}, 56);
  engine::Image* glow = ShellUi::AddImage(c, "特效", "", {40, 110, 420, 530});
  // Alpha 0 keeps the glow invisible until RestartVfx flashes it.
  glow->color = Color::Rgb(0xFFF2A0, 0);
  glow->cornerRadius = 40;
  view->特效 = glow;

  // Level, power and the three stats.
  view->等级文字 = screens::Label(c, "等级文字", "", 64, {500, 110, 300, 80}, TextAnchor::MiddleLeft,
                                  Color::Rgb(0xC2410C));
  ShellUi::AddButton(c, "属性说明", "btn_blue", {850, 120, 80, 70}, "?",
                     call(&HeroDetailPanel::OnShowHeroPropertyDescPop));
  screens::Label(c, "战力名", "总战力", 40, {500, 195, 160, 60});
  view->总战力 = screens::Label(c, "总战力", "", 48, {660, 195, 150, 60});
  view->战力提升 = screens::Label(c, "战力提升", "", 40, {800, 195, 150, 60}, TextAnchor::MiddleLeft,
                                  Color::Rgb(0x2D8B28));
  // The index ties everything together: name i, bar sprite i, and entry i of the model's statTexts
  // and statBars must mean the same stat, so reorder them together.
  const char* names[] = {"武力", "统筹", "行军"};
  const char* bars[] = {"bar_red", "bar_blue", "bar_green"};
  for (size_t i = 0; i < 3; ++i) {
    // Rows start at y 275, 395 and 515; the last bar ends at 515 + 64 + 34 = 613, clear of the
    // skill plate at 650.
    const float y = 275 + static_cast<float>(i) * 120;
    screens::Label(c, std::string(names[i]) + "名", names[i], 40, {500, y, 120, 60});
    view->statTexts[i] = screens::Label(c, std::string(names[i]) + "增加", "", 40, {620, y, 320, 60});
    ShellUi::AddImage(c, std::string(names[i]) + "底", "bar_bg", {500, y + 64, 440, 34});
    engine::Image* bar =
        ShellUi::AddImage(c, std::string(names[i]) + "进度", bars[i], {500, y + 64, 440, 34});
    bar->fillMethod = engine::FillMethod::Horizontal;
    view->statBars[i] = bar;
  }

  // The skill and the hero's story.
  screens::Plate(c, "SkillBack", {40, 650, W - 80, 260}, Color::Rgb(0xFFF6E2, 230), 26);
  view->skill_icon = ShellUi::AddImage(c, "skill_icon", "", {70, 675, 130, 130});
  view->skill_name = screens::Label(c, "skill_name", "", 46, {230, 670, 690, 62});
  engine::Text* skill = screens::Label(c, "skill_Desc", "", 36, {230, 735, 700, 170}, TextAnchor::UpperLeft);
  skill->lineSpacing = 1.25f;
  view->skill_Desc = skill;
  engine::Text* desc = screens::Label(c, "hero_desc", "", 36, {60, 925, W - 120, 80}, TextAnchor::UpperLeft,
                                      Color::Rgb(0x6A5238));
  view->hero_desc = desc;

  // Fragments toward the next grade (or the unlock).
  view->碎片图标 = ShellUi::AddImage(c, "碎片图标", "", {50, 1000, 100, 100});
  ShellUi::AddImage(c, "碎片标", "fragment_badge", {110, 1055, 56, 56});
  ShellUi::AddImage(c, "碎片底", "bar_bg", {180, 1022, 500, 56});
  engine::Image* fill = ShellUi::AddImage(c, "碎片进度", "bar_purple", {180, 1022, 500, 56});
  fill->fillMethod = engine::FillMethod::Horizontal;
  view->碎片进度 = fill;
  engine::Text* count = ShellUi::AddText(c, "碎片进度文字", "", 36, {180, 1022, 500, 56});
  count->bold = true;
  view->碎片进度文字 = count;
  view->碎片产出提示 = screens::Label(c, "碎片产出提示", "", 32, {700, 1010, 250, 80}, TextAnchor::MiddleLeft,
                                      Color::Rgb(0x8A6A48));

  // Not owned: the unlock.
  GameObject* notOwned = ShellUi::MakePanel(c, "BtnNotActivated", {0, 1120, W, 160});
  engine::Button* activate = ShellUi::AddButton(notOwned, "激活按钮", "btn_green", {290, 0, 400, 140},
                                                "未激活", call(&HeroDetailPanel::Activate));
  // The button stays tappable when the unlock is not possible, so that Activate can explain the
  // refusal in a tip. Reload greys the picture by hand instead.
  activate->greyWhenDisabled = false;
  view->激活按钮 = activate;
  view->激活红点 = RedDot(activate->GetGameObject(), 360, -14);
  view->BtnNotActivated = notOwned;

  // Owned: star-up, and level-up, breakthrough or the top level.
  GameObject* owned = ShellUi::MakePanel(c, "HasHeroButtons", {0, 1100, W, 200});
  engine::Button* star = ShellUi::AddButton(owned, "升星按钮", "btn_purple", {60, 20, 280, 140}, "升星",
                                            call(&HeroDetailPanel::Upgrade));
  view->升星按钮 = star;
  view->升星红点 = RedDot(star->GetGameObject(), 240, -14);
  // The level-up button, the ad button and the top-level plate share one rectangle, and the cost
  // and the countdown share the strip beneath. Reload picks among them by levelAction, so a new
  // action needs its own case there.
  engine::Button* level = ShellUi::AddButton(owned, "升级按钮", "btn_green", {380, 20, 540, 140}, "升级",
                                             call(&HeroDetailPanel::LevelUp));
  view->升级按钮 = level;
  view->升级红点 = RedDot(level->GetGameObject(), 500, -14);
  GameObject* cost = ShellUi::MakePanel(owned, "升级消耗", {380, 160, 540, 50});
  ShellUi::AddImage(cost, "Gold", "icon_gold", {160, 2, 46, 46});
  view->升级消耗文字 = ShellUi::AddText(cost, "Text", "", 38, {214, 0, 200, 50}, TextAnchor::MiddleLeft);
  view->升级消耗 = cost;
  engine::Button* ad = ShellUi::AddButton(owned, "突破按钮", "btn_orange", {380, 20, 540, 140},
                                          "看广告立即突破", call(&HeroDetailPanel::StartBreaktroughtADS));
  view->突破按钮 = ad;
  view->突破红点 = RedDot(ad->GetGameObject(), 500, -14);
  view->突破剩余时间 = ShellUi::AddText(owned, "突破剩余时间", "", 36, {380, 160, 540, 50});
  GameObject* top = ShellUi::MakePanel(owned, "满级", {380, 20, 540, 140});
  screens::Plate(top, "Back", {0, 0, 540, 140}, Color(90, 84, 110, 230), 40);
  ShellUi::AddText(top, "Text", "已满级", 56, {0, 0, 540, 140})->bold = true;
  view->满级 = top;
  view->HasHeroButtons = owned;

  view->backButton = ShellUi::AddButton(c, "返回", "btn_blue", {340, 1350, 300, 100}, "返回",
                                        call(&HeroDetailPanel::OnBackHeroList));
  // The tutorial's level-up, awakening and closing steps.
  for (auto [button, step] :
       {std::pair{level, campaign::GuideId::武将升级}, std::pair{star, campaign::GuideId::武将觉醒},
        std::pair{close, campaign::GuideId::武将详情关闭}})
    button->GetGameObject()->AddComponent<campaign::GuideTrigger>()->SetValue(static_cast<int>(step));
}

}  // namespace

void HeroDetailPanel::Register(engine::ViewManager& views) {
  engine::PopupTemplate t;
  // Its buttons act; only the close mark, the back button, the backdrop and the back key close it.
  t.close = {false, false, true, false, true};
  t.build = Build;
  views.Register(PopupName, t);
}

// Null when the view manager has no popup to give, so callers have to test the result.
HeroDetailPanel* HeroDetailPanel::Get() {
  engine::Popup* popup = engine::ViewManager::Instance().Fetch(PopupName);
  return popup ? popup->View<HeroDetailPanel>() : nullptr;
}

bool HeroDetailPanel::IsShowing() const { return engine::ViewManager::Instance().IsShowing(PopupName); }

// The id is stored before the popup appears, so the first Reload already sees the right hero. The
// forced refresh also covers a popup that is already open and is switched from one hero to
// another.
void HeroDetailPanel::Show(int heroId) {
  _heroId = heroId;
  engine::Popup* popup = engine::ViewManager::Instance().Fetch(PopupName);
  if (popup && !popup->IsShowing()) popup->Show();
  InvalidateNow();
}

// Stopping the countdown keeps it from taking the free breakthrough after this call. A running ad
// purchase is left alone, because its reward is still owed.
void HeroDetailPanel::Hide() {
  if (countdown_.IsValid()) StopRoutine(countdown_);
  engine::ViewManager::Instance().Hide(PopupName);
}

// Id 0 means that no hero has been chosen yet, and the widgets stay as they are. The gold balance
// goes into the model, so a change of gold shows only after another Reload.
void HeroDetailPanel::Reload() {
  if (_heroId == 0) return;
  model_ = HeroDetailModel::Build(_heroId, screens::Balance(economy::Currency::Gold));
  const HeroDetailModel& m = model_;
  const std::string rare = std::to_string(m.rare);

  if (auto* t = NameText.Get()) t->text = m.name;
  if (auto* t = hero_desc.Get()) t->text = m.desc;
  if (auto* t = 品质文字.Get()) t->text = m.rareText;
  if (auto* i = hero_icon.Get()) {
    i->sprite = m.icon + "_f";
    i->grey = !m.owned;
  }
  if (auto* i = 碎片图标.Get()) i->sprite = m.fragmentIcon;
  if (auto* i = m_RareBg.Get()) i->sprite = "hero_card_bg_q" + rare;
  if (auto* i = 名称背景.Get()) i->sprite = "soldiers_bord_q" + rare;
  if (auto* i = 框框.Get()) i->sprite = "public_icon_kpkuang_q" + rare;
  if (auto* i = skill_icon.Get()) i->sprite = m.skillIcon;
  if (auto* t = skill_name.Get()) t->text = m.skillName;
  if (auto* t = skill_Desc.Get()) t->text = m.skillDesc;
  if (auto* t = 碎片进度文字.Get()) t->text = m.fragmentText;
  if (auto* i = 碎片进度.Get()) i->fillAmount = m.fragmentProgress;
  if (auto* t = 碎片产出提示.Get()) t->text = m.howToGet;
  if (auto* t = 总战力.Get()) t->text = std::to_string(m.power);
  // A gain of 120 reads "+120↑"; without a gain to show, the text is emptied and hidden.
  if (auto* t = 战力提升.Get()) {
    t->text = m.showPowerGain ? "+" + std::to_string(m.powerGain) + "↑" : "";
    screens::Show(t->GetGameObject(), m.showPowerGain);
  }
  for (size_t i = 0; i < 3; ++i) {
    if (auto* t = statTexts[i].Get()) t->text = m.statTexts[i];
    if (auto* b = statBars[i].Get()) b->fillAmount = m.statBars[i];
  }

  // The two button groups overlap on screen, so their visibility must stay opposite.
  screens::Show(BtnNotActivated.Get(), !m.owned);
  screens::Show(HasHeroButtons.Get(), m.owned);
  if (auto* t = 等级文字.Get()) screens::Show(t->GetGameObject(), m.owned);
  if (auto* stars = 星级展示.Get()) {
    screens::Show(stars->GetGameObject(), m.owned);
    stars->SetGrade(m.level.Grade);
  }
  if (auto* t = 等级文字.Get()) t->text = m.levelText;

  // A hero not owned has no level actions, so the rest is skipped. The countdown still has to stop
  // here, as it may belong to an owned hero shown just before.
  if (!m.owned) {
    screens::SetButtonText(激活按钮.Get(), m.activateText);
    // Only the picture turns grey; the button itself is not disabled.
    if (auto* b = 激活按钮.Get())
      if (auto* image = b->GetComponent<engine::Image>()) image->grey = !m.canActivate;
    screens::Show(激活红点.Get(), m.canActivate);
    if (countdown_.IsValid()) StopRoutine(countdown_);
    return;
  }

  screens::SetButton(升星按钮.Get(), m.showStarUp, true);
  screens::Show(升星红点.Get(), m.starUpDot);
  // levelAction holds a single value, so at most one of level-up, breakthrough and top level is
  // visible in the shared place.
  screens::SetButton(升级按钮.Get(), m.levelAction == Action::LevelUp, true);
  screens::Show(升级红点.Get(), m.levelUpDot && m.levelAction == Action::LevelUp);
  screens::Show(升级消耗.Get(), m.showLevelUpCost);
  if (auto* t = 升级消耗文字.Get()) t->text = std::to_string(m.levelUpGold);
  screens::SetButton(突破按钮.Get(), m.levelAction == Action::BreakThrough, true);
  screens::Show(突破红点.Get(), m.levelAction == Action::BreakThrough);
  screens::Show(满级.Get(), m.levelAction == Action::TopLevel);
  if (auto* t = 突破剩余时间.Get()) screens::Show(t->GetGameObject(), m.levelAction == Action::BreakThrough);

  // Each Reload ends the old routine before it starts another; otherwise repeated refreshes would
  // leave several countdowns running, each trying the breakthrough.
  if (countdown_.IsValid()) StopRoutine(countdown_);
  if (m.levelAction == Action::BreakThrough) countdown_ = StartRoutine(CountDown());
}

// Once a second while a gate shows: the wait, or the free step once it is over.
engine::Routine HeroDetailPanel::CountDown() {
  while (true) {
    // Ends the loop when the gate was passed another way, for example by an ad, since the last
    // tick.
    if (!progression::HeroManager::IsBreakThroughPending(_heroId)) co_return;
    // The remaining time is read anew on every pass rather than counted down, so a late tick
    // cannot make it drift.
    _breakThroughTime = progression::HeroManager::GetBreakThroughRemaining(_heroId);
    // The wait is over: the text goes first, then the step is taken with false, meaning without an
    // ad. The routine ends whether or not the step succeeds, and a later Reload starts it again if
    // the gate still shows.
    if (_breakThroughTime <= 0) {
      if (auto* t = 突破剩余时间.Get()) screens::Show(t->GetGameObject(), false);
      BreakThroughSuccess(false);
      co_return;
    }
    if (auto* t = 突破剩余时间.Get())
      t->text = "突破倒计时 " + core::TimeManger::parseTimeSeconds(_breakThroughTime, 0);
    co_await engine::WaitRealSeconds(1);
  }
}

// Speaks only for a refused step. Callers still have to test Done themselves before they play
// effects.
void HeroDetailPanel::ShowStep(const progression::HeroStep& step) {
  if (!step.Done()) screens::Tip(HeroProgress::RefusalText(step, _heroId));
}

// Nothing is played or refreshed unless the unlock went through.
void HeroDetailPanel::Activate() {
  const progression::HeroStep step = HeroProgress::Unlock(_heroId);
  ShowStep(step);
  if (!step.Done()) return;
  Invalidate();
  screens::PlaySound("HeroLevelUp");
  // A newly unlocked hero has no earlier level to compare with, so level One is passed as both the
  // before and the after.
  DialogUtils::ShowHeroUpLevelOrUpgrade(_heroId, progression::HeroLevel::One, progression::HeroLevel::One);
}

// The payment carries the currency and the reason for spending, and HeroProgress decides whether
// the step happens.
void HeroDetailPanel::LevelUp() {
  const progression::HeroStep step = HeroProgress::LevelUp(
      _heroId, screens::Payment(economy::Currency::Gold, economy::MoneyMethods::升级武将));
  ShowStep(step);
  // Reported before the Done test, so refused steps are reported too. The last argument is true
  // for a star-up and false for level-ups and breakthroughs.
  screens::ReportHeroStep(_heroId, step, false);
  if (!step.Done()) return;
  screens::PlaySound("hero_level_up");
  RestartVfx();
  Invalidate();
}

void HeroDetailPanel::Upgrade() {
  const progression::HeroStep step = HeroProgress::StarUp(_heroId);
  ShowStep(step);
  screens::ReportHeroStep(_heroId, step, true);
  if (!step.Done()) return;
  screens::PlaySound("觉醒");
  Invalidate();
  RestartVfx();
  // The result dialog is held back while PlayerThreeExpeditionFight is true; the star-up itself,
  // its sound and the glow are not affected. The levels come from the step, because the hero's
  // stored state has already changed by now.
  if (!battle::ExpeditionManager::PlayerThreeExpeditionFight())
    DialogUtils::ShowHeroUpLevelOrUpgrade(_heroId, step.before, step.after);
}

void HeroDetailPanel::StartBreaktroughtADS() {
  // One ad at a time: a second tap while one runs would buy twice.
  if (buying_) return;
  // Set before BuyCard, because a callback that ran inside that call would clear the flag first
  // and a later assignment would then block the button for good.
  buying_ = true;
  // Granted on the purchase's decision: a panel closed while the ad ran
  // still gets the breakthrough that was watched for.
  engine::Handle<HeroDetailPanel> self(this);
  // The id is captured because _heroId may name another hero by the time the ad ends.
  const int heroId = _heroId;
  // The member keeps the purchase object alive after this method returns, until the next purchase
  // replaces it.
  purchase_ = progression::IRewardCardService::Current().BuyCard(
      progression::RewardCards::英雄突破, [self, heroId](bool watched) {
        // The flag is cleared for every outcome, a failed ad included, so that the player can try
        // again.
        HeroDetailPanel* panel = self.Get();
        if (panel) panel->buying_ = false;
        if (!watched) {
          if (panel) screens::Tip(screens::kAdFailedText);
        } else if (panel && panel->_heroId == heroId) {
          // The panel still shows the hero the ad was for, so the normal path with tips, dialog
          // and refresh applies.
          panel->BreakThroughSuccess(true);
        } else {
          // The panel is gone or shows another hero. If the ad was for hero 12 and the panel now
          // shows 15, the breakthrough still goes to 12, and it is reported without a tip or
          // dialog, which would appear over the wrong hero.
          screens::ReportHeroStep(heroId, HeroProgress::BreakThrough(heroId, true), false);
        }
      });
}

// Reached from the countdown with false and from the ad with true. Despite the name the step can
// still be refused here; it is then reported and explained in a tip, and the panel is not
// refreshed.
void HeroDetailPanel::BreakThroughSuccess(bool adWatched) {
  const progression::HeroStep step = HeroProgress::BreakThrough(_heroId, adWatched);
  ShowStep(step);
  screens::ReportHeroStep(_heroId, step, false);
  if (!step.Done()) return;
  DialogUtils::ShowHeroUpLevelOrUpgrade(_heroId, step.before, step.after);
  Invalidate();
}

void HeroDetailPanel::OnShowHeroPropertyDescPop() { DialogUtils::ShowHeroPropertyDes(); }

void HeroDetailPanel::RestartVfx() {
  engine::Image* glow = 特效.Get();
  if (!glow) return;
  // Jumps back to 0.8 each time, so that a second level-up in quick succession flashes again
  // instead of continuing from a faded glow.
  glow->SetAlpha(0.8f);
  UiTweens::Alpha(glow, 0, 0.6f);
}

}  // namespace siege::shell
