/*
 * Runs the screens that follow a battle, from granting the rewards to loading the next scene. The
 * base GameOver grants and lists the rewards once; the combat and challenge screens then choose
 * the way on by win or loss, the relive flag and, for combat, the game mode. Waits are queued in
 * steps_, which Update ticks, and the dial, chest and ad purchase report back through callbacks.
 * The dial's counters, ModeLevel and the CombatValue fields are static, so they carry over from
 * one screen to the next.
 */
#include "legacy/result/ResultScreens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "economy/BonusManager.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Messenger.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "legacy/combat/CombatValue.h"

namespace siege::legacy {

using economy::ArenaRewardItem;
using economy::BonusType;
using economy::MoneyMethods;

std::string ModeScene(bool challenge) { return std::string(challenge ? "Challenge" : "Combat") + "Main"; }

namespace {

float FrameSeconds(const engine::Component& c) {
  return static_cast<float>(c.GetEngine().Time().DeltaTime());
}

}  // namespace

int UIDialRotate::titalValue = 0;
int UIDialRotate::oneValue = 0;
int UIDialRotate::twoValue = 0;
int UIDialRotate::threeValue = 0;

// The natural draw is counted first, then the streak rules may replace it. On spin 7 with two x2
// counted, a draw of 90 counts as x3, is turned into x2 and raises twoValue to 3, so spin 8 keeps
// its natural draw.
void UIDialRotate::StartLottery(std::function<void(int)> callback) {
  callback_ = std::move(callback);
  shown = true;
  ++titalValue;
  engine::Random* random = engine::Services::Current().random;
  award = AwardOf(random ? random->Range(0, 100) : 0);
  (award == 1 ? oneValue : award == 2 ? twoValue : threeValue) += 1;
  if (titalValue >= 11) {
    // threeValue includes this spin's own draw, so x3 is forced only if all eleven natural draws
    // missed it.
    if (threeValue <= 0) award = 3;
    ResetCounters();
  } else if (titalValue >= 7 && twoValue <= 2) {
    // The natural draw already counted; the forced x2 counts once more.
    award = 2;
    ++twoValue;
  }
  resultAward = SectorOf(award);
  timeClock = 0;
  // At 720 degrees a second, 2 s make four full turns and 1/12 s makes one 60-degree sector.
  // Sector 2 therefore stops after about 2.17 s.
  timeLone = 2 + static_cast<float>(resultAward) / 12;
  rotat = true;
}

void UIDialRotate::Update() {
  if (!rotat) return;
  const float dt = FrameSeconds(*this);
  timeClock += dt;
  angle = std::fmod(angle + 720 * dt, 360.0f);
  if (timeClock < timeLone) return;
  // Frames rarely end exactly on the stopping time, so the angle is set to the sector's own value.
  angle = 60.0f * static_cast<float>(resultAward);
  rotat = false;
  if (callback_) callback_(award);
}

void UIBossBox::StartUI(std::function<void()> done) {
  done_ = std::move(done);
  shown = true;
  FailedInfo = OpenText;
  _ok = false;
  steps_.After(1, [this] {
    okShown = true;
    waiting_ = true;
  });
}

// An OK pressed during the first second is remembered and closes the chest as soon as waiting_ is
// set. Clearing waiting_ before done_ makes the callback run once per StartUI.
void UIBossBox::Update() {
  steps_.Tick(FrameSeconds(*this));
  if (!waiting_ || !_ok) return;
  waiting_ = false;
  shown = false;
  FailedInfo.clear();
  if (done_) done_();
}

std::vector<ArenaRewardItem> UIGameOver::GetReward(bool win) const {
  const GameValue& cur = CombatValue::CurrentGameValue;
  return win ? cur.RewardWin : cur.RewardLose;
}

// A set grant hook replaces the BonusManager, so a reward is never paid through both.
void UIGameOver::Grant(const ArenaRewardItem& item, int multiply) {
  if (grant)
    grant(item.ToBonus(), MoneyMethods::结算, multiply);
  else
    economy::BonusManager::Instance().ApplyBonus(item.ToBonus(), MoneyMethods::结算, multiply);
}

void UIGameOver::GameOver(bool isWin) {
  if (gameOver) return;
  // A template that cannot show a reward is a broken screen: say so before
  // anything is granted, so a fixed screen can still grant it.
  if (!RewardItemPrefabHasComponent) throw std::logic_error(NoRewardComponent);
  // Set before the grants, so a repeated call cannot pay again.
  gameOver = true;
  IsWin = isWin;
  if (isWin) Sound("audioClip_Tongguan");
  const auto rewards = GetReward(isWin);
  for (const ArenaRewardItem& item : rewards) Grant(item, 1);
  cells.clear();
  for (const ArenaRewardItem& item : rewards) {
    RewardCell cell{item.rewardType(), item.count(), 0, true};
    if (cell.type == BonusType::HeroFragment) cell.heroId = item.heroId();
    cells.push_back(cell);
  }
  engine::Messenger::Current().Broadcast(CombatValue::GameOverBroadcast, isWin);
  steps_.After(MaskDelay, [this] { darkening_ = true; });
  const int level = CombatValue::CurrentGameValue.Gamelevel;
  if (level > 0) TextLevel = "关卡-" + std::to_string(level);
  bannerWin = isWin;
}

void UIGameOver::Finish() {
  CombatValue::IsChallengeScene = false;
  if (IsWin) Sound("audioClip_Jinbi");
  if (loadScene) loadScene("Loading");
}

// Zero stands for the default of 1.5 s, not for an immediate button.
void UIGameOver::ShowContinue(float waitForNext) {
  const float wait = waitForNext == 0 ? 1.5f : waitForNext;
  continueShown = true;
  steps_.After(wait, [this] { nextButtonShown = true; });
}

void UIGameOver::Update() {
  steps_.Tick(FrameSeconds(*this));
  // The alpha rises by one a second and is tested before the step, so it can end slightly above
  // 0.9.
  if (darkening_ && maskAlpha < 0.9f) maskAlpha += FrameSeconds(*this);
}

void UIGameOverCombatRelive::CloseUI() {
  GameObjectRelive = false;
  if (m_UIGameOver) m_UIGameOver->ShowFinishFailed();
}

// Relive is cleared so that the next loss offers no second relive, and the strength is set before
// the scene loads.
void UIGameOverCombatRelive::ADFinish() {
  CombatValue::Relive = false;
  CombatValue::Player_MilitaryStrength_Scale = 1.2f;
  if (m_UIGameOver && m_UIGameOver->loadScene)
    m_UIGameOver->loadScene(ModeScene(CombatValue::IsChallengeScene));
}

int UIGameOverCombat::ModeLevel = 0;

bool UIGameOverCombat::ShowBox() const { return CombatValue::CurrentGameValue.GameModel != 0; }

// The override tests gameOver itself, because the base's early return would not stop the code
// after it.
void UIGameOverCombat::GameOver(bool isWin) {
  if (gameOver) return;
  UIGameOver::GameOver(isWin);
  _goldReward.reset();
  for (const ArenaRewardItem& item : GetReward(isWin))
    if (item.rewardType() == BonusType::Gold) {
      _goldReward = item;
      break;
    }
  goldCell = -1;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i].type == BonusType::Gold) goldCell = static_cast<int>(i);
  if (goldCell >= 0) goldShown = cells[static_cast<std::size_t>(goldCell)].amount;
  CombatValue::CombatFinish(isWin);
  const int gameLevel = CombatValue::CurrentGameValue.Gamelevel;
  // Levels count in tens: 23 gives 3 and 20 gives 10. A loss takes one off, and the clamp turns a
  // won 10 into 9.
  int level = gameLevel % 10 == 0 ? 10 : gameLevel % 10;
  if (isWin)
    ShowWin(gameLevel);
  else
    level = ShowFail(level);
  SetButtonAdScale();
  levelIcons = std::clamp(level, 0, 9);
}

// After 1.5 s one of three ways follows: the chest, the dial if there is gold to multiply, or the
// continue panel. The chest shows the rewards once confirmed, and the next button comes 2 s later.
void UIGameOverCombat::ShowWin(int) {
  ++ModeLevel;
  contentShown = true;
  steps_.After(1.5f, [this] {
    if (ShowBox()) {
      if (m_UIBossBox)
        m_UIBossBox->StartUI([this] {
          rewardsShown = true;
          steps_.After(0.5f, [this] { ShowContinue(1.5f); });
        });
    } else if (_goldReward && m_DialRotate) {
      Sound("audioClip_Zhuanpan");
      m_DialRotate->StartLottery([this](int scale) { DialCallback(scale); });
    } else {
      ShowFinishWin();
    }
  });
}

// A loss before any progress skips the relive offer. ShowFailLevelZero raises ModeLevel, so later
// losses take the other branches.
int UIGameOverCombat::ShowFail(int level) {
  FailedInfo = true;
  if (ModeLevel == 0)
    steps_.After(2, [this] { ShowFailLevelZero(); });
  else if (CombatValue::Relive && m_UIGameOverCombatRelive)
    m_UIGameOverCombatRelive->ShowUI();
  else
    ShowFinishFailed();
  if (m_UIBossBox) m_UIBossBox->shown = false;
  return level - 1;
}

void UIGameOverCombat::ShowFinishFailed() {
  contentShown = true;
  rewardsShown = true;
  ShowContinue(0);
}

void UIGameOverCombat::ShowFailLevelZero() {
  ++ModeLevel;
  contentShown = true;
  rewardsShown = ButtonAD = FailedInfo = false;
  ZeroLevelFailed = true;
  ShowContinue(0);
  // This screen leaves by itself after 2 s, half a second after the next button appears.
  steps_.After(2, [this] { Finish(); });
}

// The rewards were already paid once, so the button names only the extra: 100 gold at x3 shows
// 200, with x4 as the next step.
void UIGameOverCombat::SetButtonAdScale() {
  if (!_goldReward) return;
  ButtonADScale = std::to_string(_totalMultiple) + "倍领取";
  RwardScaleNum = std::to_string(_goldReward->count() * (_totalMultiple - 1));
  ButtonADNextScale = "x" + std::to_string(_totalMultiple + 1);
}

void UIGameOverCombat::DialCallback(int goldScale) {
  _totalMultiple *= goldScale;
  SetButtonAdScale();
  steps_.After(2.0f, [this] { ShowFinishWin(); });
}

void UIGameOverCombat::StartAD() {
  Sound("audioClip_Jinbi");
  ButtonAD = false;
}

void UIGameOverCombat::BuyMultiplier() {
  if (!gameOver || !ButtonAD || buying_ || adGranted_ || _totalMultiple <= 1) return;
  StartAD();
  // Set before BuyCard, so a decision that arrives during the call is not overwritten.
  buying_ = true;
  // The decision may come after this screen is gone: then nothing is granted.
  engine::Handle<UIGameOverCombat> self(this);
  purchase_ = progression::IRewardCardService::Current().BuyCard(MultiplierCard, [self](bool watched) {
    UIGameOverCombat* screen = self.Get();
    if (!screen) return;
    screen->buying_ = false;
    if (watched)
      screen->AdFinish();
    else
      screen->ButtonAD = true;
  });
}

void UIGameOverCombat::AdFinish() {
  // One watched ad, one grant: a second call (a repeated callback, a
  // double tap) grants nothing more.
  if (!gameOver || adGranted_) return;
  adGranted_ = true;
  // Pays one multiple less because GameOver paid the first: 100 gold at x3 grants 200 more, and
  // the cell counts from 100 to 300.
  if (_totalMultiple > 1)
    for (const ArenaRewardItem& item : GetReward(IsWin))
      if (item.rewardType() == BonusType::Gold) Grant(item, _totalMultiple - 1);
  if (!_goldReward || goldCell < 0) return;
  goldShown = _goldReward->count();
  countTarget_ = goldShown * _totalMultiple;
  counting_ = goldShown < countTarget_;
}

void UIGameOverCombat::Update() {
  UIGameOver::Update();
  if (!counting_) return;
  // At least one a frame, so a small target still gets there.
  const int step = std::max(1, static_cast<int>(FrameSeconds(*this) * static_cast<float>(countTarget_)));
  goldShown = std::min(countTarget_, goldShown + step);
  RewardCell& cell = cells[static_cast<std::size_t>(goldCell)];
  cell.amount = goldShown;
  cell.dirty = true;
  counting_ = goldShown < countTarget_;
}

// The relive panel opens at once, while the other endings wait 1.5 s. Closing that panel leads to
// ShowFinishFailed without a further wait.
void UIGameOverChallenge::GameOver(bool isWin) {
  if (gameOver) return;
  UIGameOver::GameOver(isWin);
  RawImageBoss = "ChallengeIcon/" + std::to_string(CombatValue::CurrentGameValue.SceneIcon);
  okWin = isWin;
  if (isWin)
    steps_.After(1.5f, [this] { ShowFinishWin(); });
  else if (CombatValue::Relive && m_UIGameOverCombatRelive)
    m_UIGameOverCombatRelive->ShowUI();
  else
    steps_.After(1.5f, [this] { ShowFinishFailed(); });
}

void UIGameOverChallenge::ShowFinishWin() {
  ResetButton = false;
  contentShown = true;
}

void UIGameOverChallenge::ShowFinishFailed() {
  ResetButton = true;
  contentShown = true;
}

// Unlike Finish, a retry leaves IsChallengeScene as it is.
void UIGameOverChallenge::ResetScene() {
  if (loadScene) loadScene(ModeScene(true));
}

}  // namespace siege::legacy
