#include "shell/ShellScenes.h"

#include <string>

#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionManager.h"
#include "core/NumberDisplayUtils.h"
#include "core/ValueControl.h"
#include "economy/CurrencyDisplay.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "shell/ApplicationManager.h"
#include "shell/ExitApp.h"
#include "shell/Loading.h"
#include "shell/LoadingUI.h"
#include "shell/MergeMain.h"
#include "shell/ShellUi.h"
#include "shell/heroes/HeroPages.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectF;
using engine::TextAnchor;

std::optional<int> g_requestedLevel;

const Color kGoldText = Color::Rgb(0xFFE9A8);
const Color kInkText = Color::Rgb(0x5E3A1C);

void Backdrop(GameObject* canvas, const char* sprite) {
  ShellUi::AddImage(canvas, "Background", sprite, {0, 0, 1080, 1920});
}

void Title(GameObject* canvas, float y) {
  ShellUi::AddImage(canvas, "TitleRibbon", "ribbon", {120, y, 840, 190});
  engine::Text* title = ShellUi::AddText(canvas, "Title", "三国攻城", 96, {120, y + 10, 840, 150},
                                         TextAnchor::MiddleCenter, kGoldText);
  title->bold = true;
  title->outline = Color::Rgb(0x7A2E12);
  title->outlineWidth = 6;
  ShellUi::AddText(canvas, "Subtitle", "群雄逐鹿 · 攻城略地", 44, {120, y + 200, 840, 70});
}

// A kept object with the back-key handler, made once per process run.
void EnsureExitApp(engine::Engine& engine) {
  if (ExitApp::Instance() || engine.FindObjectOfType<ExitApp>(true)) return;
  GameObject* o = engine.CreateObject("ExitApp");
  o->AddComponent<ExitApp>();
  engine.DontDestroyOnLoad(o);
}

void BuildLoading(engine::Engine& engine) {
  GameObject* manager = GameObject::Create("ApplicationManager");
  manager->AddComponent<ApplicationManager>();
  EnsureExitApp(engine);

  GameObject* canvas = ShellUi::MakeCanvas("LoadingCanvas");
  Backdrop(canvas, "bg_home");
  Title(canvas, 420);

  ShellUi::AddImage(canvas, "ProgressBack", "bar_bg", {140, 1480, 800, 72});
  engine::Image* fill = ShellUi::AddImage(canvas, "ProgressFill", "bar_gold", {140, 1480, 800, 72});
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillAmount = 0;
  engine::Text* percent = ShellUi::AddText(canvas, "ProgressText", "", 44, {140, 1568, 800, 64});
  percent->bold = true;
  ShellUi::AddText(canvas, "Hint", "正在整顿兵马，请稍候……", 36, {90, 1660, 900, 60},
                   TextAnchor::MiddleCenter, Color::Rgb(0xF3E6D0));

  auto* loading = canvas->AddComponent<Loading>();
  loading->image_Progress = fill;
  loading->text_Progress = percent;
  // A level asked for on the command line is played straight after loading.
  if (g_requestedLevel) loading->sceneName = battle::ExpeditionManager::SectionSceneName;
}

void BuildTransition(engine::Engine&) {
  GameObject* canvas = ShellUi::MakeCanvas("LoadingUICanvas");
  Backdrop(canvas, "bg_home");
  Title(canvas, 420);
  ShellUi::AddImage(canvas, "TipPanel", "panel_dark", {90, 1500, 900, 150});
  engine::Text* tip =
      ShellUi::AddText(canvas, "Tip", "", 40, {120, 1510, 840, 130}, TextAnchor::MiddleCenter, kGoldText);
  canvas->AddComponent<LoadingUI>()->TextContent = tip;
}

// A counter on the label that shows the balance from the first frame on.
void AddCurrencyDisplay(engine::Text* label, engine::Image* icon, economy::Currency currency) {
  label->text = core::NumberDisplayUtils::Short(
      static_cast<int64_t>(economy::PlayerAssetsManager::Instance().GetFinancial(currency)));
  auto* display = label->GetGameObject()->AddComponent<economy::CurrencyDisplay>();
  display->text = label;
  display->image = icon;
  display->currencyId = currency;
  display->autoUpdate = true;
}

void BuildHome(engine::Engine& engine) {
  EnsureExitApp(engine);
  GameObject* root = ShellUi::MakeCanvas("MergeMain");
  root->AddComponent<MergeMain>();
  Backdrop(root, "bg_home");

  // Currency bar: both counters follow the stored balances.
  ShellUi::AddImage(root, "TopPanel", "panel_dark", {20, 40, 1040, 130});
  engine::Image* goldIcon = ShellUi::AddImage(root, "GoldIcon", "icon_gold", {50, 65, 80, 80});
  engine::Text* gold = ShellUi::AddText(root, "GoldText", "", 44, {145, 65, 260, 80}, TextAnchor::MiddleLeft);
  gold->bold = true;
  AddCurrencyDisplay(gold, goldIcon, economy::Currency::Gold);
  engine::Image* diamondIcon = ShellUi::AddImage(root, "DiamondIcon", "icon_diamond", {430, 65, 80, 80});
  engine::Text* diamond =
      ShellUi::AddText(root, "DiamondText", "", 44, {525, 65, 260, 80}, TextAnchor::MiddleLeft);
  diamond->bold = true;
  AddCurrencyDisplay(diamond, diamondIcon, economy::Currency::Diamond);
  ShellUi::AddImage(root, "SettingsIcon", "icon_settings", {950, 65, 80, 80});

  ShellUi::AddImage(root, "ChapterRibbon", "ribbon", {190, 250, 700, 150});
  engine::Text* chapter =
      ShellUi::AddText(root, "ChapterText", "第 " + std::to_string(core::ValueControl::GameLevel()) + " 关",
                       60, {190, 260, 700, 110}, TextAnchor::MiddleCenter, kGoldText);
  chapter->bold = true;

  ShellUi::AddImage(root, "InfoPanel", "panel", {90, 720, 900, 520});
  engine::Text* heading =
      ShellUi::AddText(root, "InfoTitle", "主城", 64, {90, 760, 900, 90}, TextAnchor::MiddleCenter, kInkText);
  heading->bold = true;
  heading->outline.reset();
  engine::Text* body =
      ShellUi::AddText(root, "InfoBody", "点击下方「出征」进入下一关。\n商店即将开放，敬请期待！", 42,
                       {150, 880, 780, 280}, TextAnchor::UpperCenter, kInkText);
  body->outline.reset();

  ShellUi::AddButton(root, "PlayButton", "btn_yellow", {290, 1400, 500, 170}, "出征", [] {
    battle::BattleEntry::SetLevelID(core::ValueControl::GameLevel(), battle::SectionType::Main);
    battle::ExpeditionManager::OnEneterSectionScene();
  });
  // The hero and military pages, until the home frame's tabs lead to them.
  ShellUi::AddButton(root, "HeroButton", "btn_blue", {140, 1640, 360, 140}, "武将",
                     [] { ShowPagePreview("武将"); });
  ShellUi::AddButton(root, "MilitaryButton", "btn_blue", {580, 1640, 360, 140}, "军事",
                     [] { ShowPagePreview("军事"); });
}

}  // namespace

void ShellScenes::Register(engine::Engine& engine) {
  engine.Scenes().Register(kLoading, BuildLoading);
  engine.Scenes().Register(kLoadingUI, BuildTransition);
  engine.Scenes().Register(kHome, BuildHome);
}

void ShellScenes::SetRequestedLevel(std::optional<int> level) { g_requestedLevel = level; }
std::optional<int> ShellScenes::RequestedLevel() { return g_requestedLevel; }

}  // namespace siege::shell
