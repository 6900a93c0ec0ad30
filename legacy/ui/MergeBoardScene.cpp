/*
 * Builds the merge board scene out of plain UI calls: the board with its starting units, the top
 * bar, two rows of shop cards, the upgrade rows and two hidden pop-ups. Build runs the helpers in
 * order, and BuildBoard must come first because its MergeBoardView receives pointers to the gold
 * text, the tip and both pop-ups from later helpers. Buttons reach their components through
 * handles, so a click after a component has gone does nothing. Positions are pixels on a 1080 by
 * 1920 canvas.
 */
#include "legacy/ui/MergeBoardScene.h"

#include <string>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "legacy/ui/MergeArt.h"
#include "legacy/ui/MergeBoardView.h"
#include "legacy/ui/MergeShopView.h"
#include "legacy/ui/NewCardView.h"
#include "legacy/ui/ZhaoMuItem.h"
#include "shell/ApplicationManager.h"
#include "shell/ShellUi.h"

namespace siege::legacy::ui {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::RectF;
using engine::TextAnchor;
using shell::ShellUi;

const Color kGoldText = Color::Rgb(0xFFE9A8);
// Shared by the cell pictures and the Board panel; both must start here or units and tiles would
// not line up.
constexpr float kBoardX = 120, kBoardY = 170;

engine::Text* Heading(GameObject* parent, const std::string& text, float y) {
  engine::Text* t = ShellUi::AddText(parent, "Heading", text, 46, {60, y, 960, 60}, TextAnchor::MiddleLeft, kGoldText);
  t->bold = true;
  return t;
}

MergeBoardView* BuildBoard(GameObject* canvas) {
  // Cells are numbered row by row: the remainder gives the column and the integer quotient the
  // row, so cell kColumns starts the second row at the left edge.
  for (int cell = 0; cell < MergeBoard::kCells; ++cell) {
    const float x = kBoardX + (cell % MergeBoard::kColumns) * MergeBoardView::kCellW;
    const float y = kBoardY + (cell / MergeBoard::kColumns) * MergeBoardView::kCellH;
    // Inset by 6 on each side, which leaves a gap of 12 between neighbouring tiles.
    ShellUi::AddImage(canvas, "Cell" + std::to_string(cell), "merge_cell",
                      {x + 6, y + 6, MergeBoardView::kCellW - 12, MergeBoardView::kCellH - 12});
  }
  // Covers exactly the grid, without the tiles' inset, and is added after them.
  GameObject* board = ShellUi::MakePanel(canvas, "Board",
                                         {kBoardX, kBoardY, MergeBoard::kColumns * MergeBoardView::kCellW,
                                          MergeBoard::kRows * MergeBoardView::kCellH});
  auto* view = board->AddComponent<MergeBoardView>();
  // A starting line-up with one pair of twins, so there is a merge to make.
  const std::pair<OldHeroType, int> lineUp[] = {
      {OldHeroType::type_zhanshi, 0}, {OldHeroType::type_zhanshi, 0},     {OldHeroType::type_gongjianshou, 0},
      {OldHeroType::type_fashi, 1},   {OldHeroType::type_qibing, 0},      {OldHeroType::type_nongming, 0},
  };
  // Units go into the board behind the view, so a single Sync after the loop covers the whole
  // line-up. The view's own random source is passed to each Add.
  for (const auto& [type, star] : lineUp) view->Board().Add(type, star, view->Rng());
  view->Sync();
  return view;
}

// Besides the decoration, this hands the view its gold and tip texts, so the view must exist
// already.
void BuildTopBar(GameObject* canvas, MergeBoardView* view) {
  ShellUi::AddImage(canvas, "TopBar", "panel_dark", {20, 20, 1040, 130});
  engine::Text* title = ShellUi::AddText(canvas, "Title", "合成兵营", 60, {60, 30, 500, 110},
                                         TextAnchor::MiddleLeft, kGoldText);
  title->bold = true;
  ShellUi::AddImage(canvas, "GoldIcon", "icon_gold", {660, 45, 80, 80});
  view->goldText = ShellUi::AddText(canvas, "txt_goldnumber", "0", 50, {750, 40, 280, 90}, TextAnchor::MiddleLeft);
  engine::Text* tip = ShellUi::AddText(canvas, "Tip", "", 44, {140, 980, 800, 60});
  // Starts hidden and empty, just below the board; the view gets the pointer to bring it up later.
  tip->GetGameObject()->SetActive(false);
  view->tipText = tip;
}

void BuildFreeGifts(GameObject* canvas) {
  Heading(canvas, "免费礼包", 1040);
  GameObject* panel = ShellUi::MakePanel(canvas, "ShopFree", {0, 1100, 1080, 150});
  auto* free = panel->AddComponent<ShopFreeView>();
  // The click callbacks hold this handle instead of the raw pointer, so they can tell when the
  // view is gone.
  Handle<ShopFreeView> self(free);
  const char* labels[] = {"免费金币", "免费小兵", "精兵礼包"};
  // Labels, actions and sprites are parallel arrays read with the same index; an entry moved in
  // one must move in the others.
  void (ShopFreeView::*actions[])() = {&ShopFreeView::OnAds_gold, &ShopFreeView::OnAds_one, &ShopFreeView::OnAds_two};
  const char* sprites[] = {"btn_yellow", "btn_green", "btn_purple"};
  for (int i = 0; i < 3; ++i) {
    // Steps of 330 with a width of 300 leave gaps of 30: the slots start at 60, 390 and 720.
    const RectF r{60.0f + i * 330, 0, 300, 110};
    ShellUi::AddImage(panel, "Slot" + std::to_string(i), "panel_dark", r);
    auto action = actions[i];
    // action is a copy captured by value, because the actions array dies when this function
    // returns while the button lives on.
    free->buttons[i] = ShellUi::AddButton(panel, std::string("btn_") + std::to_string(i), sprites[i], r, labels[i],
                                          [self, action] {
                                            if (ShopFreeView* f = self.Get()) (f->*action)();
                                          });
    // Takes the same rectangle as the button and starts empty, so the countdown appears in the
    // button's place over the dark slot.
    free->countdowns[i] = ShellUi::AddText(panel, "Countdown" + std::to_string(i), "", 44, r);
  }
  free->txt_free_gold = ShellUi::AddText(panel, "txt_free_gold", "0", 30, {60, 112, 300, 36});
}

void BuildSoldierCards(GameObject* canvas) {
  Heading(canvas, "招募士兵", 1270);
  GameObject* panel = ShellUi::MakePanel(canvas, "ShopPanelFree", {0, 1330, 1080, 230});
  auto* shop = panel->AddComponent<ShopPanelFree>();
  const char* titles[] = {"LV2 士兵", "LV3 士兵", "随机士兵"};
  // Addresses of the shop's three handles, so the loop can fill each named field by index once its
  // card is built.
  Handle<shell::ShopCard>* slots[] = {&shop->soldierLevelOne, &shop->soldierLevelTwo, &shop->randomSoldier};
  for (int i = 0; i < 3; ++i) {
    const float x = 60.0f + i * 330;
    GameObject* card = ShellUi::MakePanel(panel, "SoldierCard" + std::to_string(i), {x, 0, 300, 230});
    ShellUi::AddImage(card, "Back", "panel", {0, 0, 300, 230});
    // Pictures are numbered from 1, so the three cards show merge_soldier_1 to merge_soldier_3.
    ShellUi::AddImage(card, "Picture", "merge_soldier_" + std::to_string(i + 1), {90, 10, 120, 120});
    ShellUi::AddText(card, "Title", titles[i], 36, {0, 120, 300, 40}, TextAnchor::MiddleCenter, Color::Rgb(0x5E3A1C))
        ->outline.reset();
    auto* sc = card->AddComponent<shell::ShopCard>();
    // The loop index becomes the slot, so the enum's values 0 to 2 must follow the order of titles
    // and slots.
    card->AddComponent<SoldierCard>()->slot = static_cast<SoldierCardSlot>(i);
    Handle<shell::ShopCard> h(sc);
    // The button's own label stays empty because the card writes through freeText, a separate text
    // placed inside it.
    engine::Button* buy = ShellUi::AddButton(card, "freeBtnLayout", "btn_green", {40, 162, 220, 58}, "", [h] {
      if (shell::ShopCard* c = h.Get()) c->Click();
    });
    sc->freeBtnLayout = buy->GetGameObject();
    sc->freeText = ShellUi::AddText(buy->GetGameObject(), "freeText", "免费领取", 30, {0, 0, 220, 54});
    // Lies on the same rectangle as the buy button and starts inactive, so that one can stand in
    // for the other without moving the layout.
    GameObject* clock = ShellUi::MakePanel(card, "Clock", {40, 162, 220, 58});
    sc->cdText = ShellUi::AddText(clock, "cdText", "", 30, {0, 0, 220, 58});
    clock->SetActive(false);
    *slots[i] = sc;
  }
}

void BuildUpgradeRows(GameObject* canvas) {
  Heading(canvas, "兵种强化", 1580);
  GameObject* parent = ShellUi::MakePanel(canvas, "shop_Parent", {40, 1640, 1000, 270});
  const auto& rows = UpgradeRows();
  // Two columns: row 3 lands at x 505, y 140. The parent is 270 high, which holds two lines (140 +
  // 130); a fifth entry would start at 280, below its edge.
  for (size_t i = 0; i < rows.size(); ++i) {
    const float x = static_cast<float>(i % 2) * 505, y = static_cast<float>(i / 2) * 140;
    GameObject* row = ShellUi::MakePanel(parent, "ShopItem" + std::to_string(i), {x, y, 495, 130});
    ShellUi::AddImage(row, "Back", "panel_dark", {0, 0, 495, 130});
    auto* item = row->AddComponent<ShopItemView>();
    item->left_icon = ShellUi::AddImage(row, "left_icon", "", {10, 10, 110, 110});
    item->name = ShellUi::AddText(row, "name", "", 34, {125, 8, 160, 44}, TextAnchor::MiddleLeft);
    item->txt_info = ShellUi::AddText(row, "txt_info", "", 30, {280, 8, 200, 44}, TextAnchor::MiddleLeft,
                                      Color::Rgb(0x6CFF8A));
    ShellUi::AddImage(row, "FillBack", "bar_bg", {125, 58, 170, 28});
    // Same rectangle as the bar's background; horizontal filling then shows progress without
    // resizing the image.
    engine::Image* fill = ShellUi::AddImage(row, "image_fill", "bar_gold", {125, 58, 170, 28});
    fill->fillMethod = engine::FillMethod::Horizontal;
    item->image_fill = fill;
    item->txt_component = ShellUi::AddText(row, "txt_component", "", 26, {125, 88, 170, 34});
    Handle<ShopItemView> h(item);
    item->btn_ads = ShellUi::AddButton(row, "btn_ads", "btn_orange", {305, 60, 180, 62}, "观看", [h] {
      if (ShopItemView* s = h.Get()) s->OnAdsClick();
    });
    // Called after all the widgets are assigned, since this is what gives the row its data and
    // index.
    item->Fill(rows[i], static_cast<int>(i));
  }
}

void BuildNewCard(GameObject* canvas, MergeBoardView* view) {
  GameObject* root = ShellUi::MakePanel(canvas, "NewCard", {0, 0, 1080, 1920});
  ShellUi::AddImage(root, "Dim", "solid", {0, 0, 1080, 1920})->color = Color(0, 0, 0, 160);
  ShellUi::AddImage(root, "Back", "panel", {190, 560, 700, 760});
  auto* card = root->AddComponent<NewCard>();
  Handle<NewCard> h(card);
  // Image_f and Image_t are two headings on one spot, as btn_close and btn_ads are two buttons on
  // one spot. One of each pair is meant to show at a time; together they would overlap fully.
  card->Image_f = ShellUi::AddText(root, "Image_f", "解锁新兵种", 52, {190, 590, 700, 80}, TextAnchor::MiddleCenter,
                                   Color::Rgb(0xD9382C))->GetGameObject();
  card->Image_t = ShellUi::AddText(root, "Image_t", "发现新兵种", 52, {190, 590, 700, 80}, TextAnchor::MiddleCenter,
                                   Color::Rgb(0x3E9A4A))->GetGameObject();
  card->image = ShellUi::AddImage(root, "image", "", {390, 680, 300, 300});
  card->name = ShellUi::AddText(root, "name", "", 56, {190, 990, 700, 80}, TextAnchor::MiddleCenter,
                                Color::Rgb(0x5E3A1C));
  card->desc = ShellUi::AddText(root, "desc", "", 40, {190, 1070, 700, 70}, TextAnchor::MiddleCenter,
                                Color::Rgb(0x5E3A1C));
  card->btn_close = ShellUi::AddButton(root, "btn_close", "btn_green", {390, 1170, 300, 100}, "收下", [h] {
                      if (NewCard* c = h.Get()) c->OnClose();
                    })->GetGameObject();
  // Runs the same OnClose as btn_close; the two differ in sprite, not in effect.
  card->btn_ads = ShellUi::AddButton(root, "btn_ads", "btn_orange", {390, 1170, 300, 100}, "收下", [h] {
                    if (NewCard* c = h.Get()) c->OnClose();
                  })->GetGameObject();
  card->btn_closeall = ShellUi::AddButton(root, "btn_closeall", "icon_close", {800, 570, 80, 80}, "", [h] {
                         if (NewCard* c = h.Get()) c->OnCloseAll();
                       })->GetGameObject();
  // The pop-up is built complete but inactive, and the view keeps the pointer needed to open it.
  root->SetActive(false);
  view->newCard = card;
}

// The recruit card a soldier card's watched ad brings up: tap it to see the soldier.
void BuildRecruitCard(GameObject* canvas, MergeBoardView* view) {
  GameObject* root = ShellUi::MakePanel(canvas, "ZhaoMu", {0, 0, 1080, 1920});
  ShellUi::AddImage(root, "Dim", "solid", {0, 0, 1080, 1920})->color = Color(0, 0, 0, 160);
  GameObject* holder = ShellUi::MakePanel(root, "ZhaoMuItem", {240, 520, 600, 760});
  auto* item = holder->AddComponent<ZhaoMuItem>();
  // Created without a click handler; the button itself is handed to the item through zhaomu.
  engine::Button* face = ShellUi::AddButton(holder, "zhaomu", "panel_dark", {0, 0, 600, 760}, "", nullptr);
  engine::Text* tap = ShellUi::AddText(face->GetGameObject(), "Text", "点击招募", 64, {0, 300, 600, 160},
                                       TextAnchor::MiddleCenter, kGoldText);
  tap->bold = true;
  item->zhaomu = face;
  GameObject* from = ShellUi::MakePanel(holder, "from", {0, 0, 600, 760});
  item->from = from;
  ShellUi::AddImage(from, "Back", "panel", {0, 0, 600, 760});
  item->picture = ShellUi::AddImage(from, "picture", "", {150, 80, 300, 300});
  item->name = ShellUi::AddText(from, "name", "", 56, {0, 400, 600, 80}, TextAnchor::MiddleCenter, Color::Rgb(0x5E3A1C));
  item->desc = ShellUi::AddText(from, "desc", "", 40, {0, 480, 600, 70}, TextAnchor::MiddleCenter, Color::Rgb(0x5E3A1C));
  Handle<ZhaoMuItem> h(item);
  // Hides the holder's parent, not the holder, so the full-screen dimming goes as well. This
  // relies on ZhaoMuItem staying a direct child of the ZhaoMu root.
  ShellUi::AddButton(from, "btn_ok", "btn_green", {150, 600, 300, 100}, "确定", [h] {
    if (ZhaoMuItem* z = h.Get()) z->GetGameObject()->Parent()->SetActive(false);
  });
  // The soldier's side of the card starts hidden, leaving the face with its prompt to be seen
  // first.
  from->SetActive(false);
  // Reaches 100 pixels past the 600 wide holder on both sides, and is added after the card so the
  // burst lies over it.
  item->ima_ani = ShellUi::AddImage(holder, "ima_ani", "reward_burst", {-100, 80, 800, 600});
  item->spr_ani = {"reward_burst"};
  root->SetActive(false);
  view->recruitCard = item;
}

}  // namespace

void MergeBoardScene::Build(engine::Engine& engine) {
  // The painters go in first, so that the merge_* names used below are known before an image asks
  // for them.
  MergeArt::Register();
  // The ad road and the reward cards, as the loading scene would set them up.
  if (!shell::ApplicationManager::Instance())
    engine.CreateObject("ApplicationManager")->AddComponent<shell::ApplicationManager>();
  GameObject* canvas = ShellUi::MakeCanvas("MergeBoardCanvas");
  ShellUi::AddImage(canvas, "Background", "bg_home", {0, 0, 1080, 1920});
  // The helpers below take this view and store their widgets in it, hence its place ahead of them.
  MergeBoardView* view = BuildBoard(canvas);
  BuildTopBar(canvas, view);
  BuildFreeGifts(canvas);
  BuildSoldierCards(canvas);
  BuildUpgradeRows(canvas);
  BuildRecruitCard(canvas, view);
  BuildNewCard(canvas, view);
}

}  // namespace siege::legacy::ui
