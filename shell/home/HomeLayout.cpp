/*
 * Builds the whole home screen in one pass: a canvas with the camp page, up to four further tab
 * pages, the currency bar, the tab bar, the debug panel and the overlays. Small static helpers
 * create each object, attach its components and store child pointers in their fields, and Build
 * joins the results through MergeUI and MainEntranceUI. Creation order matters twice over: later
 * siblings are drawn above earlier ones, and later steps need the pointers of earlier ones. Some
 * links are made by looking up object names with Find, so those names are part of the wiring.
 */
#include "shell/home/HomeLayout.h"

#include <cmath>
#include <string>
#include <vector>

#include "battle/data/ExpeditionConfig.h"
#include "campaign/ExpeditionStaminaMgr.h"
#include "campaign/guide/GuideTrigger.h"
#include "core/NumberDisplayUtils.h"
#include "economy/CurrencyDisplay.h"
#include "economy/PlayerAssetsManager.h"
#include "economy/signin/ActivityManager.h"
#include "economy/signin/SignInButtonManager.h"
#include "economy/signin/SignInManager.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "shell/ButtonAudioMgr.h"
#include "shell/DialogAlert.h"
#include "shell/HomePages.h"
#include "shell/MergeMain.h"
#include "shell/SettingButton.h"
#include "shell/ShellUi.h"
#include "shell/UIPageChangeTween.h"
#include "shell/guide/GuidesSetMgr.h"
#include "shell/guide/OlderGuide.h"
#include "shell/home/ChapterItem.h"
#include "shell/home/GMControl.h"
#include "shell/home/HomeArt.h"
#include "shell/home/HomeSeams.h"
#include "shell/home/HomeTips.h"
#include "shell/home/LevelIndicatorPanel.h"
#include "shell/home/MainEntranceUI.h"
#include "shell/home/MergeUI.h"
#include "shell/home/PanelMain.h"
#include "shell/home/RedDotView.h"
#include "shell/home/SectionItem.h"
#include "shell/home/TabGroup.h"
#include "shell/home/TabLockTips.h"
#include "shell/home/TopPanel.h"
#include "shell/story/StoryScreens.h"
#include "shell/rewards/RewardFlyIn.h"
#include "shell/rewards/看广告获取资源弹窗.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectF;
using engine::TextAnchor;
using engine::Vec2;

const Color kGoldText = Color::Rgb(0xFFE9A8);
const Color kPlate = Color::Rgb(0x1E1630, 200);

// The currency bar starts at 36 and is 134 high, so it ends at 170; pages of other tabs begin 5
// units lower.
constexpr float kTopBarBottom = 175;
// 1740 + 180 = 1920, so the bar ends exactly at the bottom of the 1080 x 1920 layout. Change both
// numbers together.
constexpr float kTabBarTop = 1740, kTabBarHeight = 180;

// A child centred on its parent's centre plus offset (y up), so it follows the parent's size.
GameObject* Centred(GameObject* parent, const std::string& name, Vec2 offset, Vec2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, offset, size);
  return o;
}

// Takes no size because the child stretches with its parent. Used for layers that must match
// whatever they lie on, such as the tab glow, the tab cover and the clouds.
GameObject* Filling(GameObject* parent, const std::string& name) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<engine::RectTransform>()->Stretch();
  return o;
}

// A flat coloured plate without a sprite. It ignores taps by default so that it can't swallow
// those meant for something else; BuildTab turns raycastTarget back on through the returned image
// where the plate itself must be tappable.
engine::Image* Plain(GameObject* o, Color color, float radius) {
  auto* image = o->AddComponent<engine::Image>();
  image->color = color;
  image->cornerRadius = radius;
  image->raycastTarget = false;
  return image;
}

// Puts the text on o itself instead of making a child for it, so callers pass an object already
// placed for the text and can fetch the Text or RectTransform from that same object.
engine::Text* Label(GameObject* o, const std::string& text, float size, Color color = engine::colors::White) {
  engine::Text* t = ShellUi::AddLabel(o, text, size, TextAnchor::MiddleCenter, color);
  t->bold = true;
  return t;
}

// The badge of a button or tab: a pulsing red dot at its top right, kept by its rule.
void AddRedDot(GameObject* owner, RedDots dot, Vec2 offset) {
  GameObject* point = Centred(owner, RedDotUtils::kDotChild, offset, {40, 40});
  point->AddComponent<engine::Image>()->sprite = "red_dot";
  point->GetComponent<engine::Image>()->raycastTarget = false;
  point->AddComponent<RedPointTween>();
  // The dot starts hidden. Its rule sits on the owner, not on the dot, so the component that holds
  // the dot does not live on the object being hidden.
  point->SetActive(false);
  auto* view = owner->AddComponent<RedDotView>();
  view->dot = dot;
  view->dotObj = point;
}

// ---- camp page --------------------------------------------------------------

// Where the nodes of a chapter sit on its map: a winding road from the bottom
// of the map up, three nodes a row, turning at each end.
std::vector<Vec2> NodePositions(int chapter, int count) {
  std::vector<Vec2> out;
  for (int i = 0; i < count; ++i) {
    const int row = i / 3, col = i % 3;
    // Odd rows run right to left, so the road turns instead of jumping back. With i = 2 the node
    // is in column 2 of row 0; i = 3 gives row 1, col 0, x = 2, directly above it; i = 5 ends that
    // row at x = 0.
    const int x = row % 2 == 0 ? col : 2 - col;
    // The sideways shift is at most 34 either way and depends only on chapter and index, so a map
    // looks the same each time it is built while chapters differ from one another.
    const float wobble = float(std::sin(chapter * 1.7 + i * 2.3)) * 34;
    // y counts downwards here, so each row is 215 higher on screen, and the middle column is
    // lifted another 40 to bend the road. Leaving out the wobble, i = 0 lands at (210, 1200), i =
    // 1 at (540, 1160) and i = 3 at (870, 985).
    out.push_back({210 + x * 330.0f + wobble, 1200 - row * 215.0f + (x == 1 ? -40 : 0)});
  }
  return out;
}

}  // namespace

// Builds one level node centred on the given map point: half of 160 x 170 is taken off to get the
// top left corner. All child rectangles below are relative to that corner, and negative values let
// a part stick out. Index counts from 0, while the object name counts from 1.
SectionItem* HomeLayout::BuildNode(GameObject* page, int index, Vec2 at) {
  GameObject* node =
      ShellUi::MakePanel(page, "Section" + std::to_string(index + 1), {at.x - 80, at.y - 85, 160, 170});
  auto* item = node->AddComponent<SectionItem>();
  auto image = [&](const char* name, const char* sprite, const RectF& r) {
    engine::Image* i = ShellUi::AddImage(node, name, sprite, r);
    return i;
  };
  // Created before the icon so that the marker of the current level lies behind the city picture.
  GameObject* current = image("Current", "node_current", {-10, 40, 180, 120})->GetGameObject();
  item->icon = image("Icon", "node_city", {20, 26, 120, 100});
  item->title = image("Title", "node_plate", {6, 118, 148, 50});
  engine::Text* label = ShellUi::AddText(node, "Label", "", 32, {6, 118, 148, 48});
  label->bold = true;
  item->英雄 = label;
  item->阵营 = ShellUi::AddText(node, "Camp", "", 24, {0, 0, 1, 1});
  // The boss header carries the round portrait of the level's first enemy hero.
  GameObject* boss = image("Boss", "node_boss", {92, -10, 76, 96})->GetGameObject();
  // The portrait and its ring are children of the boss header, so hiding the header hides them
  // too. The 62-wide ring starts 4 units up and left of the 54-wide portrait, which leaves an even
  // 4-unit rim around it.
  item->heroIcon = ShellUi::AddImage(boss, "HeroIcon", "node_portrait_blank", {11, 8, 54, 54});
  item->头像边框 = ShellUi::AddImage(boss, "HeroFrame", "node_portrait_ring", {7, 4, 62, 62});
  item->标题 = boss;
  item->fight = image("Fight", "node_fight", {46, -44, 68, 68})->GetGameObject();
  // Closed and opened chest share one rectangle, so switching between them changes the picture
  // without moving it.
  item->box = image("Box", "chest_closed", {-8, 60, 64, 58})->GetGameObject();
  item->boxOpened = image("BoxOpened", "chest_open", {-8, 60, 64, 58})->GetGameObject();
  item->已通关 = image("Cleared", "node_cleared", {102, 70, 52, 52})->GetGameObject();
  item->currentSection = current;
  // State-dependent parts start hidden, and a fresh node shows just its icon, plate and still
  // empty texts. A new state marker belongs in this list, or it would be visible on every node
  // from the start.
  for (GameObject* o :
       {current, boss, item->fight.Get(), item->box.Get(), item->boxOpened.Get(), item->已通关.Get()})
    o->SetActive(false);
  return item;
}

namespace {

// Builds one chapter's page with a node for each of its main sections and leaves it inactive. The
// node count comes from the expedition config, so a chapter with more sections gets a longer road
// without a change here.
ChapterItem* BuildChapterPage(GameObject* chapters, int chapterId) {
  GameObject* page = ShellUi::MakePanel(chapters, "Chapter" + std::to_string(chapterId), {0, 0, 1080, 1920});
  auto* item = page->AddComponent<ChapterItem>();
  const int count =
      int(battle::ExpeditionConfig::GetChpaterSecitons(chapterId, battle::SectionType::Main).size());
  const std::vector<Vec2> at = NodePositions(chapterId, count);
  // The road panel is made before the nodes, so its dots stay underneath them.
  GameObject* road = ShellUi::MakePanel(page, "Road", {0, 0, 1080, 1920});
  // Starts at the second node because each step joins a node to the one before it; a chapter with
  // no node or a single one gets no dots.
  for (size_t i = 1; i < at.size(); ++i)
    for (int k = 1; k <= 4; ++k) {
      // Four dots at 1/5 to 4/5 of the way, so none falls on a node centre. Between x = 210 and x
      // = 540 they sit at 276, 342, 408 and 474. The 11 subtracted below is half the dot's size.
      const float t = k / 5.0f;
      const Vec2 p{at[i - 1].x + (at[i].x - at[i - 1].x) * t, at[i - 1].y + (at[i].y - at[i - 1].y) * t};
      ShellUi::AddImage(road, "Step", "road_dot", {p.x - 11, p.y - 11, 22, 22});
    }
  for (int i = 0; i < count; ++i) HomeLayout::BuildNode(page, i, at[i]);
  page->SetActive(false);
  return item;
}

// Makes a side entry of the camp page: icon button, caption below it and red dot. No click handler
// is attached here. Other code finds the caption by its name "Title".
engine::Button* Entry(GameObject* page, const char* name, const char* sprite, const char* title,
                      const RectF& r, RedDots dot) {
  engine::Button* b = ShellUi::AddButton(page, name, sprite, r, "", {});
  engine::Text* t = ShellUi::AddText(b->GetGameObject(), "Title", title, 30, {-20, r.h - 6, r.w + 40, 44});
  t->bold = true;
  t->raycastTarget = true;  // the name under the icon is part of the button
  // The offset is measured from the button's centre. For a 112-wide entry it is 42, so the 40-wide
  // dot reaches 62 and hangs 6 units over the edge at 56.
  AddRedDot(b->GetGameObject(), dot, {r.w / 2 - 14, r.h / 2 - 14});
  return b;
}

// Returns a recipe, not an object: each call of the returned function builds a fresh indicator
// under the given parent. The lambda captures nothing, so it can be kept after this function
// returns.
engine::ObjectTemplate IndicatorTemplate() {
  return [](GameObject* parent) {
    GameObject* dot = GameObject::Create("Indicator", parent);
    // Anchored to the left middle of the parent; the offset of 38 is half the width, so the
    // indicator starts flush with the left edge.
    dot->AddComponent<engine::RectTransform>()->Place({0, 0.5f}, {38, 0}, {76, 76});
    auto* indicator = dot->AddComponent<LevelIndicator>();
    GameObject* back = Centred(dot, "Back", {0, 0}, {76, 76});
    auto* image = back->AddComponent<engine::Image>();
    // The component has to be added before this line, since the starting sprite is read from its
    // own default.
    image->sprite = indicator->normal;
    image->raycastTarget = false;
    indicator->backgroundImage = image;
    indicator->levelText = Label(Centred(dot, "Level", {0, 2}, {76, 60}), "", 30);
    return dot;
  };
}

// The stamina counter under the level plate: value/30, the countdown to the next point, the add button.
void BuildStaminaWidget(GameObject* page) {
  GameObject* plate = ShellUi::MakePanel(page, "Stamina", {40, 350, 330, 70});
  Plain(plate, kPlate, 34);
  ShellUi::AddImage(plate, "Icon", "icon_stamina", {-6, -6, 82, 82})->raycastTarget = false;
  engine::Text* value =
      ShellUi::AddText(plate, "Value", "", 38, {76, 0, 150, 70}, TextAnchor::MiddleLeft, kGoldText);
  value->bold = true;
  engine::Text* clock =
      ShellUi::AddText(plate, "ClickTime", "", 26, {76, 62, 200, 40}, TextAnchor::MiddleLeft);
  auto* stamina = plate->AddComponent<campaign::ExpeditionStaminaMgr>();
  stamina->m_StaminaText = value;
  stamina->m_ClickTime = clock;
  stamina->m_AddStaminaBtn = ShellUi::AddButton(plate, "Add", "btn_green", {262, 6, 58, 58}, "+", {});
  // The popup and the tips belong to the shell, so the campaign component gets them as callbacks.
  // They capture nothing and therefore hold no pointer that could go stale.
  stamina->showStaminaPopup = [] { 看广告获取资源弹窗::ShowStamina(); };
  stamina->showTip = [](const std::string& text, float seconds) { HomeTips::Show(text, seconds); };
}

// Builds the page of the camp tab, the one page that is left active. The order below is also the
// drawing order: map, chapters, clouds, then texts and buttons. The names MainPanel and PlayBtn
// form a path that Build looks up for the tutorial, so they can't be renamed here alone.
GameObject* BuildCampPage(GameObject* pages, MergeUI& frame) {
  GameObject* page = ShellUi::MakePanel(pages, "MainPanel", {0, 0, 1080, 1920});
  auto* panel = page->AddComponent<PanelMain>();
  panel->mapIcon = ShellUi::AddImage(page, "MapIcon", "chapter_bg_01", {0, 0, 1080, 1920});

  GameObject* chapters = ShellUi::MakePanel(page, "Chapters", {0, 0, 1080, 1920});
  const int chapterCount = battle::ExpeditionConfig::GetMaxChapterId(battle::SectionType::Main);
  // Chapter ids start at 1 and the list at 0, so chapter c is found at chapters[c - 1].
  for (int c = 1; c <= chapterCount; ++c) panel->chapters.push_back(BuildChapterPage(chapters, c));

  // Clouds close over the map while the chapter changes.
  GameObject* clouds = Filling(page, "Clouds");
  auto* group = clouds->AddComponent<engine::CanvasGroup>();
  group->alpha = 0;
  // The cloud layer must not catch taps, as it spans the whole page.
  group->blocksRaycasts = false;
  ShellUi::AddImage(clouds, "Cloud", "cloud_bank", {-60, 300, 1200, 1150});
  clouds->SetActive(false);
  // The transition sits on the page, not on the cloud object, because that object is inactive
  // between changes. Clouds come before the ribbon and the buttons, so they cover the map and its
  // nodes but not the controls.
  page->AddComponent<CloudTransition>()->view = group;

  ShellUi::AddImage(page, "ChapterRibbon", "ribbon", {150, 200, 780, 150});
  engine::Text* name = ShellUi::AddText(page, "ChapterName", "", 60, {150, 212, 780, 110},
                                        TextAnchor::MiddleCenter, kGoldText);
  name->bold = true;
  panel->m_ChapterName = name;
  GameObject* levelPlate = ShellUi::MakePanel(page, "LevelPlate", {400, 350, 280, 66});
  Plain(levelPlate, kPlate, 30);
  engine::Text* level = Label(Filling(levelPlate, "LevelText"), "", 40, kGoldText);
  panel->levelText = level;
  // The level text's tap belongs to the debug panel.
  level->GetGameObject()->AddComponent<engine::Button>()->pressScale = 1;
  level->raycastTarget = true;
  // The frame and the camp panel share this one label, so a text set through either shows in both.
  frame.txt_gameLevel = level;

  panel->previousBtn = ShellUi::AddButton(page, "PreviousBtn", "arrow_left", {20, 800, 110, 150}, "", {});
  panel->nextBtn = ShellUi::AddButton(page, "NextBtn", "arrow_right", {950, 800, 110, 150}, "", {});

  BuildStaminaWidget(page);

  panel->signInBtn = Entry(page, "SignInBtn", "entry_signin", "签到", {34, 440, 112, 112}, RedDots::签到);
  // With the sign-in installed its button hints at the week's heroes.
  if (HomeSeams::Current().showSignIn) {
    engine::GameObject* entry = panel->signInBtn.Get()->GetGameObject();
    auto* hint = entry->AddComponent<economy::SignInButtonManager>();
    hint->image_SignIn = entry->GetComponent<engine::Image>();
    // Relies on the child name given in Entry. If that caption were renamed, Find would come back
    // empty and this line would fail.
    hint->text_SignIn = entry->Find("Title")->GetComponent<engine::Text>();
    hint->text_SignIn.Get()->fontSize = 26;  // five characters on one line under the icon
    // All three states use the same picture, so here the hint can differ in its text but not in
    // its icon.
    hint->sprite_DiaoChan = hint->sprite_LvBu = hint->sprite_Normal = "entry_signin";
    // The new-year sign-in's entry shows only inside its dated window.
    GameObject* holiday = ShellUi::MakePanel(page, "ActivitySignIn", {0, 0, 1080, 1920});
    engine::Button* entryBtn =
        ShellUi::AddButton(holiday, "ActivitySignInBtn", "entry_signin", {34, 780, 112, 112}, "",
                           [] { economy::SignInManager::MainActivitySignInClick(); });
    ShellUi::AddText(entryBtn->GetGameObject(), "Title", "新春签到", 26, {-20, 106, 152, 44})->bold = true;
    // The component sits on the enclosing panel and controls the button below it, so it stays on
    // an active object while the entry is hidden.
    holiday->AddComponent<economy::春节活动显示隐藏>()->对象 = entryBtn->GetGameObject();
  }
  panel->offlineBtn =
      Entry(page, "OfflineBtn", "entry_offline", "挂机", {34, 610, 112, 112}, RedDots::挂机收益);
  panel->支线按钮 = Entry(page, "BranchBtn", "entry_branch", "支线", {934, 440, 112, 112}, RedDots::支线);
  panel->支线按钮.Get()->GetGameObject()->AddComponent<campaign::GuideTrigger>()->SetValue(
      static_cast<int>(campaign::GuideId::支线解锁));
  panel->storyBtn = Entry(page, "StoryBtn", "entry_story", "剧情", {934, 610, 112, 112}, RedDots::主线剧情);
  StoryScreens::AttachProgress(*panel->storyBtn.Get());

  // Level strip and the next-unlock bar.
  GameObject* strip = ShellUi::MakePanel(page, "LevelIndicatorPanel", {40, 1345, 1000, 120});
  Plain(ShellUi::MakePanel(strip, "Back", {0, 0, 1000, 120}), kPlate, 40);
  ShellUi::AddImage(strip, "Track", "bar_bg", {60, 46, 880, 28});
  // Track and fill share one rectangle. The fill is cut off horizontally instead of resized, so
  // the gold bar uncovers the track without being squeezed.
  engine::Image* fill = ShellUi::AddImage(strip, "Progress", "bar_gold", {60, 46, 880, 28});
  fill->fillMethod = engine::FillMethod::Horizontal;
  auto* indicators = strip->AddComponent<LevelIndicatorPanel>();
  indicators->m_progressIcon = fill;
  indicators->container = ShellUi::MakePanel(strip, "Container", {68, 0, 880, 120});
  indicators->indicatorPrefab = IndicatorTemplate();

  GameObject* goal = ShellUi::MakePanel(page, "MuBiaoGan", {190, 1482, 700, 62});
  Plain(goal, Color::Rgb(0x2A1A10, 210), 30);
  auto* goals = goal->AddComponent<MuBiaoGan>();
  goals->desc = Label(Filling(goal, "Desc"), "", 34, kGoldText);

  engine::Button* play = ShellUi::AddButton(page, "PlayBtn", "btn_yellow", {290, 1560, 500, 160}, "出征", {});
  play->GetGameObject()->AddComponent<StartWarButton>();
  panel->playBtn = play;
  // Build fetches this from the page object for the slide between tabs, so it has to sit on the
  // page root.
  page->AddComponent<UIPageChangeTween>();
  return page;
}

// ---- frame ------------------------------------------------------------------

// A page of another tab, built by whoever registered it, inside a full-screen holder that slides.
GameObject* BuildRegisteredPage(GameObject* pages, const char* title, const char* name) {
  const PageBuilder* build = FindHomePage(title);
  if (!build) return nullptr;
  GameObject* holder = ShellUi::MakePanel(pages, name, {0, 0, 1080, 1920});
  holder->AddComponent<UIPageChangeTween>();
  // The page lives between the currency bar and the tabs, which stay on top of it.
  GameObject* body = ShellUi::MakePanel(holder, "Body", {0, kTopBarBottom, 1080, kTabBarTop - kTopBarBottom});
  (*build)(*body);
  // Hidden only after the builder has run, so the page is filled while its objects are active.
  holder->SetActive(false);
  return holder;
}

// Builds one counter and hands its display back through out, which Build later uses as the target
// for flying rewards. Any currency other than gold gets the diamond icon, so a third one would
// need its own case.
void CurrencySlot(GameObject* bar, const char* name, economy::Currency currency, float x,
                  engine::Handle<economy::CurrencyDisplay>& out, TopPanel* top) {
  GameObject* slot = ShellUi::MakePanel(bar, name, {x, 18, 400, 96});
  Plain(ShellUi::MakePanel(slot, "Back", {40, 12, 330, 72}), Color::Rgb(0x120C1E, 190), 36);
  engine::Image* icon = ShellUi::AddImage(
      slot, "Icon", currency == economy::Currency::Gold ? "icon_gold" : "icon_diamond", {0, 4, 88, 88});
  engine::Text* count = ShellUi::AddText(slot, "Count", "", 44, {96, 8, 210, 80}, TextAnchor::MiddleLeft);
  count->bold = true;
  // Filled in right away so that the counter does not start out empty before the display's own
  // updates.
  count->text = core::NumberDisplayUtils::Short(
      static_cast<int64_t>(economy::PlayerAssetsManager::Instance().GetFinancial(currency)));
  auto* display = slot->AddComponent<economy::CurrencyDisplay>();
  display->text = count;
  display->image = icon;
  display->currencyId = currency;
  display->autoUpdate = true;
  out = display;
  // The click handler keeps a handle instead of the raw pointer and asks it on every tap; once the
  // panel is gone, the tap does nothing.
  engine::Handle<TopPanel> bar_(top);
  ShellUi::AddButton(slot, "Add", "btn_green", {318, 18, 62, 62}, "+", [bar_] {
    if (TopPanel* t = bar_.Get()) t->OnMoveToShop();
  });
}

TopPanel* BuildTopPanel(GameObject* root) {
  GameObject* bar = ShellUi::MakePanel(root, "TopPanel", {20, 36, 1040, 134});
  ShellUi::AddImage(bar, "Back", "panel_dark", {0, 0, 1040, 134});
  auto* top = bar->AddComponent<TopPanel>();
  CurrencySlot(bar, "Gold", economy::Currency::Gold, 20, top->gold, top);
  CurrencySlot(bar, "Diamond", economy::Currency::Diamond, 430, top->diamond, top);
  engine::Button* gear = ShellUi::AddButton(bar, "SettingsBtn", "icon_settings", {920, 20, 96, 96}, "", {});
  auto* setting = gear->GetGameObject()->AddComponent<SettingButton>();
  engine::Handle<SettingButton> h(setting);
  gear->onClick.AddListener([h] {
    if (SettingButton* s = h.Get()) s->OpenSetting();
  });
  return top;
}

struct TabSpec {
  MainTabs tab;
  const char* title;
  const char* icon;
  // False when no page was built for the tab; it is passed on to the tab's lock.
  bool hasPage;
  bool badge;
  // Read only when badge is true; otherwise any value will do, as with the camp tab.
  RedDots dot;
};

// Builds one tab from the bottom layer up: tap area, glow, icon, title, badge, cover. The object
// name is "Tab_" plus the title, and Build searches for the hero and arena tabs by that name.
TabButton* BuildTab(GameObject* bar, const TabSpec& spec, float x, float w) {
  GameObject* b = ShellUi::MakePanel(bar, std::string("Tab_") + spec.title, {x, 0, w, kTabBarHeight});
  // Fully transparent, but it takes taps, so the whole width of the tab reacts and not just the
  // icon and title.
  Plain(b, Color(0, 0, 0, 0), 0)->raycastTarget = true;
  auto* button = b->AddComponent<engine::Button>();
  button->pressScale = 1;
  b->AddComponent<ButtonAudioMgr>();
  auto* tab = b->AddComponent<TabButton>();
  tab->tab = spec.tab;
  tab->selectColor = kGoldText;
  tab->normalColor = Color::Rgb(0xCFC3B0);
  GameObject* glow = Filling(b, "Selected");
  glow->AddComponent<engine::Image>()->sprite = "tab_glow";
  glow->GetComponent<engine::Image>()->raycastTarget = false;
  glow->SetActive(false);
  tab->selected = glow;
  // The holder carries the offset of 18, so the icon itself rests at zero and can be moved or
  // scaled from there without knowing where it sits in the tab.
  GameObject* holder = Centred(b, "IconHolder", {0, 18}, {100, 100});
  GameObject* icon = Centred(holder, "Icon", {0, 0}, {100, 100});
  icon->AddComponent<engine::Image>()->sprite = spec.icon;
  icon->GetComponent<engine::Image>()->raycastTarget = false;
  tab->icon = icon->GetComponent<engine::RectTransform>();
  GameObject* title = GameObject::Create("Title", b);
  title->AddComponent<engine::RectTransform>()->Place({0.5f, 0}, {0, 30}, {200, 48});
  // Uses the normal colour set above, so that assignment has to come first.
  Label(title, spec.title, 34, tab->normalColor);
  tab->title = title->GetComponent<engine::RectTransform>();
  engine::Handle<TabButton> h(tab);
  button->onClick.AddListener([h] {
    if (TabButton* t = h.Get()) t->Select();
  });
  if (spec.badge) AddRedDot(b, spec.dot, {62, 52});

  // The cover goes last, over the badge: a locked tab takes no taps.
  GameObject* cover = Filling(b, "Cover");
  Plain(cover, Color::Rgb(0x0E0A16, 205), 0)->raycastTarget = true;
  cover->AddComponent<engine::Button>()->pressScale = 1;
  Centred(cover, "Lock", {0, 22}, {70, 70})->AddComponent<engine::Image>()->sprite = "icon_lock";
  engine::Text* note = Label(Centred(cover, "Text", {0, -48}, {200, 44}), "", 32, kGoldText);
  // The lock sits on the tab, not on the cover it controls. The cover is left active here, unlike
  // the glow.
  auto* lock = b->AddComponent<TabLockTips>();
  lock->tips = cover;
  lock->tipsText = note;
  lock->hasPage = spec.hasPage;
  return tab;
}

TabGroup* BuildTabBar(GameObject* root, const std::vector<TabSpec>& specs) {
  // The background is a separate object made before the group, so it is drawn under the tabs and
  // the group holds nothing but tabs.
  GameObject* back = ShellUi::MakePanel(root, "TabBarBack", {0, kTabBarTop, 1080, kTabBarHeight});
  back->AddComponent<engine::Image>()->sprite = "tab_bar";
  GameObject* bar = ShellUi::MakePanel(root, "TabGroup", {0, kTabBarTop, 1080, kTabBarHeight});
  auto* group = bar->AddComponent<TabGroup>();
  // The tabs share the width evenly: five give 216 each, starting at 0, 216, 432, 648 and 864.
  // Their order in the list is their order from left to right.
  const float w = 1080.0f / float(specs.size());
  for (size_t i = 0; i < specs.size(); ++i) group->tabButtons.push_back(BuildTab(bar, specs[i], i * w, w));
  group->initialSelection = MainTabs::Camp;
  return group;
}

// The panel and its component exist in every build, so the frame always gets a valid pointer; the
// buttons are compiled in only when NDEBUG is not defined.
GMControl* BuildDebugPanel(GameObject* root) {
  GameObject* panel = ShellUi::MakePanel(root, "GMControl", {140, 500, 800, 700});
  ShellUi::AddImage(panel, "BG", "panel_dark", {0, 0, 800, 700});
  auto* gm = panel->AddComponent<GMControl>();
#ifndef NDEBUG
  engine::Handle<GMControl> h(gm);
  // Turns a GMControl method into a click handler. The handle and the method pointer are copied
  // into the inner lambda, so it stays usable after this function has returned.
  auto op = [h](void (GMControl::*fn)()) {
    return [h, fn] {
      if (GMControl* g = h.Get()) (g->*fn)();
    };
  };
  ShellUi::AddButton(panel, "ClearHeroFragment", "btn_red", {100, 60, 600, 120}, "清空武将碎片",
                     op(&GMControl::ClearHeroFragment));
  ShellUi::AddButton(panel, "ClearSoldierLevel", "btn_red", {100, 210, 600, 120}, "重置军事等级",
                     op(&GMControl::ClearSoldierLevel));
  ShellUi::AddButton(panel, "ResetAllGuide", "btn_red", {100, 360, 600, 120}, "清空全部存档",
                     op(&GMControl::ResetAllGuide));
  ShellUi::AddButton(panel, "OpenStreamingAssets", "btn_grey", {100, 510, 600, 120}, "打开资源目录",
                     op(&GMControl::OpenStreamingAssets));
#endif
  return gm;
}

}  // namespace

// Puts the screen together from back to front. Pages come before the bars for two reasons: the
// bars must be drawn over them, and the tab list needs to know which pages exist.
void HomeLayout::Build(engine::Engine&) {
  // Comes first so that sprite names used below, such as "chapter_bg_01", already have their
  // painters.
  HomeArt::Register();
  GameObject* root = ShellUi::MakeCanvas("MergeMain");
  root->AddComponent<MergeMain>();
  // Needed before the camp page, which stores its level label in it.
  auto* frame = root->AddComponent<MergeUI>();

  // Behind every page: a page that does not fill the screen shows the home sky.
  ShellUi::AddImage(root, "Backdrop", "bg_home", {0, 0, 1080, 1920});
  GameObject* pages = ShellUi::MakePanel(root, "Pages", {0, 0, 1080, 1920});
  GameObject* camp = BuildCampPage(pages, *frame);
  GameObject* shop = BuildRegisteredPage(pages, kShop, "ShopPanel");
  GameObject* hero = BuildRegisteredPage(pages, kHero, "HeroPanel");
  GameObject* military = BuildRegisteredPage(pages, kMilitary, "MilitaryPanel");
  GameObject* arena = BuildRegisteredPage(pages, kArena, "ArenaPanel");

  TopPanel* top = BuildTopPanel(root);
  // hasPage follows from whether a builder was found, except for camp, which is always built here.
  // Camp also has no badge.
  TabGroup* tabs = BuildTabBar(
      root, {
                {MainTabs::Shop, kShop, "tab_shop", shop != nullptr, true, RedDots::商城Tab},
                {MainTabs::Hero, kHero, "tab_hero", hero != nullptr, true, RedDots::武将Tab},
                {MainTabs::Camp, kCamp, "tab_camp", true, false, RedDots::军事Tab},
                {MainTabs::Military, kMilitary, "tab_military", military != nullptr, true, RedDots::军事Tab},
                {MainTabs::Arena, kArena, "tab_arena", arena != nullptr, true, RedDots::竞技场Tab},
            });
  frame->tab = tabs;
  // The tutorial's arena chain starts on the tab, once there is a page behind it.
  if (arena)
    if (GameObject* tab = root->Find("TabGroup/Tab_" + std::string(kArena)))
      tab->AddComponent<campaign::GuideTrigger>()->SetValue(static_cast<int>(campaign::GuideId::竞技场解锁));
  frame->GmControl = BuildDebugPanel(root);

  auto* entrance = root->AddComponent<MainEntranceUI>();
  entrance->tabGroup = tabs;
  entrance->topPanel = top;
  // Lets a missing page through as a missing tween, so the five assignments below need no checks
  // of their own.
  auto tween = [](GameObject* page) -> UIPageChangeTween* {
    return page ? page->GetComponent<UIPageChangeTween>() : nullptr;
  };
  entrance->mainPanel = camp;
  entrance->shopPanel = shop;
  entrance->heroPanel = hero;
  entrance->militaryPanel = military;
  entrance->arenaPanel = arena;
  entrance->mainTween = tween(camp);
  entrance->shopTween = tween(shop);
  entrance->heroTween = tween(hero);
  entrance->militaryTween = tween(military);
  entrance->arenaTween = tween(arena);

  // Over the pages and tabs: reward icons fly to the counters, the tutorial dims the rest.
  auto icon = [](economy::CurrencyDisplay* d) { return d && d->image ? d->image->GetGameObject() : nullptr; };
  RewardFlyIn::Install(root, icon(top->gold.Get()), icon(top->diamond.Get()),
                       root->Find("TabGroup/Tab_" + std::string(kHero)));
  // The path is resolved once, here, so the camp page must be complete by now. Installing after
  // the pages and tabs also puts the tutorial layer above them.
  HomeGuide::Install(root, root->Find("Pages/MainPanel/PlayBtn"));
  OlderGuide::Install(root);

  DialogAlert::Create();
}

}  // namespace siege::shell
