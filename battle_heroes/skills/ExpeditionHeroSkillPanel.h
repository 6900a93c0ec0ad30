#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle_heroes/PlayerLineUp.h"
#include "battle_heroes/skills/AimHit.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "battle_heroes/skills/SkillBarCast.h"
#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Routine.h"
#include "engine/Vec3.h"
#include "progression/SkillData.h"
#include "progression/SkillPropertyData.h"

namespace siege::engine {
class Camera;
class GameObject;
}  // namespace siege::engine

namespace siege::battle_heroes {

class HeroSkillCastItem;
class MainADSkillItem;
class RangeSkillDetector;
class SkillDetectorMgr;

// The battle's skill bar: one button per line-up hero's skill and the
// advertisement skill, the executors of the three sides, the area detectors,
// the drag arrow, and the effects of the tap skills.
class ExpeditionHeroSkillPanel : public engine::Component {
 public:
  static ExpeditionHeroSkillPanel* Instance;
  // Adds a side's executors to its executor object; tests hand in their own.
  static inline std::function<void(engine::GameObject&, battle::BuildBelong)> addExecutors = AddSkillExecutors;
  static constexpr int kADSkill = 9999;

  // The drag arrow: a line between two ends on the map.
  struct Arrow {
    std::optional<engine::Vec3> from, to;
    int skillId = 0;    // what is being aimed
    bool area = false;  // at an area (the view rings it)
  };

  explicit ExpeditionHeroSkillPanel(std::vector<LineUpHero> lineUp = {}) : lineUp_(std::move(lineUp)) {}

  engine::GameObject* container = nullptr;
  engine::GameObject* content = nullptr;
  engine::GameObject* enemyContent = nullptr;
  // The tooltip's object: shown when the line-up has a hero skill.
  bool tipsActive = false;
  Arrow m_ArrowMgr;
  MainADSkillItem* mainADSkill = nullptr;
  std::vector<progression::SkillPropertyData> skillDatas;
  engine::GameObject* playerSkillExecute = nullptr;
  engine::GameObject* enemySkillExecute = nullptr;
  engine::GameObject* yellowEnemySkillExecute = nullptr;
  SkillDetectorMgr* detectorMgr = nullptr;
  std::vector<BaseSkillExecute*> baseSkillExecutes, enemySkillExecutes, yellowSkillExecutes;
  float 玩家踏浪前行移动速度 = 0, 敌人踏浪前行移动速度 = 0;
  float 敌人悲歌移动速度 = 1, 玩家悲歌移动速度 = 1;
  int ADSkillByNum = 0;
  // The map under a screen point for the buttons' drags; the world camera's
  // ray when not set.
  std::function<AimHit(engine::Vec2 screen)> aimPicker;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitSkill();
  void ActiveADSkill(bool value);
  void SetEnable(bool enable);

  const progression::SkillPropertyData* OnGetHeroSkillByType(int ty) const;
  BaseSkillExecute* GetPlayerSkillExecute(int ty) const;
  BaseSkillExecute* GetEnemySkillExecute(int ty, battle::BuildBelong side) const;
  int GetSkillExecuteTimes() const;
  RangeSkillDetector* GetDetector(int skillType, battle::BuildBelong side) const;
  void DetectorEnabled(bool enabled, int skillType, battle::BuildBelong side);
  void DetectorPos(float x, float y, float z, int skillType, battle::BuildBelong side);
  void OnUpDateStartPos(float x, float y, float z) { m_ArrowMgr.from = engine::Vec3{x, y, z}; }
  void OnUpDateArrowPos(float x, float y, float z) { m_ArrowMgr.to = engine::Vec3{x, y, z}; }
  void OnAiming(int skillId, bool area) {
    m_ArrowMgr.skillId = skillId;
    m_ArrowMgr.area = area;
  }
  void OnResetArrow() { m_ArrowMgr = {}; }

  static bool IsAutoExecuteSkill(const progression::SkillData& data) { return data.SkillExecuteType == 1; }
  static bool IsRangeSkillExecute(const progression::SkillData& data) { return data.SkillExecuteType == 3; }
  static bool IsZhaoYunSkill(int ty) { return ty == 3008; }
  // May skill ty of side startBuild be dropped on a building of side targetBuild.
  static bool IsCanExecute(int ty, battle::BuildBelong targetBuild, battle::BuildBelong startBuild);

  // The effects of the tap skills, raised by their executors.
  void OnExecuteSkill(const progression::SkillPropertyData& data, battle::BuildBelong side);
  void 青龙偃月(const progression::SkillPropertyData& data, battle::BuildBelong side);
  void OnAddMoveSpeedSkill(const progression::SkillPropertyData& data, battle::BuildBelong side);
  void OnBeautiesSkill(const progression::SkillPropertyData& data, battle::BuildBelong side);
  float OnSkillAddMoveSpeedValue(battle::BuildBelong side) const;
  float OnGetBeautiesSkillValue(battle::BuildBelong side) const;

  // The player's buttons in bar order (the advertisement skill not included).
  const std::vector<HeroSkillCastItem*>& Buttons() const { return buttons_; }
  // The button of a skill, the advertisement skill's included; null when none.
  HeroSkillCastItem* FindButton(int skillId) const;
  // A cast of the player's skill as its button would make it: a tap skill
  // by a tap, a building skill on build, an area skill at point. False when
  // the bar has no such skill, its hero is out, it cools down or the aim
  // does not fit the skill. The cooldown follows the executor's confirmation.
  bool CastPlayerSkill(int skillId, const SkillAim& aim);

 private:
  engine::Routine StrikeSeries(progression::SkillPropertyData data, battle::BuildBelong side);
  engine::Routine ResetAfter(float seconds, float* field, float value);
  engine::GameObject* MakeExecutorObject(const char* name, battle::BuildBelong side,
                                         std::vector<BaseSkillExecute*>& list, std::size_t builds);
  AimHit PickFromCamera(engine::Vec2 screen) const;

  std::vector<LineUpHero> lineUp_;
  std::vector<HeroSkillCastItem*> buttons_;
  engine::Subscription executeSkill_;
};

}  // namespace siege::battle_heroes
