/*
 * Builds the widget trees of the two dialogues, the story map and the biography popup in code, and
 * links them to the home page and the battle scene. Each template's build lambda adds a component
 * to the popup's container and stores the widgets it makes in that component's fields, so layout
 * lives here and behaviour in the component. Install fills three hooks; each makes sure the
 * templates are registered before it opens its popup. The two dialogue hooks then reach the
 * component through the popup's View, one feeding it at once, the other returning it to its
 * caller.
 */
#include "shell/story/StoryScreens.h"

#include <string>

#include "battle/scene/ExpeditionSceneMgr.h"
#include "campaign/story/BranchDialoguePlotManager.h"
#include "campaign/story/MainDialoguePlotManager.h"
#include "campaign/story/StoryMap.h"
#include "core/EventName.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ReferenceCanvas.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "shell/ShellUi.h"
#include "shell/home/HomeSeams.h"
#include "shell/rewards/RewardPopups.h"
#include "shell/story/StoryArt.h"
#include "shell/story/StoryMapScreen.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;

constexpr float kScreenW = engine::ReferenceCanvas::kWidth;
const Color kInk = Color::Rgb(0x4A3422);
const Color kCream = Color::Rgb(0xFFF3D6);

// Dark text for the light paper art. The outline is cleared after AddText, so the glyphs stay
// plain whatever outline that call gives.
engine::Text* Ink(GameObject* parent, const char* name, const std::string& text, float size,
                  const engine::RectF& r, TextAnchor anchor = TextAnchor::MiddleCenter) {
  engine::Text* t = ShellUi::AddText(parent, name, text, size, r, anchor, kInk);
  t->outline.reset();
  return t;
}

// The caption sits 30 units inside each end of the ribbon: for w = 1000 the ribbon spans x 120 to
// 880 and the text 150 to 850. The negative y lifts both above the panel's top edge. The text is
// returned so that a caller can fill it later, as the biography does.
engine::Text* Title(GameObject* c, float w, const std::string& text) {
  ShellUi::AddImage(c, "Ribbon", "ribbon", {120, -56, w - 240, 160});
  engine::Text* title = ShellUi::AddText(c, "Title", text, 58, {150, -44, w - 300, 120});
  title->bold = true;
  title->outline = Color::Rgb(0x7A2E12);
  return title;
}

// The click keeps a handle to the popup, not a pointer, so a click that outlives the popup finds
// null and does nothing. The engine is likewise looked up at click time. With clouds set, as for
// the map, closing also raises the cloud effect's event; the biography passes false.
void CloseMark(engine::Popup& p, GameObject* c, float w, bool clouds) {
  engine::Handle<engine::Popup> self(&p);
  ShellUi::AddButton(c, "CloseBtn", "icon_close", {w - 110, -30, 130, 130}, "", [self, clouds] {
    if (engine::Popup* popup = self.Get()) popup->Hide();
    if (clouds)
      if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->Events().Raise(core::EventName::云特效播放);
  });
}

// Only the Continue button moves a dialogue on; nothing else closes it.
engine::PopupTemplate DialogueBase() {
  engine::PopupTemplate t;
  t.close = engine::PopupCloseRules::None();
  t.animation = engine::PopupAnimation::Fade;
  t.overlayAlpha = 0.35f;
  return t;
}

// The click handler is left empty here. Both dialogue templates hand the returned button to their
// component as button_Continue.
engine::Button* ContinueButton(GameObject* c, float x, float y) {
  return ShellUi::AddButton(c, "ContinueBtn", "btn_yellow", {x, y, 300, 120}, "继续", {});
}

engine::PopupTemplate MainDialogueTemplate() {
  engine::PopupTemplate t = DialogueBase();
  t.build = [](engine::Popup& p) {
    GameObject* c = p.Container();
    constexpr float W = 1000, H = 560;
    // The offset goes to the box's centre, so H / 2 is added to keep 180 units between the
    // anchored screen edge and the box: 180 + 280 = 460. A change of H then leaves that margin
    // alone.
    c->GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {0, 180 + H / 2}, {W, H});
    auto* box = c->AddComponent<campaign::MainDialoguePlotManager>();
    box->popup = &p;
    // The scroll starts 60 down, so the advisor, placed at y -70, stands 130 above its top edge.
    // The scroll takes the taps that land on it, while the portrait lets them through.
    ShellUi::AddImage(c, "Scroll", "story_scroll", {0, 60, W, H - 60})->raycastTarget = true;
    ShellUi::AddImage(c, "Advisor", "hero_205", {40, -70, 220, 220})->raycastTarget = false;
    ShellUi::AddText(c, "Speaker", "军师", 40, {270, 20, 300, 70}, TextAnchor::MiddleLeft, kCream)->bold =
        true;
    box->text_Dialogue = Ink(c, "Dialogue", "", 46, {90, 170, W - 180, 220});
    box->button_Continue = ContinueButton(c, W - 380, H - 150);
  };
  return t;
}

engine::PopupTemplate BranchDialogueTemplate() {
  engine::PopupTemplate t = DialogueBase();
  t.build = [](engine::Popup& p) {
    GameObject* c = p.Container();
    constexpr float W = 1000, H = 720;
    c->GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {0, 160 + H / 2}, {W, H});
    auto* box = c->AddComponent<campaign::BranchDialoguePlotManager>();
    box->popup = &p;
    box->image_Left = ShellUi::AddImage(c, "Left", "", {20, 0, 300, 300});
    // Mirrors the left portrait: that one spans x 20 to 320, this one 680 to 980. Both reach down
    // to y 300, 40 past the top of the scroll added next, which overlaps their lower edge.
    box->image_Right = ShellUi::AddImage(c, "Right", "", {W - 320, 0, 300, 300});
    ShellUi::AddImage(c, "Scroll", "story_scroll", {0, 260, W, H - 260})->raycastTarget = true;
    box->text_Left =
        ShellUi::AddText(c, "LeftName", "", 44, {340, 190, 360, 80}, TextAnchor::MiddleLeft, kCream);
    // The name boxes overlap, left 340 to 700 and right 300 to 660. Opposite alignment keeps each
    // name beside its own portrait, so two short names don't meet.
    box->text_Right =
        ShellUi::AddText(c, "RightName", "", 44, {W - 700, 190, 360, 80}, TextAnchor::MiddleRight, kCream);
    box->text_Left->bold = box->text_Right->bold = true;
    box->text_Dialogue = Ink(c, "Dialogue", "", 46, {90, 330, W - 180, 220});
    box->button_Continue = ContinueButton(c, W - 380, H - 150);
  };
  return t;
}

// Areas in three columns, snaking down the map: chapter 1 top left.
engine::RectF AreaRect(int i, float mapW) {
  constexpr float kW = 270, kH = 196, kGapY = 24;
  // Odd rows run right to left, so each chapter lies next to the one before. Index 2 ends row 0 in
  // column 2, index 3 starts row 1 in column 2 - 0 = 2 right below it, and index 5 reaches column
  // 0.
  const int row = i / 3, col = row % 2 == 0 ? i % 3 : 2 - i % 3;
  // Three columns leave four equal gaps, the outer margins included: (920 - 810) / 4 = 27.5, so
  // the columns start at 27.5, 325 and 622.5. Rows step by 220 from y 40. Five rows end at 40 +
  // 880 + 196 = 1116, inside the map's 1180, and a sixth would run past it, so 15 areas is the
  // limit for these sizes.
  const float gap = (mapW - 3 * kW) / 4;
  return {gap + static_cast<float>(col) * (kW + gap), 40 + static_cast<float>(row) * (kH + kGapY), kW, kH};
}

engine::PopupTemplate MapTemplate() {
  engine::PopupTemplate t;
  t.close = {false, false, false, false, true};
  t.build = [](engine::Popup& p) {
    GameObject* c = p.Container();
    constexpr float W = 1000, H = 1600, MapW = 920, MapH = 1180;
    c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {W, H});
    ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
    Title(c, W, "主线剧情");
    // The manager gets its colours, areas and bar by plain assignment below. A new widget it needs
    // must be stored in a field here too.
    auto* map = c->AddComponent<MainPlotManager>();
    map->color_Current = Color::Rgb(0xFFC83D);
    map->color_Useable = Color::Rgb(0x8FD16A);
    map->color_Disable = Color::Rgb(0x8A8A8A);
    GameObject* areas = ShellUi::MakePanel(c, "MapAreas", {40, 150, MapW, MapH});
    ShellUi::AddImage(areas, "Map", "story_map", {0, 0, MapW, MapH});
    map->mapAreaParent = areas;
    // Areas are appended in chapter order, so mapAreaItems[i] belongs to chapter i + 1, the number
    // in the object's name.
    for (int i = 0; i < campaign::StoryMap::kChapters; ++i) {
      const engine::RectF r = AreaRect(i, MapW);
      engine::Button* b = ShellUi::AddButton(areas, "MapArea" + std::to_string(i + 1), "", r, "", {});
      GameObject* o = b->GetGameObject();
      // The land is the picture; the button's own plate would show at its corners.
      if (auto* plate = o->GetComponent<engine::Image>()) plate->color = Color(0, 0, 0, 0);
      auto* area = o->AddComponent<MapAreaItem>();
      area->button_AreaItem = b;
      area->image_Area = ShellUi::AddImage(o, "Land", "story_area", {0, 0, r.w, r.h});
      // The land fills the button's whole rect and takes the taps in place of the plate made
      // transparent above.
      area->image_Area.Get()->raycastTarget = true;
      area->text_Name = Ink(o, "Name", "", 36, {70, 10, r.w - 80, r.h - 20});
      area->text_Name.Get()->bold = true;
      // The cloud reaches 20 units past the land at the sides and 16 above and below, less than
      // the gaps of 27.5 and 24, so it doesn't cover a neighbour's land. Its image lets taps
      // through to the area. Cloud and red dot both start hidden.
      GameObject* cloud = ShellUi::MakePanel(o, "Cloud", {-20, -16, r.w + 40, r.h + 32});
      ShellUi::AddImage(cloud, "Image", "story_cloud", {0, 0, r.w + 40, r.h + 32})->raycastTarget = false;
      cloud->SetActive(false);
      GameObject* dot = ShellUi::MakePanel(o, "RedPoint", {r.w - 34, -8, 42, 42});
      ShellUi::AddImage(dot, "Image", "red_dot", {0, 0, 42, 42})->raycastTarget = false;
      dot->SetActive(false);
      map->mapAreaItems.emplace_back(area);
    }
    ShellUi::AddImage(c, "BarBack", "story_bar_back", {120, 1380, W - 240, 56});
    map->image_Bar = ShellUi::AddImage(c, "Bar", "story_bar", {126, 1386, W - 252, 44});
    // Horizontal fill lets progress be drawn by uncovering one full-width image. The bar lies 6
    // units inside its back on every side: 748 by 44 within 760 by 56.
    map->image_Bar.Get()->fillMethod = engine::FillMethod::Horizontal;
    Ink(c, "BarLabel", "天下一统进度", 38, {120, 1450, 400, 70}, TextAnchor::MiddleLeft);
    map->text_Bar = Ink(c, "BarText", "", 44, {W - 420, 1450, 300, 70}, TextAnchor::MiddleRight);
    map->text_Bar.Get()->bold = true;
    CloseMark(p, c, W, true);
  };
  return t;
}

engine::PopupTemplate BiographyTemplate() {
  engine::PopupTemplate t;
  t.close = {false, false, true, false, true};
  t.build = [](engine::Popup& p) {
    GameObject* c = p.Container();
    constexpr float W = 920, H = 1240;
    c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {W, H});
    ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
    auto* story = c->AddComponent<MainPlotStoryManager>();
    story->text_Title = Title(c, W, "");
    ShellUi::AddImage(c, "Paper", "story_scroll", {30, 130, W - 60, 560});
    story->text_Content = Ink(c, "Content", "", 42, {110, 170, W - 220, 480}, TextAnchor::UpperLeft);
    story->text_Content.Get()->lineSpacing = 1.25f;
    Ink(c, "RewardLabel", "传记奖励", 40, {60, 720, W - 120, 60})->bold = true;
    story->rewardContainer = ShellUi::MakePanel(c, "Rewards", {60, 790, W - 120, 240});
    // Both take buttons share one parent, kept as buttonParent, so they can be handled as a pair.
    // They mirror each other, x 80 to 440 and 480 to 840.
    GameObject* buttons = ShellUi::MakePanel(c, "Buttons", {0, 1060, W, 150});
    story->buttonParent = buttons;
    story->button_GetReward =
        ShellUi::AddButton(buttons, "GetReward", "btn_yellow", {80, 0, 360, 140}, "领取", {});
    story->button_GetRewardDouble =
        ShellUi::AddButton(buttons, "GetRewardDouble", "btn_green", {W - 440, 0, 360, 140}, "5倍领取", {});
    // The "广告" tag: this take plays a rewarded ad first.
    GameObject* doubled = story->button_GetRewardDouble.Get()->GetGameObject();
    // The tag sticks out 20 units to the right of the 360 wide button and 24 above it. It ignores
    // taps, so it doesn't block the button under it.
    engine::Image* tag = ShellUi::AddImage(doubled, "AdIcon", "btn_yellow", {270, -24, 110, 60});
    tag->raycastTarget = false;
    ShellUi::AddText(tag->GetGameObject(), "Text", "广告", 32, {0, 0, 110, 56})->bold = true;
    CloseMark(p, c, W, false);
  };
  return t;
}

}  // namespace

// The art comes first, so the sprite names used by the templates are known before a popup is
// built. AttachProgress registers the art as well, so StoryArt::Register has to bear repeated
// calls.
void StoryScreens::Register(engine::ViewManager& views) {
  StoryArt::Register();
  views.Register(MainDialoguePopup, MainDialogueTemplate());
  views.Register(BranchDialoguePopup, BranchDialogueTemplate());
  views.Register(campaign::StoryMap::PopupName, MapTemplate());
  views.Register(campaign::StoryMap::BiographyPopupName, BiographyTemplate());
}

void StoryScreens::EnsureRegistered() {
  RewardPopups::EnsureRegistered();
  engine::ViewManager& views = engine::ViewManager::Instance();
  // The map's template stands for all four, since Register adds them together. Asking the view
  // manager instead of keeping a static flag means a fresh manager gets its templates again.
  if (!views.HasTemplate(campaign::StoryMap::PopupName)) Register(views);
}

void StoryScreens::Install() {
  HomeSeams& seams = HomeSeams::Current();
  seams.startMainPlot = [](int chapterId, const std::vector<std::string>& lines,
                           std::function<void()> advance) {
    EnsureRegistered();
    engine::Popup* popup = engine::ViewManager::Instance().NewInstance(MainDialoguePopup);
    auto* box = popup ? popup->View<campaign::MainDialoguePlotManager>() : nullptr;
    if (box == nullptr) return;
    popup->Show();
    box->SetChapterID(chapterId);
    // The callback is in place before the lines are handed over, so the dialogue has it from its
    // first line on. If the popup or its component can't be had, the return above drops the
    // callback uncalled.
    box->onFirstTap = std::move(advance);
    box->SetPlotData(lines);
  };
  seams.showStoryMap = [] {
    EnsureRegistered();
    MainPlotManager::MainPlotClick();
  };
  // The battle gets the shown dialogue back and fills it itself, unlike the home page's seam
  // above. The result is null when the popup or its component can't be had, so the caller must
  // check it.
  battle::ExpeditionSceneMgr::createBranchDialogue =
      [](battle::ExpeditionSceneMgr&) -> campaign::BranchDialoguePlotManager* {
    EnsureRegistered();
    engine::Popup* popup = engine::ViewManager::Instance().NewInstance(BranchDialoguePopup);
    auto* box = popup ? popup->View<campaign::BranchDialoguePlotManager>() : nullptr;
    if (box) popup->Show();
    return box;
  };
}

void StoryScreens::AttachProgress(engine::Button& storyButton) {
  // The home page can show this bar before a story popup has been asked for, so the art is
  // registered here too.
  StoryArt::Register();
  GameObject* o = storyButton.GetGameObject();
  // The component is added before its image and text exist. This relies on its Start running after
  // they have been assigned at the end of this function.
  auto* progress = o->AddComponent<MainPlotButtonManager>();
  ShellUi::AddImage(o, "BarBack", "story_bar_back", {-4, 150, 120, 24})->raycastTarget = false;
  engine::Image* bar = ShellUi::AddImage(o, "Bar", "story_bar", {-1, 153, 114, 18});
  bar->raycastTarget = false;
  bar->fillMethod = engine::FillMethod::Horizontal;
  progress->image_Bar = bar;
  engine::Text* text = ShellUi::AddText(o, "Percent", "", 26, {-20, 170, 152, 36});
  // The text box, x -20 to 132, shares its centre, 56, with the bar's back, x -4 to 116, so the
  // percentage stays centred under the bar.
  text->bold = true;
  progress->text_Bar = text;
}

}  // namespace siege::shell
