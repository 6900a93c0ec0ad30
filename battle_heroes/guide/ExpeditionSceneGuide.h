#pragma once

#include <functional>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/IExpeditionGuide.h"
#include "engine/Component.h"
#include "engine/EventBus.h"

namespace siege::battle {
class ExpeditionSceneMgr;
}

namespace siege::battle_heroes {

class GuideHint;

// The battle tutorial's step machine: the hints of steps 0 to 20 are its
// children in step order, and it shows one at a time. Steps advance on a
// hint's button, on the guide triggers of the tutorial buildings ("建筑死亡",
// "建筑升级", "建筑血量"), on a hero's death and a skill cast in the third
// fight, and when marching units reach the skill moment. Some steps end a
// fight, pause it for a skill or start the clock.
//
// Every hint shown and every step done raises "OnGuideStep" (int step, bool
// done: false when its hint shows, true when the step completes), so a
// simulator or a scripted player can follow the tutorial.
class ExpeditionSceneGuide : public engine::Component, public battle::IExpeditionGuide {
 public:
  static constexpr int kStepCount = 21;
  // Steps of the fights.
  static constexpr int kFirstFightStep = 0, kSecondFightStep = 7, kThirdFightStep = 13, kFourthFightStep = 15,
                       kBranchStep = 19;
  static constexpr int kSkillMomentStep = 14;
  // The skill the tutorial casts for the player in the fourth fight, and the
  // one whose cast completes the skill moment of the third.
  static constexpr int kFourthFightSkill = 3002;
  static constexpr int kSkillMomentSkill = 1001;
  static constexpr float kFourthFightSkillShare = 0.5f;
  // Game seconds an end of the first fight waits for its last hint before
  // showing it itself.
  static constexpr double kLeadOnSeconds = 0.5;

  // Puts the tutorial's triggers and attack cues on the fight's buildings
  // once the map exists (the tutorial content fills it in).
  static inline std::function<void(ExpeditionSceneGuide&, battle::ExpeditionSceneMgr&)> placeOnBuildings;

  // The live tutorial (Instance of the interface, typed).
  static ExpeditionSceneGuide* Current();

  int index = -1;
  bool heroguideOver = false;

  // IExpeditionGuide.
  void OnShowCurrent(int value) override;
  void OnNextGuide(int value) override;
  void OnHideNow() override;
  int Index() const override { return index; }
  bool GetGuideActive(int value) const override;
  bool CanOperate() const override;
  bool CanUpGrade() const override;
  void CheckNeedHide() override;
  bool IsMarkedTarget(int buildNo) const override;
  bool IsSoldierPathOver() const override;
  bool IsSkillMomentPending() const override;
  void OnSkillMoment() override;

  // Reports the current step to analytics, once per install.
  void OnReportEvent();
  const std::vector<GuideHint*>& Hints() const { return m_GuideInfoList; }
  GuideHint* Hint(int step) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int doneStep_ = -1;
  bool InList(int value) const { return value >= 0 && value < static_cast<int>(m_GuideInfoList.size()); }
  void ShowHint(int value, bool shown);
  void OnBuildBelongChange();
  void OnBuildUpLevel() { OnNextGuide(index); }
  void OnBuildHp();
  void OnFightEnded();
  // A hero of side died (or began its revival): the hero step of the third fight ends.
  void OnHeroDead(battle::BuildBelong side);
  void RaiseStep(int step, bool done);
  battle::ExpeditionSceneMgr* Scene() const;
  bool IsThirdFightRunning() const;
  // The hero step of the third fight asks for a dispatch again when the last
  // one ran out before the marked building fell.
  void ReshowHeroStepWhenSpent();
  bool MarkedBuildingFell() const;

  std::vector<GuideHint*> m_GuideInfoList;
  std::vector<engine::Subscription> subs_;
  // A dispatch of the hero step: sent, its soldiers seen marching.
  enum class SpentDispatch { None, Sent, Marching };
  SpentDispatch spentDispatch_ = SpentDispatch::None;
  double firstFightEndedAt_ = -1;
};

}  // namespace siege::battle_heroes
