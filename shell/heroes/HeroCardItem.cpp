/*
 * Builds one hero card out of plain widgets and fills it from the hero's saved progress. Build
 * creates the whole tree once and keeps handles to the parts that change; Init later rewrites
 * sprites, texts and visibility from config and progression data. heroId has to be set before Init
 * can find a hero. Messenger events and enabling only invalidate the card, and Reload leads back
 * to Init. The card acts on no tap itself: each goes out through ClickEvent with the card and an
 * action, and the listener decides.
 */
#include "shell/heroes/HeroCardItem.h"

#include <algorithm>
#include <string>

#include "campaign/guide/GuideId.h"
#include "campaign/guide/GuideManager.h"
#include "campaign/guide/GuideTrigger.h"
#include "economy/Currency.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Messenger.h"
#include "engine/Text.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"
#include "progression/HeroProgress.h"
#include "progression/SkillConfig.h"
#include "shell/ShellUi.h"
#include "shell/heroes/ScreenKit.h"
#include "shell/heroes/StarDisplay.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using progression::HeroConfig;
using progression::HeroManager;
using progression::HeroProgress;

constexpr float W = HeroCardItem::kWidth, H = HeroCardItem::kHeight;

}  // namespace

HeroCardItem* HeroCardItem::Build(GameObject* parent, engine::Vec2 topLeft) {
  GameObject* root = ShellUi::MakePanel(parent, "General", {topLeft.x, topLeft.y, W, H});
  auto* card = root->AddComponent<HeroCardItem>();
  engine::Image* back = root->AddComponent<engine::Image>();
  back->sprite = "soldiers_icon_q1";
  auto* tap = root->AddComponent<engine::Button>();
  tap->greyWhenDisabled = false;
  // The callbacks capture a handle rather than the raw pointer and test it first, so a tap that
  // arrives after the card is gone does nothing.
  engine::Handle<HeroCardItem> self(card);
  tap->onClick.AddListener([self] {
    if (self) self->ClickImage();
  });
  card->品质背景 = back;

  GameObject* open = ShellUi::MakePanel(root, "开放", {0, 0, W, H});
  card->开放 = open;
  // Leaves a margin of 14 on the left, top and right: 240 - 28 gives a square of 212.
  card->武将图标 = ShellUi::AddImage(open, "武将图标", "", {14, 14, W - 28, W - 28});
  card->框框 = ShellUi::AddImage(open, "框框", "public_icon_kpkuang_q1", {0, 0, W, H});
  card->技能图标 = ShellUi::AddImage(open, "技能图标", "", {W - 70, 18, 52, 52});

  engine::Image* levelBack = ShellUi::AddImage(open, "等级背景", "卡片等级背景_q1", {10, 10, 66, 66});
  card->等级背景 = levelBack;
  engine::Text* level = ShellUi::AddText(levelBack->GetGameObject(), "武将等级", "", 34, {0, 0, 66, 66});
  level->bold = true;
  card->武将等级 = level;

  // The star strip and the fragment panel below occupy nearly the same band (y 200 to 240 and 196
  // to 240), so Init must show only one of them, by ownership.
  card->星级背景 = ShellUi::AddImage(open, "星级背景", "卡片星级背景_q1", {20, 200, W - 40, 40});
  card->星级展示 = StarDisplay::Build(open, {34, 204, W - 68, 32}, 30);

  card->名称背景 = ShellUi::AddImage(open, "名称背景", "public_bord_kpmingzidi_q1", {6, H - 58, W - 12, 50});
  engine::Text* name = ShellUi::AddText(open, "武将名", "", 36, {6, H - 58, W - 12, 50});
  name->bold = true;
  card->武将名 = name;

  // A hero not owned: its fragments toward the unlock, and a lock or an unlock mark.
  GameObject* progress = ShellUi::MakePanel(open, "碎片进度面板", {16, 196, W - 32, 44});
  ShellUi::AddImage(progress, "Back", "bar_bg", {0, 4, W - 32, 36});
  engine::Image* fill = ShellUi::AddImage(progress, "碎片进度", "bar_green", {0, 4, W - 32, 36});
  fill->fillMethod = engine::FillMethod::Horizontal;
  card->碎片进度 = fill;
  engine::Text* count = ShellUi::AddText(progress, "碎片进度文字", "", 28, {0, 4, W - 32, 36});
  count->bold = true;
  card->碎片进度文字 = count;
  ShellUi::AddImage(progress, "碎片", "fragment_badge", {-10, -4, 44, 44});
  card->碎片进度面板 = progress;

  GameObject* locked = ShellUi::MakePanel(open, "锁住提示", {14, 14, W - 28, W - 28});
  screens::Plate(locked, "Dim", {0, 0, W - 28, W - 28}, Color(20, 14, 30, 120), 18);
  // Centred in the 212-wide panel: 212 / 2 - 40 puts the 80-wide lock at x 66.
  ShellUi::AddImage(locked, "Lock", "icon_lock", {(W - 28) / 2 - 40, 56, 80, 80});
  card->锁住提示 = locked;
  GameObject* unlockable = ShellUi::MakePanel(open, "解锁提示", {20, 130, W - 40, 56});
  screens::Plate(unlockable, "Back", {0, 0, W - 40, 56}, Color::Rgb(0x2FA35A, 230), 26);
  engine::Text* ready = ShellUi::AddText(unlockable, "Text", "可解锁", 32, {0, 0, W - 40, 56});
  ready->bold = true;
  card->解锁提示 = unlockable;

  // The button row of an owned hero, over the lower half of the card.
  GameObject* row = ShellUi::MakePanel(root, "ExpandPanel", {0, 96, W, H - 96});
  // As a raycast target the plate catches taps that fall between the two buttons.
  screens::Plate(row, "Dim", {0, 0, W, H - 96}, Color(16, 12, 28, 200), 20)->raycastTarget = true;
  GameObject* buttons = ShellUi::MakePanel(row, "Buttons", {0, 0, W, H - 96});
  engine::Button* view =
      ShellUi::AddButton(buttons, "查看", "btn_blue", {24, 22, W - 48, 72}, "查看", [self] {
        if (self) self->ClickFirstButton();
      });
  engine::Button* up =
      ShellUi::AddButton(buttons, "上阵", "btn_green", {24, 112, W - 48, 72}, "上阵", [self] {
        if (self) self->ClickSecondButton();
      });
  card->上阵按钮 = up->GetGameObject();
  // The tutorial's details and line-up steps point at these buttons of whichever card is open.
  for (auto [button, step] : {std::pair{view->GetGameObject(), campaign::GuideId::武将查看},
                              std::pair{up->GetGameObject(), campaign::GuideId::上阵武将}})
    button->AddComponent<campaign::GuideTrigger>()->SetValue(static_cast<int>(step));
  // Starts folded; SetExpand is what opens and closes the row.
  row->SetActive(false);
  card->ExpandPanel = row;

  // Covers the full card and is swapped with the 开放 panel in Init, so exactly one of the two
  // shows.
  GameObject* closed = ShellUi::MakePanel(root, "未开放", {0, 0, W, H});
  screens::Plate(closed, "Dim", {8, 8, W - 16, H - 16}, Color(20, 14, 30, 200), 18);
  ShellUi::AddText(closed, "Text", "未开放", 40, {0, 0, W, H});
  closed->SetActive(false);
  card->未开放 = closed;

  // Overhangs the corner: x runs from 200 to 244 on a card 240 wide, and the top is 6 above the
  // edge.
  card->红点 = ShellUi::AddImage(root, "红点", "red_dot", {W - 40, -6, 44, 44})->GetGameObject();
  return card;
}

// Both subscriptions live in members, so they last until OnDestroy resets them.
void HeroCardItem::Start() {
  engine::Handle<HeroCardItem> self(this);
  heroUpdated_ = engine::Messenger::Current().AddListener<int>(HeroManager::EventHeroUpdated, [self](int id) {
    if (self) self->OnHeroUpdated(id);
  });
  // Fragments gained elsewhere (a chest) change the bar and the marks.
  fragmentChanged_ =
      engine::Messenger::Current().AddListener<int>(HeroManager::EventHeroFragmentChanged, [self](int) {
        if (self) self->Invalidate();
      });
}

// guidePayload maps a hero id to a tutorial step. Without a guide manager or an entry for this
// hero the card is left as it was, so the call needs heroId to be set already.
void HeroCardItem::TakeGuidePayload() {
  campaign::GuideManager* guide = campaign::GuideManager::Instance();
  if (!guide) return;
  auto it = guide->guidePayload.find(heroId);
  if (it == guide->guidePayload.end()) return;
  const int step = it->second;
  // The step is copied out before the erase, which invalidates the iterator. Erasing the entry
  // means one card takes it, once.
  guide->guidePayload.erase(it);
  // An earlier trigger goes first, so that the card does not answer for two steps.
  if (auto* old = GetComponent<campaign::GuideTrigger>()) GetEngine().Destroy(old);
  GetGameObject()->AddComponent<campaign::GuideTrigger>()->SetValue(step);
}

void HeroCardItem::OnDestroy() {
  ClickEvent.RemoveAllListeners();
  heroUpdated_.Reset();
  fragmentChanged_.Reset();
}

// An unknown hero id leaves the card unchanged. A hero whose skill has no config counts as not
// opened: the closed panel shows and nothing else is filled in, which also keeps the skill pointer
// valid for the icon further down.
void HeroCardItem::Init() {
  const progression::HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr) return;
  const progression::SkillData* skill = progression::SkillConfig::GetSkill(hero->SkillId);
  screens::Show(未开放.Get(), skill == nullptr);
  screens::Show(开放.Get(), skill != nullptr);
  if (skill == nullptr) return;

  const bool owned = HeroManager::HasHero(heroId);
  // GetLevel fills both values; the card uses only the current one.
  progression::HeroLevel level, next;
  HeroManager::GetLevel(heroId, level, next);
  const int fragments = HeroManager::GetFragment(heroId);
  const int need = HeroProgress::NextFragmentCost(heroId);
  const std::string rare = std::to_string(hero->Rare);

  // With 15 fragments of 20 the bar stands at 0.75, and with 30 of 20 it is capped at 1. A need of
  // zero or NoCost gives a full bar and avoids the division.
  if (auto* bar = 碎片进度.Get())
    bar->fillAmount =
        need > 0 && need != HeroConfig::NoCost ? std::min(1.0f, float(fragments) / float(need)) : 1.0f;
  if (auto* t = 碎片进度文字.Get())
    t->text = need == HeroConfig::NoCost ? std::to_string(fragments)
                                         : std::to_string(fragments) + "/" + std::to_string(need);
  if (auto* t = 武将名.Get()) t->text = hero->Name;
  // The text is a child of the level badge, so for a hero not owned it is hidden along with the
  // badge.
  if (auto* t = 武将等级.Get()) t->text = owned ? std::to_string(level.Level) : "0";
  if (auto* stars = 星级展示.Get()) stars->SetGrade(level.Grade);

  if (auto* i = 武将图标.Get()) {
    i->sprite = hero->Icon + "_f";
    i->grey = !owned;
  }
  if (auto* i = 技能图标.Get()) i->sprite = skill->Battle_Icon;
  // Rarity picks the art by suffix: Rare 3 gives "soldiers_icon_q3". A new rarity needs a sprite
  // for each of the five prefixes used here.
  if (auto* i = 品质背景.Get()) i->sprite = "soldiers_icon_q" + rare;
  if (auto* i = 名称背景.Get()) i->sprite = "public_bord_kpmingzidi_q" + rare;
  if (auto* i = 框框.Get()) i->sprite = "public_icon_kpkuang_q" + rare;
  if (auto* i = 等级背景.Get()) i->sprite = "卡片等级背景_q" + rare;
  if (auto* i = 星级背景.Get()) i->sprite = "卡片星级背景_q" + rare;

  screens::Show(碎片进度面板.Get(), !owned);
  // One check serves both cases: for an owned hero it feeds the red dot, otherwise it chooses
  // between the unlock mark and the lock.
  const bool can = HeroProgress::CanUnlockOrStarUp(heroId);
  if (owned) {
    screens::Show(等级背景.Get() ? 等级背景->GetGameObject() : nullptr, true);
    screens::Show(星级背景.Get() ? 星级背景->GetGameObject() : nullptr, true);
    screens::Show(星级展示.Get() ? 星级展示->GetGameObject() : nullptr, true);
    screens::Show(锁住提示.Get(), false);
    screens::Show(解锁提示.Get(), false);
    // The dot lights for a possible star-up or for a level-up that the current gold covers; the
    // balance is read only when the first is false.
    screens::Show(红点.Get(),
                  can || HeroProgress::CanLevelUp(heroId, screens::Balance(economy::Currency::Gold)));
  } else {
    screens::Show(等级背景.Get() ? 等级背景->GetGameObject() : nullptr, false);
    screens::Show(星级背景.Get() ? 星级背景->GetGameObject() : nullptr, false);
    screens::Show(星级展示.Get() ? 星级展示->GetGameObject() : nullptr, false);
    // A hero not owned never shows the dot, since the unlock mark already calls for attention.
    screens::Show(红点.Get(), false);
    screens::Show(解锁提示.Get(), can);
    screens::Show(锁住提示.Get(), !can);
  }
}

void HeroCardItem::OnHeroUpdated(int) {
  // Any hero's change may move gold or the line-up: the whole card is read again.
  Invalidate();
}

// The row's own active flag is the only record of the state, so nothing can drift out of step with
// it.
bool HeroCardItem::Expanded() const {
  const GameObject* row = ExpandPanel.Get();
  return row && row->ActiveSelf();
}

// The line-up button is offered only while the hero is not in the line-up. That is decided on each
// call here and not in Init, so call this again after a line-up change to refresh an open row.
void HeroCardItem::SetExpand(bool expand) {
  GameObject* row = ExpandPanel.Get();
  if (!row) return;
  row->SetActive(expand);
  screens::Show(上阵按钮.Get(), !HeroManager::IsHeroUp(heroId));
}

}  // namespace siege::shell
