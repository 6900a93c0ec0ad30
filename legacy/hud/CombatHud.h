#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"
#include "legacy/combat/Unit.h"
#include "legacy/soldiers/SoldierTypes.h"
#include "progression/HeroLevel.h"

namespace siege::legacy {

class BloodUI;
class Soldier;

// The army scene's interface root: its four states, the 20 s send clock,
// the send gauge, world-to-interface points and the end of the game.
class MainSceneUI : public engine::Component {
 public:
  enum class UIState { Prepare = 0, PlaySend = 1, PlayCombat = 2, Complete = 3 };
  static constexpr int CombatSendStateTimeMax = 20;
  // The prepare countdown before sending (its length is ours to choose).
  static constexpr int PrepareSeconds = 3;

  static MainSceneUI* Instance() { return instance_.Get(); }

  std::string TextMapLevel;
  std::string TextTime;
  float ImageSoldierCount = 0;  // the gauge's fill
  bool ImageSoldierCountShown = false;
  bool PanelPrepare = false, PanelPlaySend = false, PanelPlayCombat = false, PanelComplete = false;
  bool BeginnerGuidanceShown = false;
  bool _isArena = false;
  UIState CurrentGameState = UIState::Prepare;
  float CombatSendStateTime = 0;
  bool _gameCompleted = false;
  BloodUI* m_Blood = nullptr;
  // The combat camera: world points to interface points (reference pixels).
  engine::Camera m_Camera;
  std::vector<std::function<void(bool isWin)>> EventCompeletGame;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  void SetUIState(UIState state);
  // By the state's name ("PlaySend"); false for an unknown name.
  bool SetUIState(std::string_view name);
  void StartSend();
  void StopSend();
  void HideClock() { PanelPlaySend = false; }
  void BeginnerGuidance_Level();
  static float GaugeFill(float count) { return 0.294f + count * 0.412f; }
  void SetImageSoldierCount(float count) { ImageSoldierCount = GaugeFill(count); }
  void CompleteGame(bool isWin);
  engine::Vec2 World2UI(const engine::Vec3& world) const { return m_Camera.WorldToScreen(world); }

  bool SendClockRunning() const { return clockRunning_; }
  // How often the stop sequence ran (once a game).
  int StopSendRuns() const { return stopRuns_; }

 private:
  void ShowClock();
  static engine::Handle<MainSceneUI> instance_;
  bool clockRunning_ = false;
  bool sending_ = false;
  bool preparing_ = false;
  float tick_ = 0;
  int prepareLeft_ = 0;
  int stopRuns_ = 0;
};

// A bar that follows one hero or boss soldier.
class HeroBloodUI : public engine::Component {
 public:
  engine::Color colorHuman = engine::Color::Rgb(0x3C8CF0);
  engine::Color colorDeity = engine::Color::Rgb(0xE0483A);
  engine::Color colorDemon = engine::Color::Rgb(0x9A52D6);
  bool isBoss = false;
  engine::Color barColor = engine::Color::Rgb(0xE8B923);
  float ImageBlood = 1;
  std::string text_HeroLv;
  engine::Handle<Soldier> TransformHero;
  engine::Vec2 anchoredPosition{};

  void AddHeroPoint(Soldier* point, CountryType side);
  void AddHeroPoint(Soldier* point, std::string_view name);
  void SetBlood(float fraction) { ImageBlood = fraction; }
  void SetLevel(const progression::HeroLevel& level) { text_HeroLv = level.ToString(); }
  void LateUpdate() override;
};

// Each side's strength as text and bar, refreshed every half second.
class BloodUI : public engine::Component {
 public:
  static constexpr float RefreshSeconds = 0.5f;
  std::array<std::string, 3> TextMilitaryStrength;  // Human, Deity, Demon
  std::array<float, 3> ImageBlood{1, 1, 1};
  std::array<engine::Handle<HeroBloodUI>, 3> HeroBars;
  bool GameObjectOffset = true;
  bool count = false;

  // A bar's fill: blood over the field's greatest, 0 when either is nothing.
  static float Fill(const Unit& blood, const Unit& max);
  void RegisterHeroBloodUI(CountryType side, HeroBloodUI* bar);
  void IsUpdateBloodUI(bool show);
  void HideBlood() { GameObjectOffset = false; }
  void Refresh();
  void Update() override;

 private:
  float wait_ = 0;
};

// A skill button: a duration phase, then a cool-down phase.
class UIButtonSkill : public engine::Component {
 public:
  bool sendState = false, lookOnState = false;
  bool Clickable = true;
  std::string TextTimeSkillKeep, TextTimeClock;
  float ImageTimeSkillKeep = 0, ImageCD = 0;
  bool ImageTimeSkillKeepShown = false, ImageCDShown = false;
  float SkillTime = 0;
  bool InSkill = false;
  float skillKeepTime = 0, skillKeepTimeAll = 0;
  bool inCD = false;
  float CDTime = 0;
  bool CDFreeze = false;

  void InitButtonState(bool send, bool lookOn) { sendState = send, lookOnState = lookOn; }
  void SendState() { Clickable = sendState; }
  void LookOnState() { Clickable = lookOnState; }
  void FreezeState() { Clickable = false; }
  // Starts the skill for timeSkill seconds, then a cool-down of cdTime.
  void SetCDTime(float timeSkill, float cdTime);
  void Step(float dt);
  void Update() override;
};

// The mode's tips and the rows their popups stand in.
class UIPopupTextControl : public engine::Component {
 public:
  static const std::array<const char*, 10> PopupContents;
  int temp = 0;  // the last popup's row
  struct Shown {
    std::string text;
    int row;
  };
  std::vector<Shown> popups;
  // A row drawn from 5..10; one equal to the last moves up one.
  int ShowPopupText(std::string_view tip);
  void AirDrop() {}
};

// A floating text above a soldier: pops up, rises 30, shrinks away.
class DamageText : public engine::Component {
 public:
  static constexpr float LifeSeconds = 1.7f;
  std::string text;
  engine::Vec2 anchoredPosition{};
  float scale = 0;
  float rise = 0;
  void Update() override;
  float Age() const { return age_; }

 private:
  float age_ = 0;
};

struct CombatFloatUIContainer {
  static constexpr const char* DamageTemplate = "UI/Battle/DamageText";
  // A floating text at a world point, placed by the HUD when there is one.
  static DamageText* Create(engine::Engine& engine, std::string_view text, const engine::Vec3& world);
};

}  // namespace siege::legacy
