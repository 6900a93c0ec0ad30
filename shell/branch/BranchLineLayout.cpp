/*
 * Builds the branch-line popup as a tree of game objects and hands its parts to the components
 * that drive it. Build has the engine instantiate BuildPopup, which makes the chapter map, the
 * play button, the star strip and the level details, and stores a handle to each part in
 * UIBranchLinePopup, UIBranchLineStarRewards or StarRewardItem. Texts and states here are mostly
 * placeholders, and the click listeners are added by those components once they run. The star
 * nodes are not made with the rest: the strip receives StarNode as a factory and calls it once per
 * reward row when it starts. Install connects the popup and its badge queries to the home page.
 */
#include "shell/branch/BranchLineLayout.h"

#include <string>
#include <vector>

#include "battle/data/ExpeditionConfig.h"
#include "campaign/branch/BranchLineManager.h"
#include "campaign/branch/BranchLineRules.h"
#include "campaign/guide/GuideTrigger.h"
#include "economy/rewards/RewardItem.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "shell/ShellUi.h"
#include "shell/branch/UIBranchLinePopup.h"
#include "shell/home/ChapterItem.h"
#include "shell/home/HomeLayout.h"
#include "shell/home/HomeSeams.h"
#include "shell/home/SectionItem.h"

namespace siege::shell {

namespace {

using battle::ExpeditionConfig;
using battle::SectionType;
using campaign::GuideId;
using engine::Color;
using engine::GameObject;
using engine::RectF;
using engine::TextAnchor;
using engine::Vec2;

const Color kInk = Color::Rgb(0x4A3422);
const Color kGold = Color::Rgb(0xFFE9A8);
constexpr float kPanelW = 1000, kPanelH = 1620;
constexpr float kMapW = 920, kMapH = 760;
// kNodeW is both a star node's width and the distance between neighbours. The content is kNodeW
// times the row count, and the strip's LayOut gets the pitch back by dividing that width by the
// count, so the two must keep agreeing.
constexpr float kNodeW = 190, kNodeH = 330;

// The id is stored as a plain int. OnEnterGame builds its settings key from the same int for the
// fight button, so the button must keep carrying that id.
void Trigger(GameObject* o, GuideId id) {
  o->AddComponent<campaign::GuideTrigger>()->SetValue(static_cast<int>(id));
}

// Dark text without an outline, for captions and descriptions. The reset drops whatever outline
// AddText may have given it.
engine::Text* Ink(GameObject* parent, const char* name, const std::string& text, float size, const RectF& r,
                  TextAnchor anchor = TextAnchor::MiddleCenter, Color color = kInk) {
  engine::Text* t = ShellUi::AddText(parent, name, text, size, r, anchor, color);
  t->outline.reset();
  return t;
}

// Returns an empty title that the popup fills in later. Text and ribbon are both centred for any
// width: at w = 1000 the ribbon spans 120 to 880 and the text 150 to 850, 30 inside it on each
// side.
engine::Text* Title(GameObject* parent, float w, float y) {
  ShellUi::AddImage(parent, "Ribbon", "ribbon", {120, y - 12, w - 240, 160});
  engine::Text* t = ShellUi::AddText(parent, "Title", "", 56, {150, y, w - 300, 120});
  t->bold = true;
  t->outline = Color::Rgb(0x7A2E12);
  return t;
}

// Alpha is out of 255, so 160 behind the popup is about 63% black and 120 behind the level details
// about 47%. The second use also keeps taps off the popup's own buttons while the details are
// open.
GameObject* Dim(GameObject* parent, const char* name, uint8_t alpha) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<engine::RectTransform>()->Stretch();
  auto* image = o->AddComponent<engine::Image>();
  image->color = Color(0, 0, 0, alpha);
  image->raycastTarget = true;  // the home page under it takes no taps
  return o;
}

// A reward cell: its icon and its amount.
economy::RewardItem* Cell(GameObject* parent, const std::string& name, const RectF& r) {
  // The parts scale with the rect: in a 180 × 210 cell the icon takes x 27 to 153 and y 6 to about
  // 136, and the amount starts at about 139. Icon and amount stay empty until UpdateRewardItem is
  // called on the cell.
  GameObject* cell = ShellUi::MakePanel(parent, name, r);
  // The cell also sits inside the claim buttons of a star node, so its images must let the tap
  // through to the button.
  ShellUi::AddImage(cell, "Back", "frame_q3", {0, 0, r.w, r.h})->raycastTarget = false;
  auto* item = cell->AddComponent<economy::RewardItem>();
  item->icon = ShellUi::AddImage(cell, "Icon", "", {r.w * 0.15f, 6, r.w * 0.7f, r.h * 0.62f});
  item->icon.Get()->raycastTarget = false;
  engine::Text* amount = ShellUi::AddText(cell, "Text", "", 30, {0, r.h * 0.66f, r.w, r.h * 0.32f});
  amount->bold = true;
  item->text = amount;
  return item;
}

// Where the nodes of a branch chapter sit on its map (one or two levels a chapter).
Vec2 NodeAt(int index, int count) {
  // A single level sits in the middle of the map at (460, 400). Otherwise levels alternate between
  // left and right, each pair 200 less in y than the one before: index 0 is at (250, 470), 1 at
  // (670, 340), 2 at (250, 270).
  if (count == 1) return {kMapW / 2, 400};
  return {index % 2 == 0 ? 250.0f : 670.0f, 470.0f - 130.0f * static_cast<float>(index % 2) -
                                                 200.0f * static_cast<float>(index / 2)};
}

// Makes one map page with its road and its level nodes. A chapter without branch levels still gets
// a page, since both loops simply run zero times.
ChapterItem* BranchPage(GameObject* chapters, int chapterId) {
  GameObject* page = ShellUi::MakePanel(chapters, "Chapter" + std::to_string(chapterId), {0, 0, kMapW, kMapH});
  auto* item = page->AddComponent<ChapterItem>();
  item->sectionType = SectionType::Branch;
  const int count = static_cast<int>(ExpeditionConfig::GetChpaterSecitons(chapterId, SectionType::Branch).size());
  for (int i = 1; i < count; ++i) {
    const Vec2 a = NodeAt(i - 1, count), b = NodeAt(i, count);
    // Four dots split the way between two nodes into five equal parts, so none lies on a node.
    // From (250, 470) to (670, 340) the first is centred on (334, 444); the 11 subtracted is half
    // of the dot's 22.
    for (int k = 1; k <= 4; ++k) {
      const float t = static_cast<float>(k) / 5;
      ShellUi::AddImage(page, "Step", "road_dot", {a.x + (b.x - a.x) * t - 11, a.y + (b.y - a.y) * t - 11, 22, 22});
    }
  }
  for (int i = 0; i < count; ++i) {
    SectionItem* node = HomeLayout::BuildNode(page, i, NodeAt(i, count));
    engine::Text* hint = ShellUi::AddText(node->GetGameObject(), "UnlockTip", "", 30, {-60, 172, 280, 44});
    hint->bold = true;
    node->解锁提示 = hint;
  }
  // Pages share one spot on the map, so each starts hidden and ShowChapter turns on the one that
  // matches the current chapter.
  page->SetActive(false);
  return item;
}

// Factory for one star node, called by the strip with its content as parent. It must add exactly
// one StarRewardItem, because the next call counts those to find its own place: with two nodes
// present the third lands at x = 380.
GameObject* StarNode(GameObject* parent) {
  // The strip's bar shares the parent: place by the nodes made so far.
  const int i = static_cast<int>(parent->GetComponentsInChildren<StarRewardItem>(true).size());
  GameObject* node =
      ShellUi::MakePanel(parent, "StarRewardItem" + std::to_string(i + 1), {i * kNodeW, 0, kNodeW, kNodeH});
  auto* item = node->AddComponent<StarRewardItem>();
  // The connector to the next node, along the strip's bar.
  ShellUi::AddImage(node, "Line", "bar_bg", {kNodeW / 2, 14, kNodeW, 16})->raycastTarget = false;
  // The gold bar covers the grey connector exactly, from this node's middle to the next one's.
  // StarRewardItem::Init sets its fillAmount, which only shows as a partial bar because of the
  // horizontal fill method.
  engine::Image* fill = ShellUi::AddImage(node, "LineFill", "bar_gold", {kNodeW / 2, 14, kNodeW, 16});
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->raycastTarget = false;
  item->m_FillImg = fill;
  engine::Image* badge = ShellUi::AddImage(node, "StarBg", "icon_star", {kNodeW / 2 - 34, -12, 68, 64});
  badge->raycastTarget = false;
  item->starNumBg = badge;
  engine::Text* number = ShellUi::AddText(node, "StarNum", "", 28, {kNodeW / 2 - 34, 2, 68, 40});
  number->bold = true;
  item->starNum = number;

  // Builds one claim slot, used for both the free and the ad reward. The glow reaches 12 beyond
  // the button on every side. The glow, lock and owned overlays are siblings of the button rather
  // than children, so Init can switch each one on its own.
  auto claimCell = [&](const char* name, float y, bool ad) {
    GameObject* glow = ShellUi::MakePanel(node, std::string(name) + "Glow", {12, y - 12, kNodeW - 24, 148});
    ShellUi::AddImage(glow, "Image", "signin_glow", {0, 0, kNodeW - 24, 148})->raycastTarget = false;
    engine::Button* button = ShellUi::AddButton(node, name, "", {24, y, kNodeW - 48, 124}, "", {});
    economy::RewardItem* cell = Cell(button->GetGameObject(), "RewardItem", {0, 0, kNodeW - 48, 124});
    if (ad) ShellUi::AddImage(button->GetGameObject(), "Ad", "shop_ad", {kNodeW - 96, -8, 52, 40})->raycastTarget = false;
    GameObject* lock = ShellUi::MakePanel(node, std::string(name) + "Lock", {24, y, kNodeW - 48, 124});
    ShellUi::AddImage(lock, "Shade", "", {0, 0, kNodeW - 48, 124})->color = Color(0, 0, 0, 120);
    ShellUi::AddImage(lock, "Icon", "icon_lock", {(kNodeW - 48) / 2 - 26, 34, 52, 56});
    // The overlays cover the button but must not catch the tap: a tap on a locked or owned reward
    // still has to reach it, so that the claim can answer with a tip.
    for (engine::Image* im : lock->GetComponentsInChildren<engine::Image>(true)) im->raycastTarget = false;
    GameObject* owned = ShellUi::MakePanel(node, std::string(name) + "Owned", {24, y, kNodeW - 48, 124});
    ShellUi::AddImage(owned, "Shade", "", {0, 0, kNodeW - 48, 124})->color = Color(0, 0, 0, 110);
    ShellUi::AddImage(owned, "Tick", "node_cleared", {(kNodeW - 48) / 2 - 30, 30, 60, 60});
    for (engine::Image* im : owned->GetComponentsInChildren<engine::Image>(true)) im->raycastTarget = false;
    struct Parts {
      engine::Button* button;
      economy::RewardItem* cell;
      GameObject *glow, *lock, *owned;
    };
    return Parts{button, cell, glow, lock, owned};
  };
  // The slots stack without touching: the free one covers y 66 to 190 and the ad one 200 to 324,
  // inside the node's 330.
  const auto free = claimCell("NorBtn", 66, false);
  const auto ad = claimCell("ADBtn", 200, true);
  item->m_NorBtn = free.button;
  item->normalRewardItem = free.cell;
  item->普通特效 = free.glow;
  item->m_Lock = free.lock;
  item->ownedObj = free.owned;
  item->m_ADBtn = ad.button;
  item->adRewardItem = ad.cell;
  item->广告特效 = ad.glow;
  item->m_Lock_AD = ad.lock;
  item->ownedObj_AD = ad.owned;
  return node;
}

void BuildStarStrip(GameObject* panel) {
  GameObject* strip = ShellUi::MakePanel(panel, "StarRewards", {30, 1140, kPanelW - 60, 450});
  ShellUi::AddImage(strip, "BG", "panel_dark", {0, 0, kPanelW - 60, 450});
  auto* stars = strip->AddComponent<UIBranchLineStarRewards>();
  ShellUi::AddText(strip, "Caption", "星级奖励", 40, {30, 14, 300, 60}, TextAnchor::MiddleLeft, kGold)->bold = true;
  ShellUi::AddImage(strip, "StarIcon", "icon_star", {kPanelW - 330, 12, 60, 58});
  engine::Text* count =
      ShellUi::AddText(strip, "StarNum", "", 40, {kPanelW - 260, 14, 180, 60}, TextAnchor::MiddleLeft, kGold);
  count->bold = true;
  stars->m_StarNumText = count;

  // The viewport is 14 taller than a node and the content starts 14 down. The star badge begins at
  // -12 within its node, so it lands at 2 and the mask does not cut its top off.
  GameObject* viewport = ShellUi::MakePanel(strip, "Viewport", {20, 96, kPanelW - 100, kNodeH + 14});
  viewport->AddComponent<engine::RectMask>();
  auto* scroll = viewport->AddComponent<engine::ScrollView>();
  scroll->horizontal = true;
  scroll->vertical = false;
  const int rows = static_cast<int>(ExpeditionConfig::GetAllBranchRewards().size());
  GameObject* content = ShellUi::MakePanel(viewport, "Content", {0, 14, kNodeW * rows, kNodeH});
  scroll->content = content->GetComponent<engine::RectTransform>();
  stars->rewardContent = content;
  // Handed over as a function, not a built node; the strip instantiates it once per row.
  stars->rewardItem = StarNode;
  // The bar's start, and the part of it up to the stars reached (laid out once the nodes exist).
  engine::Image* start = ShellUi::AddImage(viewport, "StartFill", "bar_gold", {0, 28, kNodeW / 2, 16});
  start->fillMethod = engine::FillMethod::Horizontal;
  start->raycastTarget = false;
  stars->m_StartFill = start;
  GameObject* current = GameObject::Create("CurrentFill", content);
  auto* rect = current->AddComponent<engine::RectTransform>();
  // Starts with no width; LayOut sets it later. The height must stay 16 to match the connectors:
  // those run from 14 to 30, so their middle is 22 down, which is where kFillY puts this bar.
  rect->Place({0, 1}, {0, UIBranchLineStarRewards::kFillY}, {0, 16});
  current->AddComponent<engine::Image>()->sprite = "bar_gold";
  current->GetComponent<engine::Image>()->raycastTarget = false;
  stars->m_CurrentFill = rect;
}

// The details hang from the view and not from the popup's panel, so their backdrop stretches over
// the whole view.
void BuildSectionInfo(GameObject* view, UIBranchLinePopup& popup) {
  GameObject* info = GameObject::Create("SectionInfo", view);
  info->AddComponent<engine::RectTransform>()->Stretch();
  Dim(info, "Backdrop", 120);
  constexpr float W = 900, H = 1100;
  GameObject* panel = ShellUi::MakePanel(info, "Panel", {90, 400, W, H});
  ShellUi::AddImage(panel, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
  popup.sectionName = Title(panel, W, -20);
  Ink(panel, "TargetCaption", "关卡目标", 42, {60, 160, 400, 60}, TextAnchor::MiddleLeft)->bold = true;
  engine::Text* mission = Ink(panel, "MissionDes", "", 38, {60, 230, W - 120, 130}, TextAnchor::UpperLeft);
  Trigger(mission->GetGameObject(), GuideId::支线_目标);
  popup.missionDes = mission;
  Ink(panel, "RewardCaption", "关卡奖励", 42, {60, 390, 400, 60}, TextAnchor::MiddleLeft)->bold = true;
  GameObject* rewards = ShellUi::MakePanel(panel, "Rewards", {60, 470, W - 120, 220});
  Trigger(rewards, GuideId::支线_奖励);
  // Four cells 195 apart end at 765, within the 780 of the row. InitSectionInfo hides the cells a
  // level has no reward for.
  for (int i = 0; i < BranchLineLayout::kRewardCells; ++i)
    popup.rewardItems.push_back(Cell(rewards, "RewardItem" + std::to_string(i + 1), {i * 195.0f, 0, 180, 210}));
  // The start and ad buttons share one rect on purpose; InitSectionInfo shows exactly one of them.
  engine::Button* start = ShellUi::AddButton(panel, "StartBtn", "btn_green", {250, 800, 400, 140},
                                             UIBranchLinePopup::kStartLabel, {});
  Trigger(start->GetGameObject(), GuideId::支线_开战按钮);
  popup.开始按钮 = start;
  engine::Button* ad =
      ShellUi::AddButton(panel, "ADBtn", "btn_yellow", {250, 800, 400, 140}, UIBranchLinePopup::kAdLabel, {});
  ShellUi::AddImage(ad->GetGameObject(), "Ad", "shop_ad", {-30, -24, 80, 60})->raycastTarget = false;
  popup.广告按钮 = ad;
  popup.infoCloseBtn = ShellUi::AddButton(panel, "CloseBtn", "icon_close", {W - 100, 20, 80, 80}, "", {});
  info->SetActive(false);
  popup.sectionInfoUI = info;
}

// The root stays active and only the view is hidden, so the popup component on the root can run
// while nothing shows. The parent argument is ignored because the root is a canvas of its own.
GameObject* BuildPopup(GameObject*) {
  GameObject* root = ShellUi::MakeCanvas("UIBranchLinePopup", BranchLineLayout::kSortingOrder);
  auto* popup = root->AddComponent<UIBranchLinePopup>();
  GameObject* view = GameObject::Create("View", root);
  view->AddComponent<engine::RectTransform>()->Stretch();
  Dim(view, "Backdrop", 160);
  GameObject* panel = ShellUi::MakePanel(view, "Panel", {40, 140, kPanelW, kPanelH});
  ShellUi::AddImage(panel, "BG", "panel", {0, 0, kPanelW, kPanelH})->raycastTarget = true;

  GameObject* map = ShellUi::MakePanel(panel, "Map", {40, 170, kMapW, kMapH});
  popup->mapIcon = ShellUi::AddImage(map, "MapIcon", "chapter_bg_01", {0, 0, kMapW, kMapH});
  popup->mapIcon.Get()->raycastTarget = false;
  map->AddComponent<engine::RectMask>();
  auto* scroll = map->AddComponent<engine::ScrollView>();
  GameObject* chapters = ShellUi::MakePanel(map, "Chapters", {0, 0, kMapW, kMapH});
  scroll->content = chapters->GetComponent<engine::RectTransform>();
  popup->scrollRect = scroll;
  const int chapterCount = ExpeditionConfig::GetMaxChapterId(SectionType::Branch);
  // Chapter ids are taken to run from 1 to the highest without gaps. The popup's Awake walks this
  // list, so it has to be filled by the time Awake runs.
  for (int c = 1; c <= chapterCount; ++c) popup->chapters.push_back(BranchPage(chapters, c));
  popup->m_ChapterName = Title(panel, kPanelW, 10);

  engine::Button* play = ShellUi::AddButton(panel, "PlayBtn", "btn_yellow", {290, 960, 420, 140},
                                            campaign::BranchLineRules::kFight, {});
  Trigger(play->GetGameObject(), GuideId::支线_开始按钮);
  popup->playBtn = play;
  popup->closeBtn = ShellUi::AddButton(panel, "CloseBtn", "icon_close", {kPanelW - 110, 30, 84, 84}, "", {});
  BuildStarStrip(panel);
  BuildSectionInfo(view, *popup);
  view->SetActive(false);
  popup->view = view;
  return root;
}

}  // namespace

// Returns nullptr without a running engine or when the root cannot be made; the caller then shows
// nothing.
UIBranchLinePopup* BranchLineLayout::Build() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (!engine) return nullptr;
  GameObject* root = engine->Instantiate(BuildPopup);
  return root ? root->GetComponent<UIBranchLinePopup>() : nullptr;
}

void BranchLineLayout::Install() {
  HomeSeams& seams = HomeSeams::Current();
  // The lambdas capture nothing and read the records and reward table at each call, so a badge
  // query reflects the state of that moment and not of the time of Install.
  seams.showBranchLine = [](bool animate) { UIBranchLinePopup::OnShowBranchLinePopup(animate); };
  seams.branchSeenIsCurrent = [] { return campaign::BranchLineManager::是否有支线新关卡展示红点记录(); };
  seams.branchStarRewardClaimable = [] {
    return campaign::BranchLineManager::IsCanGetReward(ExpeditionConfig::GetAllBranchRewards());
  };
}

}  // namespace siege::shell
