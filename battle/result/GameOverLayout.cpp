/*
 * Builds the two battle result screens in code, on a layout of 1080 by 1920. Both follow one
 * pattern: a canvas with the screen component, a dim full-size panel, and on it several views from
 * MakeView, of which the component later shows the one it needs. The widgets the component must
 * reach are stored in its fields, so a field and its widget have to be kept in step. Build
 * connects its buttons to the screen's methods at once, while BuildContinuous creates them without
 * a handler. Each ends with HidePanels, so a new screen starts with its panels hidden.
 */
#include "battle/result/GameOverLayout.h"

#include "battle/result/ArenaGameOverDanDisplay.h"
#include "battle/result/ResultRewardList.h"
#include "battle/result/ResultUi.h"
#include "battle/result/UIGameOverExpdContinuous.h"
#include "battle/result/UIGameOverExpedition.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace siege::battle {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;

// Centred across the screen: 90 + 900 + 90 = 1080. Its lower edge is at 400 + 1000 = 1400, which
// leaves room for the bottom row at 1520.
constexpr engine::RectF kBoard{90, 400, 900, 1000};

// A view: the board with its title ribbon, the ribbon's image and the title.
struct View {
  GameObject* root;
  GameObject* board;
  engine::Image* ribbon;
  engine::Text* title;
};

// Children of the board are placed relative to it: the ribbon's y of -90 puts its top at 400 - 90
// = 310 on the screen, and 60 + 780 + 60 = 900 centres it on the board.
View MakeView(GameObject* parent, const char* name, const char* title, Color titleColor) {
  GameObject* root = ResultUi::MakePanel(parent, name, {0, 0, 1080, 1920});
  engine::Image* boardImage = ResultUi::AddImage(root, "Board", "panel", kBoard);
  GameObject* board = boardImage->GetGameObject();
  engine::Image* ribbon = ResultUi::AddImage(board, "TitleImage", "ribbon", {60, -90, 780, 210});
  engine::Text* t = ResultUi::AddText(ribbon->GetGameObject(), "Title", title, 84, {0, 10, 780, 160},
                                      TextAnchor::MiddleCenter, titleColor);
  t->bold = true;
  t->outline = Color::Rgb(0x7A2E12);
  t->outlineWidth = 6;
  return {root, board, ribbon, t};
}

engine::Text* Caption(GameObject* board, const char* text, float y) {
  engine::Text* c = ResultUi::AddText(board, "RewardTitle", text, 50, {50, y, 800, 70},
                                      TextAnchor::MiddleCenter, ResultUi::kInk);
  c->bold = true;
  c->outline.reset();
  return c;
}

// The backing goes in first so that it lies behind the list, and it reaches 10 beyond the list on
// each side: for y = 440 it covers 430 to 710 and the list 440 to 700.
ResultRewardList* RewardList(GameObject* board, float y) {
  ResultUi::AddImage(board, "RewardBack", "panel_dark", {50, y - 10, 800, 280});
  return ResultUi::MakePanel(board, "Rewards", {60, y, 780, 260})->AddComponent<ResultRewardList>();
}

// The ad marker on the top right corner of the multiple claim.
GameObject* AdMarker(engine::Button* button) {
  // Placed for a button 600 wide: 470 + 150 = 620 lets the tag stand out 20 past the right edge
  // and 24 above the top. On a button of another width the x has to change.
  engine::Image* tag =
      ResultUi::AddImage(button->GetGameObject(), "AdIcon", "btn_green", {470, -24, 150, 64});
  engine::Text* t = ResultUi::AddText(tag->GetGameObject(), "Text", "广告", 36, {0, 0, 150, 60});
  t->bold = true;
  return tag->GetGameObject();
}

}  // namespace

UIGameOverExpedition* GameOverLayout::Build() {
  GameObject* canvas = ResultUi::MakeCanvas("UIGameOverExpedition", kSortingOrder);
  auto* screen = canvas->AddComponent<UIGameOverExpedition>();
  // Makes a click handler from a method of the screen that takes no arguments. It holds the bare
  // screen pointer, so the buttons must not be clicked once the screen is gone.
  auto bind = [screen](void (UIGameOverExpedition::*action)()) {
    return [screen, action] { (screen->*action)(); };
  };

  // The whole screen: a dim backdrop that takes the taps off the battle.
  engine::Image* dim = ResultUi::AddImage(canvas, "GameOverPanel", "", {0, 0, 1080, 1920});
  dim->color = Color(8, 6, 16).WithAlpha(static_cast<uint8_t>(170));
  dim->raycastTarget = true;
  // Parent of the three views and the bottom row, so switching this one object shows or hides the
  // whole result.
  GameObject* panel = dim->GetGameObject();
  screen->gameOverPanel = panel;

  // Win view (also the arena's view).
  View win = MakeView(panel, "WinView", "大获全胜", ResultUi::kGold);
  screen->胜利面板 = win.root;
  screen->PVP顶部图片 = win.ribbon;
  screen->PVP标题 = win.title;
  // The ranking image (y 150 to 270) and the level name (y 170 to 260) take the same place. The
  // image therefore starts hidden, and the two are not meant to be seen together.
  screen->PVP排名 = ResultUi::AddImage(win.board, "Ranking", "", {330, 150, 240, 120});
  screen->PVP排名->GetGameObject()->SetActive(false);
  screen->levelCaption = ResultUi::AddText(win.board, "LevelName", "", 56, {50, 170, 800, 90},
                                           TextAnchor::MiddleCenter, ResultUi::kInk);
  screen->levelCaption->bold = true;
  screen->levelCaption->outline.reset();
  screen->PVP奖励Title = Caption(win.board, "获得奖励", 350);
  screen->胜利奖励容器 = RewardList(win.board, 440);
  screen->胜利双倍领取 = ResultUi::AddButton(win.board, "MultipleClaim", "btn_yellow", {150, 760, 600, 150},
                                             "双倍领取", bind(&UIGameOverExpedition::多倍领取));
  screen->多倍领取的广告图标 = AdMarker(screen->胜利双倍领取);
  // Under the rewards, where the arena shows no multiple claim.
  screen->arenaGameOverDanDisplay = ArenaGameOverDanDisplay::Build(win.board, {50, 735, 800, 180});
  screen->胜利领取按钮 = ResultUi::AddButton(win.board, "Claim", "btn_green", {300, 920, 300, 100},
                                             "普通领取", bind(&UIGameOverExpedition::领取));

  // Loss view.
  View loss = MakeView(panel, "LossView", "战斗失败", Color::Rgb(0xD8D8E0));
  screen->失败面板 = loss.root;
  engine::Text* hint = ResultUi::AddText(loss.board, "Hint", "敌军势大，整顿兵马再战！", 44,
                                         {50, 170, 800, 80}, TextAnchor::MiddleCenter, ResultUi::kInk);
  hint->outline.reset();
  Caption(loss.board, "获得奖励", 350);
  screen->失败奖励容器 = RewardList(loss.board, 440);
  // The multiple claim, the plain claim and the way to grow stronger all lie on the same spot,
  // between y 760 and 920. The screen has to show no more than one of them at a time, which is why
  // each is kept in a field.
  screen->失败双倍领取 = ResultUi::AddButton(loss.board, "MultipleClaim", "btn_yellow", {150, 760, 600, 150},
                                             "双倍领取", bind(&UIGameOverExpedition::多倍领取));
  screen->失败领取按钮 = ResultUi::AddButton(loss.board, "Claim", "btn_green", {250, 780, 400, 130}, "领取",
                                             bind(&UIGameOverExpedition::领取));
  screen->我要变强按钮 = ResultUi::AddButton(loss.board, "GetStronger", "btn_yellow", {200, 770, 500, 150},
                                             "我要变强", bind(&UIGameOverExpedition::移动到英雄界面));

  // The player's first defeat: a word of comfort and the way to grow stronger.
  View first = MakeView(panel, "FirstLossView", "胜败乃兵家常事", Color::Rgb(0xD8D8E0));
  screen->首次失败面板 = first.root;
  engine::Text* comfort =
      ResultUi::AddText(first.board, "Hint", "升级武将、强化军事，\n再来挑战必能取胜！", 48,
                        {60, 220, 780, 300}, TextAnchor::MiddleCenter, ResultUi::kInk);
  comfort->outline.reset();
  // These two buttons are not kept in fields: they appear and vanish with their view. The way home
  // runs the same 领取 as the claim buttons.
  ResultUi::AddButton(first.board, "GetStronger", "btn_yellow", {200, 600, 500, 150}, "我要变强",
                      bind(&UIGameOverExpedition::移动到英雄界面));
  ResultUi::AddButton(first.board, "Home", "btn_green", {250, 790, 400, 130}, "返回主城",
                      bind(&UIGameOverExpedition::领取));

  // Shared bottom row.
  screen->againButton = ResultUi::AddButton(panel, "Again", "btn_yellow", {90, 1520, 280, 130}, "再来一次",
                                            bind(&UIGameOverExpedition::Again));
  ResultUi::AddButton(panel, "Heroes", "btn_green", {400, 1520, 280, 130}, "武将",
                      bind(&UIGameOverExpedition::移动到英雄界面));
  ResultUi::AddButton(panel, "Military", "btn_green", {710, 1520, 280, 130}, "军事",
                      bind(&UIGameOverExpedition::移动军事界面));

  // Comes last, when the panel and view fields are set; the views are left as MakeView created
  // them until then.
  screen->HidePanels();
  return screen;
}

UIGameOverExpdContinuous* GameOverLayout::BuildContinuous() {
  GameObject* canvas = ResultUi::MakeCanvas("UIGameOverExpdContinuous", kSortingOrder);
  auto* panel = canvas->AddComponent<UIGameOverExpdContinuous>();
  engine::Image* dim = ResultUi::AddImage(canvas, "GameOverPanel", "", {0, 0, 1080, 1920});
  dim->color = Color(8, 6, 16).WithAlpha(static_cast<uint8_t>(170));
  dim->raycastTarget = true;
  panel->gameOverPanel = dim->GetGameObject();

  View success = MakeView(panel->gameOverPanel, "Success", "连续挑战完成", ResultUi::kGold);
  panel->succesObj = success.root;
  Caption(success.board, "获得奖励", 350);
  panel->RewardScrollView = RewardList(success.board, 440);
  // The buttons of this screen get nullptr as their handler and do nothing on a click until one is
  // attached through the panel's fields.
  panel->button_SuccessDoubleGet = ResultUi::AddButton(success.board, "DoubleGet", "btn_yellow",
                                                       {150, 760, 600, 150}, "双倍领取", nullptr);
  // The returned marker is not kept, so unlike the one in Build it cannot be reached through a
  // field.
  AdMarker(panel->button_SuccessDoubleGet);
  panel->button_SuccessNornalGet =
      ResultUi::AddButton(success.board, "NormalGet", "btn_green", {300, 920, 300, 100}, "普通领取", nullptr);

  View fail = MakeView(panel->gameOverPanel, "Fail", "挑战失败", Color::Rgb(0xD8D8E0));
  panel->failObj = fail.root;
  panel->button_FailedRetry =
      ResultUi::AddButton(fail.board, "Retry", "btn_yellow", {150, 500, 600, 150}, "从头再来", nullptr);
  panel->button_FailedBack =
      ResultUi::AddButton(fail.board, "Back", "btn_green", {250, 700, 400, 130}, "返回主城", nullptr);

  // Uses the same two button places as the fail view, which works because each pair belongs to its
  // own view root.
  View next = MakeView(panel->gameOverPanel, "NextLevel", "本关胜利", ResultUi::kGold);
  panel->nextLevelObj = next.root;
  panel->button_NextLevel =
      ResultUi::AddButton(next.board, "Next", "btn_yellow", {150, 500, 600, 150}, "下一关", nullptr);
  panel->button_NextLevelBack =
      ResultUi::AddButton(next.board, "Back", "btn_green", {250, 700, 400, 130}, "返回主城", nullptr);

  panel->HidePanels();
  return panel;
}

}  // namespace siege::battle
