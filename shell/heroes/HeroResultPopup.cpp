/*
 * Lays out the popup that presents a hero's result and fills it with data. Register stores Build
 * as the template's builder; Build creates the widgets with empty texts and placeholder pictures
 * and hands their handles to the HeroUpLevelOrUpgradePopup component it adds. SetData then asks
 * HeroUpLevelOrUpgradeView for the finished values and copies them over, so the rules for what to
 * show stay out of this code.
 */
#include "shell/heroes/HeroResultPopup.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "progression/HeroUpLevelOrUpgradeView.h"
#include "shell/ShellUi.h"
#include "shell/heroes/ScreenKit.h"
#include "shell/heroes/StarDisplay.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;

constexpr float W = 900, H = 1180;

void Build(engine::Popup& p) {
  GameObject* c = p.Container();
  c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {W, H});
  ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
  // The ribbon is centred, with 130 units free on both sides (130 + 640 + 130 = 900), and starts
  // 60 above the panel's top edge.
  ShellUi::AddImage(c, "Ribbon", "ribbon", {130, -60, W - 260, 170});
  engine::Text* title = ShellUi::AddText(c, "标题", "", 60, {150, -48, W - 300, 130});
  title->bold = true;
  title->outline = Color::Rgb(0x7A2E12);
  auto* view = c->AddComponent<HeroUpLevelOrUpgradePopup>();
  view->标题 = title;

  // The card.
  view->品质背景 = ShellUi::AddImage(c, "品质背景", "soldiers_icon_q1", {60, 140, 340, 425});
  view->卡片图片 = ShellUi::AddImage(c, "卡片图片", "", {80, 160, 300, 300});
  view->框框 = ShellUi::AddImage(c, "框框", "public_icon_kpkuang_q1", {60, 140, 340, 425});
  view->品质 = ShellUi::AddText(c, "品质", "", 40, {60, 470, 340, 70});

  // Level or stars.
  GameObject* level = ShellUi::MakePanel(c, "等级容器", {440, 150, 400, 90});
  screens::Label(level, "Lv", "等级", 44, {0, 0, 140, 90}, TextAnchor::MiddleLeft);
  view->等级 =
      screens::Label(level, "等级", "", 64, {140, 0, 260, 90}, TextAnchor::MiddleLeft, Color::Rgb(0xC2410C));
  view->等级容器 = level;
  // Takes the same area as the level panel above; SetData switches each of the two by its own flag
  // from the view data.
  view->星级展示 = StarDisplay::Build(c, {440, 165, 380, 64}, 64);

  // Stats and their gains.
  const char* names[] = {"武力", "统筹", "行军"};
  // Rows are 95 apart, so the three stats start at 270, 365 and 460. The order of names must match
  // that of the stats and increases arrays in the view data, because SetData fills them by index
  // alone.
  for (int i = 0; i < 3; ++i) {
    const float y = 270 + i * 95.0f;
    screens::Plate(c, std::string(names[i]) + "Back", {440, y, 400, 80}, Color::Rgb(0xFFF6E2, 220), 20);
    screens::Label(c, std::string(names[i]) + "Name", names[i], 40, {460, y, 120, 80});
    view->stats[static_cast<size_t>(i)] = screens::Label(c, names[i], "", 44, {580, y, 130, 80});
  }
  // The gains get a parent of their own so one switch hides all three. It covers the container
  // from its origin, so they use the same coordinates as the stat rows and line up with them.
  GameObject* gains = ShellUi::MakePanel(c, "Increases", {0, 0, W, H});
  for (int i = 0; i < 3; ++i)
    view->increases[static_cast<size_t>(i)] =
        screens::Label(gains, std::string(names[i]) + "增加", "", 40, {710, 270 + i * 95.0f, 130, 80},
                       TextAnchor::MiddleLeft, Color::Rgb(0x2D8B28));
  view->increaseGroup = gains;

  // The skill.
  screens::Plate(c, "SkillBack", {60, 600, W - 120, 380}, Color::Rgb(0xFFF6E2, 220), 26);
  view->技能图标 = ShellUi::AddImage(c, "技能图标", "", {90, 630, 130, 130});
  view->技能名称 = screens::Label(c, "技能名称", "", 46, {250, 640, 560, 70});
  engine::Text* desc = screens::Label(c, "技能描述", "", 36, {90, 780, W - 180, 190}, TextAnchor::UpperLeft);
  desc->lineSpacing = 1.3f;
  view->技能描述 = desc;
  screens::Label(c, "Hint", "点击任意处关闭", 34, {0, 1040, W, 70}, TextAnchor::MiddleCenter,
                 Color::Rgb(0x8A6A48));
}

}  // namespace

void HeroUpLevelOrUpgradePopup::Register(engine::ViewManager& views) {
  engine::PopupTemplate t;
  t.close = {true, true, true, false, true};
  t.build = Build;
  views.Register(PopupName, t);
}

// Expects the handles set by Build; a widget that is gone is skipped and the rest are still
// filled. It rewrites each value, so an earlier hero's data does not linger when the popup is used
// again.
void HeroUpLevelOrUpgradePopup::SetData(int heroId, progression::HeroLevel newLevel,
                                        progression::HeroLevel oldLevel) {
  const auto v = progression::HeroUpLevelOrUpgradeView::SetData(heroId, newLevel, oldLevel);
  if (auto* t = 标题.Get()) t->text = v.标题;
  if (auto* t = 品质.Get()) t->text = v.品质;
  if (auto* i = 品质背景.Get()) i->sprite = v.品质背景Sprite;
  if (auto* i = 框框.Get()) i->sprite = v.框框Sprite;
  // The card picture is looked up under the icon's name with "_f" added, while the other sprites
  // use the view's names unchanged.
  if (auto* i = 卡片图片.Get()) i->sprite = v.卡片Icon + "_f";
  if (auto* t = 技能名称.Get()) t->text = v.技能名称;
  if (auto* i = 技能图标.Get()) i->sprite = v.技能图标;
  if (auto* t = 技能描述.Get()) t->text = v.技能描述;
  for (size_t i = 0; i < 3; ++i) {
    if (auto* t = stats[i].Get()) t->text = std::to_string(v.stats[i]);
    if (auto* t = increases[i].Get()) t->text = v.increases[i];
  }
  screens::Show(increaseGroup.Get(), v.showIncreases);
  screens::Show(等级容器.Get(), v.show等级容器);
  if (auto* t = 等级.Get()) t->text = std::to_string(v.等级);
  if (StarDisplay* stars = 星级展示.Get()) {
    screens::Show(stars->GetGameObject(), v.show星级展示);
    // The grade is passed on only when the stars are shown; the level text above is written even
    // while its panel is hidden.
    if (v.show星级展示) stars->SetGrade(v.grade);
  }
}

}  // namespace siege::shell
