#pragma once

#include <memory>
#include <optional>
#include <string>

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"

namespace siege::battle {

class IExpeditionScene;
class SectionData;

// The mission banner and mission referee of a battle scene. On
// "OnShowMission" it slides a banner with the level's name and mission across
// the screen and then starts the battle ("OnGameStart"), or first hands over
// to the branch tutorial; during the battle it turns the referee's mission
// events into the result. It holds its widgets' state; a view draws them.
class MissionTipsMgr : public engine::Component {
 public:
  static constexpr const char* GuideTemplate = "UI/Guide/Prefab/ExpeditionFightGuide";
  static constexpr const char* CompleteMark = "<color=#12FF3D> (已完成)</color>";
  static constexpr int BranchGuideStep = 19;
  static constexpr float StartX = -1000, CentreX = 0, EndX = 2000;
  static constexpr float FadeInSeconds = 0.3f, MoveInSeconds = 0.4f, HoldSeconds = 1, MoveOutSeconds = 0.3f;
  static constexpr float AlertSeconds = 0.5f;

  // The scene root must outlive this component (same scene).
  explicit MissionTipsMgr(IExpeditionScene* scene = nullptr) : scene(scene) {}

  IExpeditionScene* scene;

  // Widget state. The labels keep their scene texts for missions without a text rule.
  bool m_TipsObjActive = false;      // the banner
  bool m_CompleteObjActive = false;  // the mission panel during the battle
  float m_TipsTweenTranX = 0;        // local x of the banner's moving part
  float m_TipsBgAlpha = 1;           // alpha of the banner's white background
  std::string m_SectionName;
  std::string m_Des;
  std::string m_Des_Complete;

  bool IsEnd() const { return isEnd; }
  bool IsBannerRunning() const { return sequence_ && sequence_->IsActive(); }

  void OnShowMission();
  void StartGame();
  void OnMissionOccupyClock(BuildBelong side);
  void OnMissionOccupyAll();
  // "OnCompletedGame": nothing changes any more; a won hold or level-goal
  // mission marks its panel text done.
  void OnCompletedGame(bool win);

  // The level's mission text: OccupyAll and Clock their mission_des;
  // OccupySpecific mission_des with "{0}" filled by the parameter;
  // OwnLevelBuild with "{0}" and "{1}" filled by the count and the level of
  // its "N|L" parameter; nothing without a mission.
  std::optional<std::string> MissionText() const;
  // The number before the first "|" of the parameter, in display form. A
  // parameter that is no number is logged and shown as it stands.
  std::string ParaText() const;
  // Fills every placeholder of format with value.
  static std::string FormatMission(const std::string& format, const std::string& value,
                                   const std::string& placeholder = "{0}");

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  const SectionData* Section() const;
  void Finish(bool isWin);

  mutable const SectionData* m_cfg_section = nullptr;
  bool isEnd = false;
  bool shown_ = false;
  engine::TweenManager tweens_;
  std::shared_ptr<engine::Sequence> sequence_;
  engine::Subscription onShow_, onClock_, onAll_, onCompleted_;
};

}  // namespace siege::battle
