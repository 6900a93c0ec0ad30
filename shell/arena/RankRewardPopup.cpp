/*
 * Builds and fills the popup that lists the dans with their rewards. Build lays out the widgets
 * without player data and makes one blank row per entry of the dan table, keeping handles to them
 * in the view. OnEnable then runs InitRankRewards, which reads the player's dan score, fills the
 * header and hands a dan to each row. The rows are not kept in a member: Rows finds them again
 * under the list object, so the order in which they were built decides which dan a row shows.
 */
#include "shell/arena/RankRewardPopup.h"

#include "battle/data/ExpeditionConfig.h"
#include "battle/view/ArenaDanControl.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "shell/ShellUi.h"
#include "shell/arena/ArenaArt.h"
#include "shell/arena/ArenaRewardComponent.h"
#include "shell/heroes/ScreenKit.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;

// kRowH is the distance from one row's top to the next. The row panel is 14 shorter, so rows are
// 156 high with a gap of 14.
constexpr float W = 1000, H = 1640, kRowH = 170, kListTop = 420;
// The header and the rows get this many reward cells at build time; filling them later reuses the
// same cells.
constexpr int kRewardViews = 3;

// Makes a row with blank texts at height y of the content; SetData fills it through the handles
// stored here.
RankRewardItemComponent* BuildRow(GameObject* parent, float y) {
  GameObject* row = ShellUi::MakePanel(parent, "RankRewardItem", {20, y, W - 40, kRowH - 14});
  ShellUi::AddImage(row, "Back", "rank_row", {0, 0, W - 40, kRowH - 14});
  auto* item = row->AddComponent<RankRewardItemComponent>();
  item->arenaDanControls.emplace_back(ArenaDanControl::Build(row, "arenaDanControl", {16, 8, 140, 140}));
  item->danName = ShellUi::AddText(row, "danName", "", 40, {170, 22, 230, 56}, TextAnchor::MiddleLeft);
  item->danName->bold = true;
  item->score =
      ShellUi::AddText(row, "score", "", 30, {170, 84, 230, 46}, TextAnchor::MiddleLeft, screens::kGold);
  // The cells start at 440, clear of the name and score, which end at 170 + 230 = 400.
  item->rewarditems = RewardRow(row, kRewardViews, 440, 8, 116);
  return item;
}

void Build(engine::Popup& p) {
  ArenaArt::Register();  // the rows' backs
  GameObject* c = p.Container();
  c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {W, H});
  ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
  ShellUi::AddImage(c, "Ribbon", "ribbon", {150, -56, W - 300, 160});
  engine::Text* title = ShellUi::AddText(c, "Title", "段位奖励", 58, {180, -44, W - 360, 120});
  title->bold = true;
  title->outline = Color::Rgb(0x7A2E12);
  // The button's callback can run long after this function returns, so it holds a handle that it
  // can test, not the reference p.
  engine::Handle<engine::Popup> popup(&p);
  ShellUi::AddButton(c, "CloseBtn", "icon_close", {W - 110, -30, 130, 130}, "", [popup] {
    if (popup) popup->Hide();
  });
  auto* view = c->AddComponent<RankRewardPopup>();

  // The player's dan.
  ShellUi::AddImage(c, "CurrentBack", "panel_dark", {20, 110, W - 40, 290});
  view->arenaDanControl = ArenaDanControl::Build(c, "arenaDanControl", {40, 130, 200, 200});
  screens::Label(c, "CurrentLabel", "当前段位", 32, {40, 334, 200, 50}, TextAnchor::MiddleCenter,
                 screens::kCream);
  view->danName = ShellUi::AddText(c, "danName", "", 44, {270, 130, 300, 60}, TextAnchor::MiddleLeft);
  view->danName->bold = true;
  screens::Label(c, "RewardLabel", "达成段位可领取以下奖励", 30, {270, 190, 680, 44}, TextAnchor::MiddleLeft,
                 screens::kCream);
  view->rewarditems = RewardRow(c, kRewardViews, 270, 240, 116);

  // The window is 1640 - 420 - 30 = 1190 high. With seven dans the content is 7 * 170 + 20 = 1210,
  // so from there on the list has something to scroll.
  GameObject* scroll = ShellUi::MakePanel(c, "rankRewardItemListView", {0, kListTop, W, H - kListTop - 30});
  scroll->AddComponent<engine::RectMask>();
  auto* sv = scroll->AddComponent<engine::ScrollView>();
  sv->horizontal = false;
  const auto& dans = battle::ExpeditionConfig::GetAllDanDatas();
  GameObject* content = ShellUi::MakePanel(scroll, "Content", {0, 0, W, kRowH * float(dans.size()) + 20});
  sv->content = content->GetComponent<engine::RectTransform>();
  // The first row starts 10 below the top. Keep creating rows from top to bottom, because
  // InitRankRewards pairs them with dans by their order.
  for (size_t i = 0; i < dans.size(); ++i) BuildRow(content, 10 + kRowH * float(i));
  view->rankRewardItemListView = scroll;
}

}  // namespace

void RankRewardItemComponent::SetData(const battle::RankDanData& data) {
  // The row keeps the address of the table's entry, not a copy, so the entry must outlive the
  // row's use of it.
  rankDanData_ = &data;
  for (auto& badge : arenaDanControls)
    if (ArenaDanControl* b = badge.Get()) b->SetDanEffect(data.RankDan);
  if (engine::Text* t = danName.Get()) t->text = battle::RankDanName(data.RankDan);
  if (engine::Text* t = score.Get()) t->text = std::to_string(data.lowestScore);
  ShowRewards(rewarditems, data.rankWard);
}

void RankRewardPopup::Register(engine::ViewManager& views) {
  engine::PopupTemplate t;
  t.close = {false, false, true, false, true};
  t.build = Build;
  views.Register(PopupName, t);
}

// Register goes along with the name, so the view manager has the means to add the template itself.
RankRewardPopup* RankRewardPopup::ShowRankRewardPopup() {
  return engine::ViewManager::Instance().ShowView<RankRewardPopup>(PopupName, &RankRewardPopup::Register);
}

void RankRewardPopup::InitRankRewards() {
  const int score = economy::PlayerAssetsManager::Instance().GetFinancial(economy::Currency::DanScore);
  // With no dan for this score the header keeps what it showed before; the rows below are filled
  // either way.
  if (const battle::RankDanData* current = battle::ExpeditionConfig::GetDanData(score)) {
    if (ArenaDanControl* badge = arenaDanControl.Get()) badge->SetDanEffect(current->RankDan);
    if (engine::Text* t = danName.Get()) t->text = battle::RankDanName(current->RankDan);
    ShowRewards(rewarditems, current->rankWard);
  }
  // Highest dan first.
  const auto& dans = battle::ExpeditionConfig::GetAllDanDatas();
  const std::vector<RankRewardItemComponent*> rows = Rows();
  // The table is read backwards: with five dans, row 0 shows dans[4] and row 4 shows dans[0]. The
  // loop stops at the shorter of the two, so a difference in counts cannot index past either end.
  for (size_t i = 0; i < rows.size() && i < dans.size(); ++i) rows[i]->SetData(dans[dans.size() - 1 - i]);
}

// Gives an empty list when the list object is gone. The pointers do not own the rows, so use them
// at once and do not store them.
std::vector<RankRewardItemComponent*> RankRewardPopup::Rows() const {
  std::vector<RankRewardItemComponent*> out;
  if (GameObject* list = rankRewardItemListView.Get())
    for (auto* row : list->GetComponentsInChildren<RankRewardItemComponent>(true)) out.push_back(row);
  return out;
}

}  // namespace siege::shell
