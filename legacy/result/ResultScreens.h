#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/ArenaRewardItem.h"
#include "economy/MoneyMethods.h"
#include "engine/Component.h"
#include "legacy/soldiers/TimedSteps.h"
#include "progression/IRewardCardService.h"

namespace siege::legacy {

// One reward cell on a result screen: what it shows.
struct RewardCell {
  economy::BonusType type = economy::BonusType::Gold;
  int amount = 0;
  int heroId = 0;
  bool dirty = true;
};

// The lucky dial: x1, x2 or x3, with the class-wide streak rules (x2 from
// the seventh to the tenth spin while two or fewer came, x3 on the eleventh
// when none came; then the counters start again).
class UIDialRotate : public engine::Component {
 public:
  static int titalValue, oneValue, twoValue, threeValue;
  static void ResetCounters() { titalValue = oneValue = twoValue = threeValue = 0; }
  // The multiplier (1..3) and sector (0..2) of a natural draw 0..99.
  static int AwardOf(int draw) { return draw < 60 ? 1 : draw < 85 ? 2 : 3; }
  static int SectorOf(int award) { return award == 1 ? 2 : award == 2 ? 0 : 1; }

  bool shown = false;
  bool rotat = false;
  int resultAward = 0, award = 0;
  float timeClock = 0, timeLone = 0, angle = 0;

  void StartLottery(std::function<void(int)> callback);
  void Update() override;

 private:
  std::function<void(int)> callback_;
};

// The boss chest: shown after a boss level's win until the player confirms.
class UIBossBox : public engine::Component {
 public:
  static constexpr const char* OpenText = "打开宝箱,获得丰厚奖励";
  bool shown = false, okShown = false, _ok = false;
  std::string FailedInfo;
  void StartUI(std::function<void()> done);
  void OK() { _ok = true; }
  void Update() override;

 private:
  TimedSteps steps_;
  std::function<void()> done_;
  bool waiting_ = false;
};

// The base result: grants the level's rewards once, fills the cells, tells
// the field the game is over and darkens the mask. Scenes are loaded and
// sounds played through the hooks (the screen's owner sets them).
class UIGameOver : public engine::Component {
 public:
  static constexpr const char* NoRewardComponent = "RewardItemPrefab必须有ArenaRewardComponent脚本";
  static constexpr float MaskDelay = 1.5f;

  bool IsWin = false;
  bool gameOver = false;
  float maskAlpha = 0;
  bool contentShown = false, rewardsShown = false, continueShown = false, nextButtonShown = false;
  std::string TextLevel;
  bool bannerWin = false;
  // The reward cell template carries its reward view; checked before anything is granted.
  bool RewardItemPrefabHasComponent = true;
  std::vector<RewardCell> cells;
  std::function<void(const economy::BonusResult&, economy::MoneyMethods, int multiply)> grant;
  std::function<void(const std::string&)> loadScene, playSound;

  std::vector<economy::ArenaRewardItem> GetReward(bool win) const;
  // Throws std::logic_error (nothing granted, the screen left untouched)
  // when the cell template has no reward view.
  virtual void GameOver(bool isWin);
  virtual void Finish();
  virtual void ShowFinishFailed() {}
  virtual void ShowFinishWin() {}
  void ShowContinue(float waitForNext);
  void Update() override;

 protected:
  void Grant(const economy::ArenaRewardItem& item, int multiply);
  void Sound(const std::string& name) {
    if (playSound) playSound(name);
  }
  TimedSteps steps_;
  bool darkening_ = false;
};

// The relive panel: one relive a run, replaying the level at 1.2 strength.
class UIGameOverCombatRelive : public engine::Component {
 public:
  bool GameObjectRelive = false;
  UIGameOver* m_UIGameOver = nullptr;
  void ShowUI() { GameObjectRelive = true; }
  void CloseUI();
  void ADFinish();
};

// The army campaign's result: lucky dial, boss chest, ad multiplier.
class UIGameOverCombat : public UIGameOver {
 public:
  // The mode's own level progress this run; the campaign's main level is
  // never touched by these dormant screens.
  static int ModeLevel;

  UIDialRotate* m_DialRotate = nullptr;
  UIBossBox* m_UIBossBox = nullptr;
  UIGameOverCombatRelive* m_UIGameOverCombatRelive = nullptr;
  int levelIcons = 0;
  bool ButtonAD = true, FailedInfo = false, ZeroLevelFailed = false;
  std::string RwardScaleNum, ButtonADScale, ButtonADNextScale;
  int _totalMultiple = 1;
  std::optional<economy::ArenaRewardItem> _goldReward;
  int goldCell = -1;
  int goldShown = 0;

  bool ShowBox() const;
  void GameOver(bool isWin) override;
  void ShowFinishFailed() override;
  // The way on after the dial or a plain win: the continue panel.
  void ShowFinishWin() override { ShowContinue(0); }
  void DialCallback(int goldScale);
  // The reward card the multiplier button buys with a watched ad.
  static constexpr const char* MultiplierCard = "结束多倍奖励";
  void StartAD();
  // The multiplier button: StartAD and a watched ad through the reward card
  // service; only a watched ad's decision grants (AdFinish), a failed or
  // closed one grants nothing and brings the button back.
  void BuyMultiplier();
  bool Buying() const { return buying_; }
  // Grants the multiplier's extra gold once and counts the cell up to it.
  void AdFinish();
  bool AdGranted() const { return adGranted_; }
  bool CountingUp() const { return counting_; }
  void Update() override;

 private:
  void ShowWin(int gameLevel);
  int ShowFail(int level);
  void ShowFailLevelZero();
  void SetButtonAdScale();
  bool adGranted_ = false;
  bool buying_ = false;
  std::unique_ptr<progression::IRewardCardPurchase> purchase_;
  bool counting_ = false;
  int countTarget_ = 0;
};

// The challenge result: a retry button instead of the dial.
class UIGameOverChallenge : public UIGameOver {
 public:
  UIGameOverCombatRelive* m_UIGameOverCombatRelive = nullptr;
  bool ResetButton = false, okWin = false;
  std::string RawImageBoss;
  void GameOver(bool isWin) override;
  void ShowFinishWin() override;
  void ShowFinishFailed() override;
  void ResetScene();
};

// The scene of the current mode and edition ("Combat" or "Challenge" + "Main").
std::string ModeScene(bool challenge);

}  // namespace siege::legacy
