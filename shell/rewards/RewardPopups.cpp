/*
 * Describes the reward popups as templates whose build functions lay out panels, texts and buttons
 * at fixed coordinates. The plain popup and the chest popup share one helper that makes a cell
 * list and a claim button; the chest adds a delayed change of pictures that wakes a spawn trigger
 * working on that same list. Components are wired by filling their fields after they are added,
 * and callbacks that run later hold handles instead of pointers. The templates must be registered
 * before a popup can be made from them.
 */
#include "shell/rewards/RewardPopups.h"

#include "campaign/guide/GuideId.h"
#include "campaign/guide/GuideTrigger.h"
#include "economy/rewards/BonusSpawn.h"
#include "economy/rewards/BonusUtils.h"
#include "economy/rewards/ClaimRewardView.h"
#include "economy/rewards/GameBonusListView.h"
#include "economy/rewards/RewardItem.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "shell/ShellUi.h"
#include "shell/SoundControl.h"
#include "shell/rewards/RewardArt.h"
#include "shell/rewards/看广告获取资源弹窗.h"

namespace siege::shell {

namespace {

using economy::ClaimRewardView;
using economy::GameBonusListView;
using engine::Color;
using engine::GameObject;

const Color kCellText = Color::Rgb(0xFFF3D6);

// The chest's opening: a moment after the popup shows, the closed chest gives
// way to the open one and the spawn trigger wakes.
class ChestOpening : public engine::Component {
 public:
  static constexpr float kDelay = 0.5f;
  engine::ObjectRef closed, opened;
  engine::Handle<economy::BonusSpawnTrigger> trigger;

  // The routine reads the three fields only after its wait, so the builder can fill them in after
  // adding the component.
  void OnEnable() override { StartRoutine(Open()); }

 private:
  engine::Routine Open() {
    co_await engine::WaitGameSeconds(kDelay);
    // Each object is looked up anew after the wait, since the popup may have gone meanwhile. The
    // trigger comes last, when the open chest is already showing.
    if (GameObject* o = closed.Get()) o->SetActive(false);
    if (GameObject* o = opened.Get()) o->SetActive(true);
    if (economy::BonusSpawnTrigger* t = trigger.Get()) t->SetEnabled(true);
  }
};

void Size(GameObject* container, float w, float h, float y = 0) {
  container->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, y}, {w, h});
}

}  // namespace

// The list views take this function as their item prefab. It returns the item with its icon and
// text attached but still empty.
economy::RewardItem* RewardPopups::BuildCell(GameObject* parent) {
  GameObject* cell = ShellUi::MakePanel(parent, "RewardItem", {0, 0, 200, 240});
  engine::Image* frame = ShellUi::AddImage(cell, "Frame", "", {10, 0, 180, 180});
  frame->color = Color::Rgb(0x2A1F3D, 230);
  frame->cornerRadius = 28;
  engine::Image* ring = ShellUi::AddImage(cell, "Ring", "", {16, 6, 168, 168});
  ring->color = Color::Rgb(0xE9B94A, 90);
  ring->cornerRadius = 24;
  engine::Image* icon = ShellUi::AddImage(cell, "Icon", "", {36, 26, 128, 128});
  // At 240 wide from x -20, the text reaches 20 past the 200-wide cell on both sides, which leaves
  // room for long amounts.
  engine::Text* text = ShellUi::AddText(cell, "Text", "", 36, {-20, 180, 240, 60});
  text->color = kCellText;
  text->bold = true;
  auto* item = cell->AddComponent<economy::GameBonusItemView>();
  item->icon = icon;
  item->text = text;
  return item;
}

namespace {

// The claim view over a list of cells, with the claim button below the list.
GameBonusListView* ListWithClaim(engine::Popup& p, GameObject* c, const engine::RectF& listRect,
                                 float buttonY, float width, engine::Button*& claimButton) {
  GameObject* list = ShellUi::MakePanel(c, "Rewards", listRect);
  auto* view = c->AddComponent<ClaimRewardView>();
  auto* cells = list->AddComponent<GameBonusListView>();
  cells->container = list;
  cells->itemPrefab = RewardPopups::BuildCell;
  view->bonusListView = cells;
  // The click comes long after the build, so it goes through handles: a view or popup that is gone
  // by then is skipped.
  engine::Handle<ClaimRewardView> v(view);
  engine::Handle<engine::Popup> self(&p);
  engine::Button* claim = ShellUi::AddButton(c, "ClaimBtn", "btn_yellow",
                                             {(width - 400) / 2, buttonY, 400, 140}, "领取", [v, self] {
                                               // The claim goes first, while the popup is still up;
                                               // hiding is the last step.
                                               if (ClaimRewardView* view = v.Get()) view->领取(1);
                                               if (engine::Popup* popup = self.Get()) popup->Hide();
                                             });
  // Handed back so that the caller can add to the button: the chest popup hangs its tutorial
  // trigger on it, the plain one leaves it alone.
  claimButton = claim;
  return cells;
}

// From top to bottom in a height of 780: cells from 150 to 570, then the claim button from 600 to
// 740. A taller list needs a lower button and a higher panel.
engine::PopupTemplate RewardTemplate() {
  engine::PopupTemplate t;
  // Only the claim button closes it: a stray tap must not skip the claim.
  t.close = {false, false, false, false, false};
  t.build = [](engine::Popup& p) {
    GameObject* c = p.Container();
    constexpr float W = 920, H = 780;
    Size(c, W, H);
    ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
    ShellUi::AddImage(c, "Ribbon", "ribbon", {130, -56, W - 260, 160});
    engine::Text* title = ShellUi::AddText(c, "Title", "恭喜获得", 58, {160, -44, W - 320, 120});
    title->bold = true;
    title->outline = Color::Rgb(0x7A2E12);
    // Made ahead of the list so that the light lies behind the cells, and taken out of tap
    // handling because it is only decoration.
    ShellUi::AddImage(c, "Burst", "reward_burst", {(W - 620) / 2, 90, 620, 480})->raycastTarget = false;
    engine::Button* claim = nullptr;
    GameBonusListView* cells = ListWithClaim(p, c, {40, 150, W - 80, 420}, 600, W, claim);
    cells->scaleAnimate = true;
  };
  return t;
}

// From top to bottom in a height of 1400: cells from 170 to 730, chest from 760 to 1220, claim
// button from 1240 to 1380.
engine::PopupTemplate ChestTemplate() {
  engine::PopupTemplate t;
  t.close = {false, false, false, false, false};
  t.overlayAlpha = 0.75f;
  t.build = [](engine::Popup& p) {
    GameObject* c = p.Container();
    constexpr float W = 1000, H = 1400;
    Size(c, W, H);
    ShellUi::AddImage(c, "Ribbon", "ribbon", {170, -20, W - 340, 160});
    engine::Text* title = ShellUi::AddText(c, "Title", "开箱奖励", 60, {200, -4, W - 400, 120});
    title->bold = true;
    title->outline = Color::Rgb(0x7A2E12);
    engine::Button* claim = nullptr;
    GameBonusListView* cells = ListWithClaim(p, c, {40, 170, W - 80, 560}, 1240, W, claim);
    cells->hideOnCreate = true;
    // The tutorial's free draw ends on closing its chest.
    claim->GetGameObject()->AddComponent<campaign::GuideTrigger>()->SetValue(
        static_cast<int>(campaign::GuideId::抽奖关闭));

    // The chest: closed until the trigger wakes, then open with its light behind.
    GameObject* chest = ShellUi::MakePanel(c, "Chest", {(W - 520) / 2, 760, 520, 460});
    GameObject* openArt = ShellUi::MakePanel(chest, "Opened", {0, 0, 520, 460});
    ShellUi::AddImage(openArt, "Burst", "reward_burst", {-120, -140, 760, 700})->raycastTarget = false;
    engine::Image* opened = ShellUi::AddImage(openArt, "开启", "box_golden_open", {40, 20, 440, 440});
    engine::Image* closed = ShellUi::AddImage(chest, "关闭", "box_golden_closed", {40, 20, 440, 440});
    // An empty panel that only marks where the rewards spawn. Its middle is x 210 + 50 = 260, half
    // of the chest's 520, so it must move along if the chest is resized.
    GameObject* mouth = ShellUi::MakePanel(chest, "Mouth", {210, 180, 100, 60});
    auto* art = c->AddComponent<economy::宝箱图片设置>();
    art->关闭 = closed;
    art->开启 = opened;
    // The whole panel is hidden, burst included, so the light appears together with the open
    // chest.
    openArt->SetActive(false);

    // The opening: after the show, the closed chest gives way to the open one and the trigger wakes.
    GameObject* opener = ShellUi::MakePanel(chest, "Opener", {0, 0, 520, 460});
    auto* trigger = opener->AddComponent<economy::BonusSpawnTrigger>();
    trigger->listView = cells;
    trigger->spawnPosition = mouth;
    trigger->autoOpen = true;
    // The sound control is looked up at each call, so without one the opening runs silently.
    trigger->playSound = [](const std::string& name) {
      if (SoundControl* s = SoundControl::InstanceOrNull()) s->PlayOneShot(name);
    };
    // Kept off until ChestOpening enables it; enabled from the start, it would not wait for the
    // lid.
    trigger->SetEnabled(false);
    auto* opening = chest->AddComponent<ChestOpening>();
    opening->closed = closed->GetGameObject();
    opening->opened = openArt;
    opening->trigger = trigger;

    // A tap anywhere skips the rest of the opening once it has run a moment.
    engine::Button* skip = ShellUi::AddButton(c, "SkipMask", "", {-40, -260, W + 80, H + 520}, "", {});
    // The mask reaches 40 past the container at the sides and 260 at top and bottom, 1080 by 1920
    // in all. It is there for taps only, hence the zero alpha.
    if (auto* img = skip->GetComponent<engine::Image>()) img->color = Color(0, 0, 0, 0);
    auto* skipper = c->AddComponent<economy::BonusSpawnSkip>();
    skipper->trigger = trigger;
    skipper->skipMaskButton = skip;
    skipper->bonusListView = cells;
  };
  return t;
}

}  // namespace

void RewardPopups::Register(engine::ViewManager& views) {
  // The layouts name pictures such as "reward_burst" and "box_golden_open", which these painters
  // supply.
  RewardArt::Register();
  views.Register(economy::BonusUtils::BonusPopupReward, RewardTemplate());
  views.Register(economy::BonusUtils::BonusPopupLuckyDraw, ChestTemplate());
  views.Register(看广告获取资源弹窗::PopupName, 看广告获取资源弹窗::Template());
}

void RewardPopups::EnsureRegistered() {
  engine::ViewManager& views = engine::ViewManager::Instance();
  // The chest template stands for all three, because Register adds them together. A popup
  // registered elsewhere would not be covered by this test.
  if (!views.HasTemplate(economy::BonusUtils::BonusPopupLuckyDraw)) Register(views);
}

}  // namespace siege::shell
