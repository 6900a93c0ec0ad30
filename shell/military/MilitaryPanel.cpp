/*
 * Builds the military tab and switches what it shows. Build makes the tree through Instantiate and
 * BuildPage: two scrolling pages of cards and their toggles under one content object, then the
 * locked screen beside it. The cards vector is filled while the pages are built and is what Card
 * searches, so the tutorial triggers can be attached only after both pages exist. The toggles swap
 * the pages, while OnEnable chooses between the content and the locked screen.
 */
#include "shell/military/MilitaryPanel.h"

#include "campaign/guide/GuideId.h"
#include "campaign/guide/GuideTrigger.h"
#include "core/ValueControl.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "shell/ShellUi.h"
#include "shell/heroes/ScreenKit.h"
#include "shell/military/UpGradeBase.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using progression::MilitaryKind;

constexpr float kTop = 150, kGap = 24;

// A scrolling page of cards below the toggles.
GameObject* Page(GameObject* content, const char* name, std::initializer_list<MilitaryKind> kinds,
                 MilitaryPanel& panel) {
  GameObject* view = screens::Fill(content, name);
  view->GetComponent<engine::RectTransform>()->SetOffsetMax({0, -kTop});
  view->AddComponent<engine::RectMask>();
  auto* scroll = view->AddComponent<engine::ScrollView>();
  scroll->horizontal = false;
  // Each card takes 494 (470 plus the gap). Three cards give 1506: they start at 12, 506 and 1000,
  // and the last ends at 1470, inside the list.
  const float height = static_cast<float>(kinds.size()) * (UpGradeBase::kHeight + kGap) + kGap;
  GameObject* list = ShellUi::MakePanel(view, "Cards", {0, 0, 1080, height});
  scroll->content = list->GetComponent<engine::RectTransform>();
  float y = kGap / 2;
  for (MilitaryKind kind : kinds) {
    // The card is also recorded on the panel, since Card, and through it the tutorial setup, looks
    // only in this vector.
    panel.cards.emplace_back(UpGradeBase::Build(list, kind, {30, y}));
    y += UpGradeBase::kHeight + kGap;
  }
  return view;
}

}  // namespace

GameObject* MilitaryPanel::Build(GameObject& parent) {
  // Built as one tree, so the behaviours wake once their fields are set.
  return parent.GetEngine().Instantiate([](GameObject* p) { return BuildPage(*p); }, &parent);
}

GameObject* MilitaryPanel::BuildPage(GameObject& parent) {
  GameObject* root = screens::Fill(&parent, "MilitaryPanel");
  auto* panel = root->AddComponent<MilitaryPanel>();
  engine::Handle<MilitaryPanel> self(panel);

  GameObject* content = screens::Fill(root, "军事内容");
  panel->士兵界面 = Page(content, "士兵界面", {MilitaryKind::LowSoldier, MilitaryKind::HighSoldier}, *panel);
  panel->建筑界面 =
      Page(content, "建筑界面", {MilitaryKind::LowBarracks, MilitaryKind::Turret, MilitaryKind::HighBarracks},
           *panel);
  // The click handlers hold a Handle instead of the raw pointer and do nothing once the panel is
  // gone. Each sets both pages, so one is shown and the other hidden.
  panel->士兵tog = ShellUi::AddButton(content, "士兵tog", "btn_yellow", {120, 20, 400, 110}, "士兵", [self] {
    if (!self) return;
    self->OnSoldierPanel(true);
    self->OnBuildingPanel(false);
  });
  panel->建筑Tog = ShellUi::AddButton(content, "建筑Tog", "btn_blue", {560, 20, 400, 110}, "建筑", [self] {
    if (!self) return;
    self->OnSoldierPanel(false);
    self->OnBuildingPanel(true);
  });
  panel->军事内容 = content;
  // The tutorial's soldier and barracks steps: three level-ups each, and the toggle between them.
  auto guide = [](engine::GameObject* o, campaign::GuideId first, int count) {
    // Later steps are reached by adding to the first id, so the ids of a run must stay consecutive
    // in GuideId. A null object gets no trigger.
    for (int i = 0; o && i < count; ++i)
      o->AddComponent<campaign::GuideTrigger>()->SetValue(static_cast<int>(first) + i);
  };
  auto levelUp = [&](MilitaryKind kind) -> engine::GameObject* {
    UpGradeBase* card = panel->Card(kind);
    return card && card->normalUpGradeBtn ? card->normalUpGradeBtn->GetGameObject() : nullptr;
  };
  // Three triggers match GuideStepOfPress in the cards, which stops at the first id plus 2.
  guide(levelUp(MilitaryKind::LowSoldier), campaign::GuideId::步兵升级1, 3);
  guide(panel->建筑Tog ? panel->建筑Tog->GetGameObject() : nullptr, campaign::GuideId::建筑标签, 1);
  guide(levelUp(MilitaryKind::LowBarracks), campaign::GuideId::步兵营升级1, 3);

  GameObject* locked = screens::Fill(root, "未解锁");
  ShellUi::AddImage(locked, "BG", "panel_dark", {90, 300, 900, 600})->raycastTarget = true;
  ShellUi::AddImage(locked, "Lock", "icon_lock", {440, 380, 200, 200});
  ShellUi::AddText(locked, "Text",
                   core::ValueControl::UnlockNoteText(core::ValueControl::MilitaryUnLock, "军事"), 52,
                   {90, 620, 900, 100}, engine::TextAnchor::MiddleCenter, screens::kGold)
      ->bold = true;
  ShellUi::AddText(locked, "Hint", "升级士兵与建筑，提升我方战力", 38, {90, 730, 900, 80});
  panel->未解锁 = locked;

  // Brings visibility and button sprites into line with the starting page: soldiers shown with the
  // yellow button, buildings hidden with the blue one.
  panel->OnSoldierPanel(true);
  panel->OnBuildingPanel(false);
  return root;
}

void MilitaryPanel::OnEnable() {
  // The same rule as the tab's cover.
  const bool open = core::ValueControl::IsUnlocked(core::ValueControl::MilitaryUnLock);
  // Decided again on every enable, so an unlock gained while the tab was closed shows when it
  // opens. The two screens take opposite values and are never shown together.
  screens::Show(军事内容.Get(), open);
  screens::Show(未解锁.Get(), !open);
}

void MilitaryPanel::OnSoldierPanel(bool value) {
  screens::Show(士兵界面.Get(), value);
  if (auto* b = 士兵tog.Get())
    if (auto* i = b->GetComponent<engine::Image>()) i->sprite = value ? "btn_yellow" : "btn_blue";
}

void MilitaryPanel::OnBuildingPanel(bool value) {
  screens::Show(建筑界面.Get(), value);
  if (auto* b = 建筑Tog.Get())
    if (auto* i = b->GetComponent<engine::Image>()) i->sprite = value ? "btn_yellow" : "btn_blue";
}

// Skips cards whose handle has gone dead and returns null when no live card has the kind, so
// callers must check the result.
UpGradeBase* MilitaryPanel::Card(MilitaryKind kind) const {
  for (const auto& c : cards)
    if (UpGradeBase* card = c.Get(); card && card->kind == kind) return card;
  return nullptr;
}

}  // namespace siege::shell
