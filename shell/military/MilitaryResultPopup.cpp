/*
 * Builds and fills the popup that compares a military kind before and after a step. Register hands
 * the view manager a template whose build function lays out two avatar plates with empty texts;
 * SetSoldier or SetBuilding fills them later. Both go through Fill, which stores the result model,
 * and then pass its before and after halves to the plates together with the name of the power
 * figure.
 */
#include "shell/military/MilitaryResultPopup.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "progression/BuildingConfig.h"
#include "progression/MilitaryManager.h"
#include "shell/ShellUi.h"
#include "shell/heroes/ScreenKit.h"
#include "shell/heroes/StarDisplay.h"
#include "shell/military/MilitaryBattleNumbers.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;

// The popup is W by H and each avatar plate AW by AH. The plates stand at x 50 and 940 - 50 - 340
// = 550, which leaves a gap from 390 to 550 for the arrow, 140 wide from 400.
constexpr float W = 940, H = 980, AW = 340, AH = 520;

// Lays out one plate with its texts and portrait still empty and stores handles to them in the
// component, where SetData finds them.
SoldierUpLevelOrUpgradeAvatar* Avatar(GameObject* parent, const char* name, float x) {
  GameObject* root = ShellUi::MakePanel(parent, name, {x, 150, AW, AH});
  screens::Plate(root, "Back", {0, 0, AW, AH}, Color::Rgb(0xFFF6E2, 230), 30);
  auto* a = root->AddComponent<SoldierUpLevelOrUpgradeAvatar>();
  ShellUi::AddImage(root, "IconBack", "soldiers_icon_q3", {50, 24, 240, 240});
  a->头像 = ShellUi::AddImage(root, "头像", "", {60, 34, 220, 220});
  a->名称 = ShellUi::AddText(root, "名称", "", 46, {0, 276, AW, 64});
  a->名称->bold = true;
  a->品质 = ShellUi::AddText(root, "品质", "", 34, {0, 336, AW, 50});
  GameObject* power = ShellUi::MakePanel(root, "战力容器", {0, 390, AW, 56});
  a->战力属性名 = screens::Label(power, "战力属性名", "战力", 36, {20, 0, 150, 56}, TextAnchor::MiddleRight);
  a->战力 = screens::Label(power, "战力", "", 40, {180, 0, 150, 56});
  a->战力容器 = power;
  GameObject* level = ShellUi::MakePanel(root, "等级容器", {0, 448, AW, 56});
  screens::Label(level, "Lv", "等级", 36, {20, 0, 150, 56}, TextAnchor::MiddleRight);
  a->等级 =
      screens::Label(level, "等级", "", 40, {180, 0, 150, 56}, TextAnchor::MiddleLeft, Color::Rgb(0xC2410C));
  a->等级容器 = level;
  // The stars lie across the area of the power and level rows (420 to 470 against 390 to 504), so
  // the two must not be visible together.
  a->星级展示 = StarDisplay::Build(root, {45, 420, 250, 50}, 46);
  return a;
}

void Build(engine::Popup& p) {
  GameObject* c = p.Container();
  c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {W, H});
  ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
  ShellUi::AddImage(c, "Ribbon", "ribbon", {150, -60, W - 300, 170});
  auto* view = c->AddComponent<UpLevelOrUpgradePopup>();
  engine::Text* title = ShellUi::AddText(c, "标题", "", 60, {170, -48, W - 340, 130});
  title->bold = true;
  title->outline = Color::Rgb(0x7A2E12);
  view->标题 = title;
  view->之前的 = Avatar(c, "之前的", 50);
  view->之后的 = Avatar(c, "之后的", W - 50 - AW);
  ShellUi::AddImage(c, "Arrow", "arrow_right", {W / 2 - 70, 350, 140, 120});
  engine::Text* skill =
      screens::Label(c, "军事技能", "", 36, {60, 700, W - 120, 140}, TextAnchor::UpperCenter);
  skill->lineSpacing = 1.3f;
  view->军事技能 = skill;
  screens::Label(c, "Hint", "点击任意处关闭", 34, {0, 880, W, 70}, TextAnchor::MiddleCenter,
                 Color::Rgb(0x8A6A48));
}

}  // namespace

void SoldierUpLevelOrUpgradeAvatar::SetData(const progression::MilitaryResultModel::Avatar& avatar,
                                            const std::string& powerName) {
  if (auto* t = 名称.Get()) t->text = avatar.name;
  if (auto* t = 品质.Get()) t->text = avatar.quality;
  if (auto* t = 战力.Get()) t->text = avatar.power;
  if (auto* t = 战力属性名.Get()) t->text = powerName;
  if (auto* t = 等级.Get()) t->text = std::to_string(avatar.level);
  if (auto* i = 头像.Get()) i->sprite = avatar.icon;
  // showStar picks the layout: the stars, or the power and level rows. The texts of the hidden
  // rows are filled all the same.
  screens::Show(战力容器.Get(), !avatar.showStar);
  screens::Show(等级容器.Get(), !avatar.showStar);
  if (StarDisplay* stars = 星级展示.Get()) {
    screens::Show(stars->GetGameObject(), avatar.showStar);
    stars->SetGrade(avatar.grade);
  }
}

void UpLevelOrUpgradePopup::Register(engine::ViewManager& views) {
  engine::PopupTemplate t;
  t.close = {true, true, true, false, true};
  t.build = Build;
  views.Register(PopupName, t);
}

// The new level comes before the old one here and in both callers. The two have the same type, so
// swapped arguments would compile and reverse the comparison.
void UpLevelOrUpgradePopup::Fill(progression::MilitaryKind kind, progression::HeroLevel newLevel,
                                 progression::HeroLevel oldLevel) {
  // Stored before the plates are set, because the callers read model_.before and model_.after
  // right after Fill, and Model() returns it later.
  model_ = progression::MilitaryResultModel::Build(kind, newLevel, oldLevel,
                                                   MilitaryBattleNumbers::Level1RecoverySpeed(kind));
  if (auto* t = 标题.Get()) t->text = model_.title;
  if (auto* t = 军事技能.Get()) {
    t->text = model_.skillText;
    // Visibility is set both ways, so a fill with skill text brings back a label that an earlier
    // fill without it had hidden.
    screens::Show(t->GetGameObject(), !model_.skillText.empty());
  }
}

void UpLevelOrUpgradePopup::SetSoldier(progression::MilitaryKind kind, progression::HeroLevel newLevel,
                                       progression::HeroLevel oldLevel) {
  Fill(kind, newLevel, oldLevel);
  if (auto* a = 之前的.Get()) a->SetData(model_.before, "战力");
  if (auto* a = 之后的.Get()) a->SetData(model_.after, "战力");
}

void UpLevelOrUpgradePopup::SetBuilding(progression::MilitaryKind kind, progression::HeroLevel newLevel,
                                        progression::HeroLevel oldLevel) {
  Fill(kind, newLevel, oldLevel);
  // A building's figure carries its own property name, looked up through the building that belongs
  // to the kind. Where there is none, the plates use the same label as for soldiers.
  const std::string power =
      progression::BuildingConfig::GetPropertyName(progression::MilitaryManager::GetBuildByMilitary(kind))
          .value_or("战力");
  if (auto* a = 之前的.Get()) a->SetData(model_.before, power);
  if (auto* a = 之后的.Get()) a->SetData(model_.after, power);
}

}  // namespace siege::shell
