/*
 * Hooks the hero and military screens into the home frame by handing RegisterHomePage a builder
 * for each tab. A builder runs Prepare first, so the pictures, popup templates and ticker are in
 * place before the panel is built. ShowPagePreview takes the same builder from FindHomePage and
 * runs it on a canvas of its own, so a tab must be installed before it can be previewed.
 */
#include "shell/heroes/HeroPages.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ui/ViewManager.h"
#include "shell/DialogPopups.h"
#include "shell/HomePages.h"
#include "shell/ShellUi.h"
#include "shell/heroes/HeroArt.h"
#include "shell/heroes/HeroDetailPanel.h"
#include "shell/heroes/HeroPanel.h"
#include "shell/heroes/HeroResultPopup.h"
#include "shell/heroes/ProgressionTicker.h"
#include "shell/military/MilitaryPanel.h"
#include "shell/military/MilitaryResultPopup.h"

namespace siege::shell {

namespace {

// What both pages need on the engine they are built on.
void Prepare() {
  HeroArt::Register();
  EnsureHeroAndMilitaryPopups();
  ProgressionTicker::Ensure(engine::Engine::Current());
}

}  // namespace

void EnsureHeroAndMilitaryPopups() {
  DialogPopups::EnsureRegistered();
  engine::ViewManager& views = engine::ViewManager::Instance();
  // The HasTemplate tests let this run again for each page built without registering a popup name
  // twice.
  if (!views.HasTemplate(HeroDetailPanel::PopupName)) HeroDetailPanel::Register(views);
  if (!views.HasTemplate(HeroUpLevelOrUpgradePopup::PopupName)) HeroUpLevelOrUpgradePopup::Register(views);
  if (!views.HasTemplate(UpLevelOrUpgradePopup::PopupName)) UpLevelOrUpgradePopup::Register(views);
}

void InstallHeroAndMilitaryPages() {
  HeroArt::Register();
  RegisterHomePage("武将", [](engine::GameObject& parent) {
    Prepare();
    return HeroPanel::Build(parent);
  });
  RegisterHomePage("军事", [](engine::GameObject& parent) {
    Prepare();
    return MilitaryPanel::Build(parent);
  });
  // The slots' ad unlocks run out in the app whether or not a page is open.
  if (engine::Engine* engine = engine::Engine::CurrentOrNull()) ProgressionTicker::Ensure(*engine);
}

bool ShowPagePreview(const std::string& tab) {
  const PageBuilder* build = FindHomePage(tab);
  if (!build) return false;
  engine::GameObject* root = ShellUi::MakeCanvas("PagePreview_" + tab, 300);
  ShellUi::AddImage(root, "Background", "bg_home", {0, 0, 1080, 1920})->raycastTarget = true;
  ShellUi::AddImage(root, "TitleRibbon", "ribbon", {240, 20, 600, 130});
  ShellUi::AddText(root, "Title", tab, 60, {240, 24, 600, 110})->bold = true;
  // The page body spans 170 to 1720 from the top (170 + 1550), which leaves 30 units before the
  // back button at 1750.
  engine::GameObject* body = ShellUi::MakePanel(root, "Page", {0, 170, 1080, 1550});
  (*build)(*body);
  // The button sits inside the canvas it destroys, so its callback holds a handle and tests it
  // instead of keeping a raw pointer.
  engine::Handle<engine::GameObject> self(root);
  ShellUi::AddButton(root, "返回", "btn_blue", {390, 1750, 300, 130}, "返回", [self] {
    if (self) self->GetEngine().Destroy(self.Get());
  });
  return true;
}

}  // namespace siege::shell
