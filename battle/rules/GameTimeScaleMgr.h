#pragma once

#include <string>

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Routine.h"

namespace siege::battle {

class IExpeditionScene;
class ITimeOverReferee;
class SectionData;

// The battle clock, one per battle scene. Counts the level's time down in
// one-second steps from "OnGameStart", speeds the battle up by the level's
// factor after its decisive-moment time, slows it to 0.3 while a skill is
// aimed, decides the battle when time runs out, and writes the global time
// scale every frame. It holds the state of its labels; a view draws them.
class GameTimeScaleMgr : public engine::Component {
 public:
  static constexpr float normalTimeScale = 1;
  static constexpr float skillTimeScale = 0.3f;
  // The first two tutorial fights.
  static constexpr float guideTimeScale = 1.5f;
  static constexpr int guideCountdown = 1000;

  // Both links are objects of the same scene and must outlive this one.
  explicit GameTimeScaleMgr(IExpeditionScene* scene = nullptr, ITimeOverReferee* referee = nullptr)
      : scene(scene), referee(referee) {}

  IExpeditionScene* scene;
  ITimeOverReferee* referee;

  // Label and banner state.
  std::string m_ResidueTime;    // remaining time
  std::string 游戏速度;         // speed label, "X" and the factor
  bool 游戏速度Active = true;   // the speed label is shown
  bool 决战时刻Active = false;  // the decisive-moment banner is shown
  // Extra speed factor from the scene.
  float testScale = 1;

  int UsedTime() const { return usedTime; }
  float SkillRate() const { return skillRate; }
  float BattleRate() const { return battleRate; }
  bool IsGuide() const { return isGuide; }
  // The countdown is running (started and neither over nor stopped).
  bool IsCounting() const { return m_Clock.IsRunning(); }

  // Short duration text: 125 → "2:05", 45 → "00:45".
  static std::string BackTimeMSString(int second);
  void 决战时刻速率(bool on);
  // The battle ended: the countdown stops for good and the speed-up ends.
  void GameOver();
  void OnSkillTime(bool enable);
  void OnGameStart();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine UpdateResidue(int time);
  void Init();
  void TimeOver();

  const SectionData* sectionData = nullptr;
  int usedTime = 0;
  engine::Routine m_Clock;
  float battleTimeScale = 1;
  float skillRate = 1;
  float battleRate = 1;
  int 决战时间 = 0;
  bool isGuide = false;
  SectionType sectionType = SectionType::Main;
  bool initialised_ = false;
  bool gameOver_ = false;
  engine::Subscription onGameStart_, onSkillTime_, onCompleted_;
};

}  // namespace siege::battle
