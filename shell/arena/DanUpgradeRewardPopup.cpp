/*
 * Offers the reward of each owed dan in a popup of its own and credits it on claim.
 * OfferOwedRewards takes the owed dans from ArenaManager and queues a popup for those not yet
 * listed in Offers. The claim button runs GetReward, which credits through ClaimDanReward, shows
 * the result and hides the popup. Two records keep the reward single: Offers tells which dans have
 * a live popup, and ArenaManager which have been paid.
 */
#include "shell/arena/DanUpgradeRewardPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "arena/ArenaManager.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/view/ArenaDanControl.h"
#include "economy/BonusManager.h"
#include "economy/rewards/BonusUtils.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "shell/ShellUi.h"
#include "shell/arena/ArenaRewardComponent.h"
#include "shell/heroes/ScreenKit.h"
#include "shell/rewards/RewardPopups.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;

constexpr float W = 900, H = 1100;
constexpr int kRewardViews = 3;

// The dans offered and their popups; a popup that is gone (hidden, or its
// scene ended) no longer holds its dan.
std::vector<std::pair<battle::RankDan, engine::Handle<engine::Popup>>>& Offers() {
  // The list is static and outlives any one popup, so it is pruned on each access and callers see
  // live entries only. Pruning keeps the order of the rest, which Offered passes on.
  static std::vector<std::pair<battle::RankDan, engine::Handle<engine::Popup>>> offers;
  std::erase_if(offers, [](const auto& o) {
    engine::Popup* p = o.second.Get();
    return !p || p->IsDestroying();
  });
  return offers;
}

// Replaces the first {0} only, 3 being the length of that mark; a text without it comes back
// unchanged.
std::string Format(std::string text, const std::string& value) {
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

void Build(engine::Popup& p) {
  GameObject* c = p.Container();
  c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {W, H});
  ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
  ShellUi::AddImage(c, "Ribbon", "ribbon", {120, -56, W - 240, 160});
  engine::Text* title = ShellUi::AddText(c, "Title", "段位提升", 58, {150, -44, W - 300, 120});
  title->bold = true;
  title->outline = Color::Rgb(0x7A2E12);
  auto* view = c->AddComponent<DanUpgradeRewardPopup>();
  ShellUi::AddImage(c, "Burst", "reward_burst", {(W - 460) / 2, 90, 460, 460});
  view->arenaDanControl = ArenaDanControl::Build(c, "arenaDanControl", {(W - 300) / 2, 150, 300, 300});
  view->段位名 = ShellUi::AddText(c, "段位名", "", 56, {60, 470, W - 120, 80});
  view->段位名->bold = true;
  view->段位分 = ShellUi::AddText(c, "段位分", "", 38, {60, 550, W - 120, 56},
                                  engine::TextAnchor::MiddleCenter, screens::kGold);
  view->段位提升提示 = screens::Label(c, "段位提升提示", "", 34, {40, 620, W - 80, 60});
  // The row's left edge is (900 - 3 * 150 - 32) / 2 = 209, which centres three views of 150 with
  // 32 for the space between them. The 3 in the formula has to follow kRewardViews.
  view->rewardItems = RewardRow(c, kRewardViews, (W - 3 * 150 - 32) / 2, 700, 150);
  engine::Handle<DanUpgradeRewardPopup> self(view);
  view->领取按钮 =
      ShellUi::AddButton(c, "领取按钮", "btn_yellow", {(W - 400) / 2, 920, 400, 140}, "领取", [self] {
        if (self) self->GetReward();
      });
}

}  // namespace

void DanUpgradeRewardPopup::Register(engine::ViewManager& views) {
  RewardPopups::EnsureRegistered();
  engine::PopupTemplate t;
  // The claim hides it after crediting; the back key closes it with the reward still owed.
  t.close = {false, false, false, false, true};
  t.build = Build;
  views.Register(PopupName, t);
}

engine::Popup* DanUpgradeRewardPopup::ShowDanUpgradeRewardPopup(const battle::RankDanData& data) {
  engine::ViewManager& views = engine::ViewManager::Instance();
  if (!views.HasTemplate(PopupName)) Register(views);
  // A new instance for each call, since several dans can be owed at once and each needs its own
  // popup in the queue.
  engine::Popup* popup = views.NewInstance(PopupName);
  if (!popup) return nullptr;
  if (auto* view = popup->View<DanUpgradeRewardPopup>()) {
    // The dan has to be set first, because InitRankRewards looks up its row through rankDan.
    view->rankDan = data.RankDan;
    view->InitRankRewards();
  }
  // Listed before it is queued, so a popup still waiting for its turn already counts as offered.
  Offers().emplace_back(data.RankDan, popup);
  views.ShowQueued(popup);
  return popup;
}

int DanUpgradeRewardPopup::OfferOwedRewards() {
  int queued = 0;
  for (const battle::RankDanData* row : arena::ArenaManager::CheckDanUpgradeReward()) {
    // Read afresh on each turn, so a dan queued earlier in this loop is seen as well and a
    // repeated row gets no second popup. A popup that could not be created is neither listed nor
    // counted, and a later call tries that dan again.
    const auto offered = Offered();
    if (!row || std::find(offered.begin(), offered.end(), row->RankDan) != offered.end()) continue;
    if (ShowDanUpgradeRewardPopup(*row)) ++queued;
  }
  return queued;
}

std::vector<battle::RankDan> DanUpgradeRewardPopup::Offered() {
  std::vector<battle::RankDan> dans;
  for (const auto& [dan, popup] : Offers()) dans.push_back(dan);
  return dans;
}

std::vector<economy::BonusResult> DanUpgradeRewardPopup::ClaimDanReward(battle::RankDan dan) {
  const battle::RankDanData* row = battle::ExpeditionConfig::GetDanData(dan);
  if (!row || arena::ArenaManager::IsDanRewardTaken(dan)) return {};
  // Recorded before crediting: a second claim of the same dan (two taps, two
  // popups) finds it taken and credits nothing.
  arena::ArenaManager::RecordDanReward(dan);
  std::vector<economy::BonusResult> credited;
  // The returned list holds the bonuses just applied, in the row's order. GetReward displays this
  // list instead of the row, so the player sees what was credited.
  for (const economy::ArenaRewardItem& reward : row->rankWard) {
    economy::BonusManager::Instance().ApplyBonus(reward.ToBonus(), economy::MoneyMethods::段位提升奖励, 1);
    credited.push_back(reward.ToBonus());
  }
  return credited;
}

void DanUpgradeRewardPopup::InitRankRewards() {
  // Without a row for the dan the texts stay blank and the reward views are not filled.
  const battle::RankDanData* row = battle::ExpeditionConfig::GetDanData(rankDan);
  if (!row) return;
  const std::string name = battle::RankDanName(rankDan);
  ShowRewards(rewardItems, row->rankWard);
  if (engine::Text* t = 段位提升提示.Get()) t->text = Format("您本赛季达到{0}，可获取以下奖励", name);
  if (ArenaDanControl* badge = arenaDanControl.Get()) badge->SetDanEffect(rankDan);
  if (engine::Text* t = 段位名.Get()) t->text = name;
  // This is the player's current score, not the score the dan requires, so popups for several dans
  // filled at the same time show the same number.
  if (engine::Text* t = 段位分.Get()) t->text = std::to_string(arena::ArenaManager::GetPlayerScore()) + "分";
}

void DanUpgradeRewardPopup::GetReward() {
  const std::vector<economy::BonusResult> credited = ClaimDanReward(rankDan);
  // Nothing credited, for instance because the dan was taken already, means no reward display.
  // GetRewardClaim can also return null, so its result is tested.
  if (!credited.empty())
    if (engine::Popup* shown =
            economy::BonusUtils::GetRewardClaim(credited, economy::MoneyMethods::段位提升奖励, true))
      shown->Show();
  // Runs whether or not anything was credited, so a popup whose reward is already paid does not
  // stay open.
  if (auto* popup = GetGameObject()->GetComponentInParent<engine::Popup>()) popup->Hide();
}

}  // namespace siege::shell
