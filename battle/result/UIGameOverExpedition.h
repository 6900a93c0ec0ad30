#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "economy/ArenaRewardItem.h"
#include "economy/MoneyMethods.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "progression/IRewardCardService.h"

namespace siege::engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace siege::engine

namespace siege::battle {

class ArenaGameOverDanDisplay;
class IExpeditionScene;
class ResultRewardList;
class SectionData;

// The result screen of a battle. For a main or branch level it applies the
// campaign effects, lists the level's rewards and lets the player claim them
// plainly or multiplied (the first multiple claim is free, later ones cost a
// rewarded ad); for an arena battle it grants the arena rewards as it opens.
// The widgets are bound by GameOverLayout; every one may be missing.
class UIGameOverExpedition : public engine::Component {
 public:
  static constexpr const char* IsFirstManyTimeRewardKey = "IsFirstManyTimeReward";
  static constexpr const char* Card2x = "结束2倍奖励";
  static constexpr const char* CardMany = "结束多倍奖励";
  static constexpr int kStaminaBackOnLoss = 5;
  // Below this main level the screen offers only the plain claim.
  static constexpr int kEarlyLevel = 5;
  // Game seconds before the plain claim comes back beside the ad claim.
  static constexpr double kPlainClaimDelay = 2;

  // The arena's streak after an arena battle (true for first place). Filled
  // by the arena; nothing is recorded without it.
  static inline std::function<void(bool isWin)> recordArenaOutcome;
  // Runs just before an arena battle's rewards are credited (the pass card
  // starts a season that has ended, so the points paid now count in the new
  // one instead of being taken with the old one's).
  static inline std::function<void()> beforeArenaCredit;

  // Widgets (bound by the layout).
  engine::GameObject* gameOverPanel = nullptr;
  engine::GameObject* 胜利面板 = nullptr;
  engine::Button* 胜利双倍领取 = nullptr;
  engine::Button* 胜利领取按钮 = nullptr;
  ResultRewardList* 胜利奖励容器 = nullptr;
  engine::GameObject* 失败面板 = nullptr;
  engine::GameObject* 首次失败面板 = nullptr;
  engine::Button* 失败双倍领取 = nullptr;
  engine::Button* 失败领取按钮 = nullptr;
  ResultRewardList* 失败奖励容器 = nullptr;
  engine::Image* PVP顶部图片 = nullptr;
  engine::Image* PVP排名 = nullptr;
  engine::Text* PVP奖励Title = nullptr;
  // The win view's title text: the arena names the placing there.
  engine::Text* PVP标题 = nullptr;
  std::vector<economy::ArenaRewardItem> expeditionRewardItem;
  const SectionData* m_cfg_section = nullptr;
  bool isEnd = false;
  bool _win = false;
  engine::Button* 我要变强按钮 = nullptr;
  engine::GameObject* 多倍领取的广告图标 = nullptr;
  // The arena's dan progress between the score before and after the rewards.
  ArenaGameOverDanDisplay* arenaGameOverDanDisplay = nullptr;
  // The won level's name over the rewards (main and branch levels).
  engine::Text* levelCaption = nullptr;
  int danBeforeScore = 0;
  int danScore = 0;
  // The "again" button; hidden in the arena, where a rematch needs a new match.
  engine::Button* againButton = nullptr;
  // The arena's placing, read from the referee before PVPGameOver.
  ArenaRanking ranking = ArenaRanking::第一;

  // The scene the screen reports on (not owned; it outlives the screen).
  void SetScene(const IExpeditionScene* scene) { scene_ = scene; }

  engine::GameObject* 结算视图() const { return _win ? 胜利面板 : 失败面板; }
  ResultRewardList* 奖励容器() const { return _win ? 胜利奖励容器 : 失败奖励容器; }
  engine::Button* 双倍领取() const { return _win ? 胜利双倍领取 : 失败双倍领取; }
  engine::Button* 普通领取() const { return _win ? 胜利领取按钮 : 失败领取按钮; }
  int bonusMultiply() const;

  // True while the free first multiple claim is still to come.
  static bool 是第一次多倍奖励();
  // Any value marks it used.
  static void Set是第一次多倍奖励(bool value);

  // Main and branch levels; the first call fills the screen, later ones do nothing.
  void GameOver(bool isWin);
  // Arena battles: the rewards must be set first (SetPVPExpeditionRewardItem).
  void PVPGameOver(bool isTimeOver);
  void SetPVPExpeditionRewardItem(std::vector<economy::ArenaRewardItem> list);

  // Button actions.
  void 领取();
  void 多倍领取();
  void 获取多倍领取(int m);
  void Again();
  void 移动到英雄界面();
  void 移动军事界面();
  void OnBack();

  // The rewards were credited (once per screen).
  bool Claimed() const { return claimed_; }
  // A rewarded ad for the multiple claim is running.
  bool Purchasing() const { return purchasing_; }
  bool Leaving() const { return leaving_; }
  // The second tutorial fight, or a main level still below kEarlyLevel.
  bool IsEarly() const;

  // Hides the screen and its views (when created, and once the layout bound them).
  void HidePanels();
  void Awake() override { HidePanels(); }

  // Credits each reward; one that fails is logged and the others still go.
  static void ApplyAll(const std::vector<economy::BonusResult>& bonuses, economy::MoneyMethods method,
                       int multiply);

 private:
  SectionType Type() const;
  std::vector<economy::BonusResult> Bonuses() const;
  void ApplyAll(economy::MoneyMethods method, int multiply);
  void ShowPlainClaim(bool opaque);
  engine::Routine PlainClaimLater();
  void BuyCard(const std::string& card, int m);

  const IExpeditionScene* scene_ = nullptr;
  bool claimed_ = false;
  bool purchasing_ = false;
  bool leaving_ = false;
  bool arena_ = false;
  bool multipleOffered_ = false;
  engine::Routine buttonRoutine_;
  std::unique_ptr<progression::IRewardCardPurchase> purchase_;
};

}  // namespace siege::battle
