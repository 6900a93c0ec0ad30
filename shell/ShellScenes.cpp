/*
 * Registers one builder function for each scene name, and the builders create the scene's objects
 * in code instead of loading a layout. The loading and home builders also make sure the back-key
 * handler exists. The loading builder reads the requested level, so SetRequestedLevel has to be
 * called before that scene is built to change where loading leads.
 */
#include "shell/ShellScenes.h"

#include <string>

#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionManager.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "shell/ApplicationManager.h"
#include "shell/ExitApp.h"
#include "shell/Loading.h"
#include "shell/LoadingUI.h"
#include "shell/MergeMain.h"
#include "shell/ShellUi.h"
#include "shell/home/HomeLayout.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectF;
using engine::TextAnchor;

// Shared by the whole process and empty until set; setting nullopt returns loading to its usual
// next scene.
std::optional<int> g_requestedLevel;

const Color kGoldText = Color::Rgb(0xFFE9A8);

void Backdrop(GameObject* canvas, const char* sprite) {
  ShellUi::AddImage(canvas, "Background", sprite, {0, 0, 1080, 1920});
}

// All parts are placed from y: at 420 the ribbon spans 420 to 610 and the subtitle starts at 620.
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
  // Both the loading and the home builder come through here, so a handler that already exists,
  // even an inactive one, ends the call and no second one is made.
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

  // Track and fill share one rectangle, so the gold bar lies exactly over its track as it grows
  // from 0.
  ShellUi::AddImage(canvas, "ProgressBack", "bar_bg", {140, 1480, 800, 72});
  engine::Image* fill = ShellUi::AddImage(canvas, "ProgressFill", "bar_gold", {140, 1480, 800, 72});
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillAmount = 0;
  engine::Text* percent = ShellUi::AddText(canvas, "ProgressText", "", 44, {140, 1568, 800, 64});
  percent->bold = true;
  ShellUi::AddText(canvas, "Hint", "正在整顿兵马，请稍候……", 36, {90, 1660, 900, 60},
                   TextAnchor::MiddleCenter, Color::Rgb(0xF3E6D0));

  // The bar and the percentage are assigned after the component is added, so they are not yet set
  // while AddComponent runs.
  auto* loading = canvas->AddComponent<Loading>();
  loading->image_Progress = fill;
  loading->text_Progress = percent;
  // A level asked for on the command line is played straight after loading.
  if (g_requestedLevel) {
    // Only the presence of a level matters here: it selects the scene after loading, the arena for
    // PVP and the section scene otherwise. The number itself stays in g_requestedLevel for
    // RequestedLevel to return. Without one, sceneName keeps the component's own value.
    loading->sceneName = battle::BattleEntry::IsPVP() ? battle::ExpeditionManager::ArenaSceneName
                                                     : battle::ExpeditionManager::SectionSceneName;
    // The home scene is skipped: its process start-up comes first.
    MergeMain::StartProcessReports(engine);
  }
}

void BuildTransition(engine::Engine&) {
  GameObject* canvas = ShellUi::MakeCanvas("LoadingUICanvas");
  Backdrop(canvas, "bg_home");
  Title(canvas, 420);
  ShellUi::AddImage(canvas, "TipPanel", "panel_dark", {90, 1500, 900, 150});
  engine::Text* tip =
      ShellUi::AddText(canvas, "Tip", "", 40, {120, 1510, 840, 130}, TextAnchor::MiddleCenter, kGoldText);
  // The label starts empty and is handed to LoadingUI as its text target.
  canvas->AddComponent<LoadingUI>()->TextContent = tip;
}

void BuildHome(engine::Engine& engine) {
  EnsureExitApp(engine);
  HomeLayout::Build(engine);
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
