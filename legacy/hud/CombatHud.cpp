/*
 * Drives the screen through preparing, sending, combat and completion, and updates the bars,
 * buttons and floating texts around it. SetUIState is the hub: it switches the panels and starts
 * or stops sending, and both the countdowns in Update and CompleteGame go through it. The current
 * MainSceneUI is shared through instance_, which hero bars and damage texts use to turn world
 * positions into screen positions. The other widgets keep their own timers, advanced by the frame
 * time.
 */
#include "legacy/hud/CombatHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "legacy/combat/CombatModels.h"
#include "legacy/combat/CombatValue.h"
#include "legacy/sending/SoldierSending.h"
#include "legacy/soldiers/Soldier.h"
#include "legacy/soldiers/SoldierList.h"

namespace siege::legacy {

engine::Handle<MainSceneUI> MainSceneUI::instance_;

namespace {

float Dt(engine::Component& c) { return static_cast<float>(c.GetEngine().Time().DeltaTime()); }

// A one-second tick reached: frame steps of 1/60 s add up to a hair under 1.
bool TickDue(float elapsed) { return elapsed >= 1.0f - 1e-4f; }

std::string OneDecimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

}  // namespace

void MainSceneUI::Awake() { instance_ = this; }

// A screen destroyed after a newer one has registered must leave the newer one in place.
void MainSceneUI::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

// Only a first level outside the challenge scene skips the countdown and opens with the guidance.
// SetUIState does not arm the countdown for Prepare, so it is set up here.
void MainSceneUI::Start() {
  TextMapLevel = std::to_string(CombatValue::CurrentGameValue.Gamelevel);
  if (CombatValue::CurrentGameValue.Gamelevel > 1 || CombatValue::IsChallengeScene) {
    SetUIState(UIState::Prepare);
    preparing_ = true;
    prepareLeft_ = PrepareSeconds;
    tick_ = 0;
    TextTime = std::to_string(prepareLeft_);
  } else {
    BeginnerGuidance_Level();
  }
}

void MainSceneUI::BeginnerGuidance_Level() {
  SetUIState(UIState::PlaySend);
  BeginnerGuidanceShown = true;
}

// The state and panels change before the side effects run, so code called from StartSend or
// StopSend already sees the new state.
void MainSceneUI::SetUIState(UIState state) {
  CurrentGameState = state;
  PanelPrepare = state == UIState::Prepare;
  PanelPlaySend = state == UIState::PlaySend;
  PanelPlayCombat = state == UIState::PlayCombat;
  PanelComplete = state == UIState::Complete;
  switch (state) {
    case UIState::Prepare:
      break;
    case UIState::PlaySend:
      preparing_ = false;
      StartSend();
      break;
    case UIState::PlayCombat:
      // Leaving sending by any road ends the clock, so its end cannot stop
      // the sending a second time.
      clockRunning_ = false;
      StopSend();
      break;
    case UIState::Complete:
      clockRunning_ = false;
      preparing_ = false;
      break;
  }
}

// The match is exact, including case; an unknown name returns false and leaves the state as it
// was.
bool MainSceneUI::SetUIState(std::string_view name) {
  static constexpr std::pair<std::string_view, UIState> kNames[] = {{"Prepare", UIState::Prepare},
                                                                    {"PlaySend", UIState::PlaySend},
                                                                    {"PlayCombat", UIState::PlayCombat},
                                                                    {"Complete", UIState::Complete}};
  for (const auto& [n, s] : kNames)
    if (n == name) {
      SetUIState(s);
      return true;
    }
  return false;
}

void MainSceneUI::StartSend() {
  SoldierSending::WarWill = false;
  if (m_Blood) m_Blood->IsUpdateBloodUI(true);
  ImageSoldierCountShown = true;
  // Zeroed before ShowClock, so the first text shows the full sending time. sending_ is likewise
  // set before the models start, so a stop during that call still counts.
  CombatSendStateTime = 0;
  tick_ = 0;
  clockRunning_ = true;
  ShowClock();
  sending_ = true;
  if (CombatModels* models = CombatModels::Instance()) models->StartSend();
}

void MainSceneUI::StopSend() {
  ImageSoldierCountShown = false;
  // The stop sequence (senders, sealing, game-over check) runs once per sending.
  if (!sending_) return;
  // Cleared before the models are told, so a nested StopSend returns at the check above.
  sending_ = false;
  ++stopRuns_;
  if (CombatModels* models = CombatModels::Instance()) models->StopSend();
}

void MainSceneUI::ShowClock() {
  char buf[16];
  std::snprintf(buf, sizeof buf, "00:%02d", CombatSendStateTimeMax - static_cast<int>(CombatSendStateTime));
  TextTime = buf;
}

void MainSceneUI::Update() {
  const float dt = Dt(*this);
  if (preparing_) {
    tick_ += dt;
    if (!TickDue(tick_)) return;
    tick_ = 0;
    // From 3 the text shows 3, 2, 1 and then sending starts; 0 is not shown.
    if (--prepareLeft_ > 0) {
      TextTime = std::to_string(prepareLeft_);
      return;
    }
    SetUIState(UIState::PlaySend);
    return;
  }
  if (!clockRunning_) return;
  tick_ += dt;
  if (!TickDue(tick_)) return;
  // Reset to zero instead of reduced by one second, so a long frame counts as one tick and its
  // surplus is dropped.
  tick_ = 0;
  CombatSendStateTime += 1;
  if (CombatSendStateTime < static_cast<float>(CombatSendStateTimeMax)) return ShowClock();
  SetUIState(UIState::PlayCombat);
}

// Outside boss levels a result counts only during combat; an earlier call is ignored without using
// up the single completion. A boss level may end from any state.
void MainSceneUI::CompleteGame(bool isWin) {
  const bool bossLevel = CombatValue::BossLevel != progression::HeroLevel::Zero;
  if (CurrentGameState != UIState::PlayCombat && !bossLevel) return;
  if (_gameCompleted) return;
  // Set before the listeners run, so one that calls back cannot complete the game twice. They
  // still see the state from before Complete.
  _gameCompleted = true;
  for (const auto& listener : EventCompeletGame)
    if (listener) listener(isWin);
  SetUIState(UIState::Complete);
  engine::IHaptics::Current().Pulse(isWin ? engine::HapticImpact::Light : engine::HapticImpact::Heavy);
}

void HeroBloodUI::AddHeroPoint(Soldier* point, CountryType side) {
  TransformHero = point;
  if (isBoss || !IsSide(side)) return;
  // Indexed by side, so the order has to match the CountryType values. A boss bar keeps its own
  // colour.
  const engine::Color colours[3] = {colorHuman, colorDeity, colorDemon};
  barColor = colours[static_cast<int>(side)];
}

void HeroBloodUI::AddHeroPoint(Soldier* point, std::string_view) { TransformHero = point; }

void HeroBloodUI::LateUpdate() {
  Soldier* hero = TransformHero.Get();
  MainSceneUI* hud = MainSceneUI::Instance();
  if (hero && hud) anchoredPosition = hud->World2UI(hero->Position() + engine::Vec3{0, 2.2f, 0});
}

// Zero blood is caught first because the Unit ratio of zero to a larger value is 1/1000, not 0.
// Blood of 500 against a maximum of 2K gives 0.25.
float BloodUI::Fill(const Unit& blood, const Unit& max) {
  if (blood <= Unit::zero || max <= Unit::zero) return 0;
  if (blood >= max) return 1;
  return std::clamp(blood / max, 0.f, 1.f);
}

void BloodUI::RegisterHeroBloodUI(CountryType side, HeroBloodUI* bar) {
  if (IsSide(side)) HeroBars[static_cast<std::size_t>(side)] = bar;
}

// Switching either way blanks the texts and fills the bars. With the wait reset, new numbers
// appear a full RefreshSeconds later.
void BloodUI::IsUpdateBloodUI(bool show) {
  count = show;
  for (auto& t : TextMilitaryStrength) t.clear();
  ImageBlood = {1, 1, 1};
  wait_ = 0;
}

void BloodUI::Refresh() {
  SoldierList* list = SoldierList::Instance();
  if (!list) return;
  const Unit blood[3] = {list->HumanBlood(), list->DeityBlood(), list->DemonBlood()};
  // One maximum serves the three bars, so their lengths can be compared with each other.
  const Unit max = list->GetMaxBlood();
  for (std::size_t i = 0; i < 3; ++i) {
    TextMilitaryStrength[i] = blood[i].ToString();
    ImageBlood[i] = Fill(blood[i], max);
  }
}

void BloodUI::Update() {
  if (!count) return;
  wait_ += Dt(*this);
  if (wait_ + 1e-4f < RefreshSeconds) return;
  wait_ = 0;
  Refresh();
}

void UIButtonSkill::SetCDTime(float timeSkill, float cdTime) {
  CDFreeze = true;
  InSkill = true;
  skillKeepTime = skillKeepTimeAll = timeSkill;
  // The cool-down given is the one that follows (each use arms it again).
  SkillTime = CDTime = cdTime;
  ImageTimeSkillKeepShown = true;
  Clickable = false;
}

// The skill time runs out first, then the cool-down. Each end is noticed on the step after the
// timer reaches zero: a skill time of 1 with steps of 0.5 reads 0.5, then 0, and the third step
// switches over and already takes its 0.5 from the cool-down.
void UIButtonSkill::Step(float dt) {
  if (InSkill) {
    if (skillKeepTime <= 0) {
      inCD = true;
      InSkill = false;
      ImageCDShown = true;
      ImageTimeSkillKeepShown = false;
    } else {
      skillKeepTime -= dt;
      TextTimeSkillKeep = OneDecimal(std::max(skillKeepTime, 0.f));
      ImageTimeSkillKeep = skillKeepTimeAll > 0 ? 1 - skillKeepTime / skillKeepTimeAll : 1;
    }
  }
  if (!inCD) return;
  if (SkillTime <= 0) {
    CDFreeze = false;
    inCD = false;
    Clickable = true;
    ImageCDShown = false;
    TextTimeClock.clear();
  } else {
    SkillTime -= dt;
    TextTimeClock = OneDecimal(std::max(SkillTime, 0.f));
    // Falls from 1 to 0, while the skill bar above rises: 3 s left of 4 gives 0.75 here.
    ImageCD = CDTime > 0 ? std::max(SkillTime, 0.f) / CDTime : 0;
  }
}

void UIButtonSkill::Update() { Step(Dt(*this)); }

const std::array<const char*, 10> UIPopupTextControl::PopupContents = {
    "一组2级兵比两组1级兵强，快去合成吧",
    "BOSS最怕的就是被冻住，遇见冰冻道具立刻拾取吧",
    "士兵的出场顺序很重要，合理排布士兵的位置吧",
    "5级士兵进阶后可以获得技能哦",
    "士兵擦边进场能够得到属性提升",
    "螳螂捕蝉，黄雀在后，不妨让对手们先打一架，再进场收割",
    "打不过的时候多多练兵和合成",
    "当你的士兵不满时，附近的村民会来助阵，你同样可以派遣他们上场战斗",
    "营地没位置合成时，可以出售多余的小兵腾出位置",
    "大哥在战斗中会率先被派出场",
};

// The row always differs from the previous one, because a repeat moves on by one. Without a random
// service, 5 is followed by 6 and then 5 again.
int UIPopupTextControl::ShowPopupText(std::string_view tip) {
  engine::Random* random = engine::Services::Current().random;
  int row = random ? random->Range(5, 11) : 5;
  if (row == temp) ++row;
  temp = row;
  popups.push_back({std::string(tip), row});
  return row;
}

void DamageText::Update() {
  age_ += Dt(*this);
  // Pop to 1.5 in 0.2 s, settle to 1 in 0.2 s, rise 30 over 1.2 s, shrink away in 0.1 s.
  const float t = age_;
  // The pieces meet at their borders, 1.5 at 0.2 s and 1 at 0.4 s, so the scale does not jump. At
  // 0.3 s it is 1.25, and at 1 s the rise is 30 * 0.6 / 1.2 = 15.
  if (t < 0.2f)
    scale = 1.5f * t / 0.2f;
  else if (t < 0.4f)
    scale = 1.5f - 0.5f * (t - 0.2f) / 0.2f;
  else if (t < 1.6f)
    scale = 1, rise = 30 * (t - 0.4f) / 1.2f;
  else
    scale = std::max(0.f, 1 - (t - 1.6f) / 0.1f), rise = 30;
  if (t >= LifeSeconds) GetEngine().Destroy(GetGameObject());
}

DamageText* CombatFloatUIContainer::Create(engine::Engine& engine, std::string_view text, const engine::Vec3& world) {
  engine::GameObject* o = engine.CreateObject("DamageText");
  auto* d = o->AddComponent<DamageText>();
  d->text = std::string(text);
  // The position is converted once, so the text does not follow what it was shown over.
  if (MainSceneUI* hud = MainSceneUI::Instance()) d->anchoredPosition = hud->World2UI(world);
  return d;
}

}  // namespace siege::legacy
