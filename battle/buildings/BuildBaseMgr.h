#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/BuildPropertyData.h"
#include "battle/buildings/GarrisonShelf.h"
#include "battle/buildings/HeroDefenseModel.h"
#include "battle/data/PathInfo.h"
#include "battle/data/SoldierTypeNew.h"
#include "engine/Component.h"
#include "engine/ListenerTable.h"
#include "engine/Routine.h"
#include "engine/Vec3.h"
#include "progression/Hero/HeroPropertyData.h"
#include "progression/HeroPropertyData.h"

namespace siege::battle {

class BuffResultMgr;
class BuildHeroMgr;
class BuildModeMgr;
class UIExpeditionInfoTips;
class ExpeditionBuildData;
class ExpeditionBuildMgr;
class IHeroCastItem;
class OccupyClockMgr;
class IBuildingStats;
class SectionData;
class SkillResultMgr;

// What a pointer ray hit, as the picking of the view layer reports it.
struct PointerHit {
  BuildBaseMgr* build = nullptr;  // a building, if one was hit
  bool hitAnything = false;       // anything at all (a building included)
  bool ground = false;            // the ground "对象023"
  engine::Vec3 point{};           // where the ray hit
};

// The side a building holds: read as a BuildBelong anywhere, written only by
// BuildBaseMgr::SetBuildBelong, so that the registry's side lists follow
// every capture.
class BuildSide {
 public:
  constexpr explicit BuildSide(BuildBelong side) : side_(side) {}
  BuildSide(const BuildSide&) = default;
  BuildSide& operator=(const BuildSide&) = delete;
  constexpr operator BuildBelong() const { return side_; }

 private:
  friend class BuildBaseMgr;
  BuildBelong side_;
};

// A building of the battle map: side, kind, level, soldiers as a count and as
// hit points, its own growth and over-capacity decay routines, damage and
// capture, the player's taps and drags, upgrades and the dispatch amount.
class BuildBaseMgr : public engine::Component {
 public:
  BuildBaseMgr();
  ~BuildBaseMgr() override;

  void Deserialize(const nlohmann::json& data);

  // Template values.
  BuildKind m_Kind = BuildKind::LowBarracks;
  BuildSide m_Type{BuildBelong::Neutrality};
  int startLevel = 1;
  bool isFinalityBuild = false;
  bool initialHaveHero = false;
  float m_box_hight = 0;

  // Battle state.
  int SoldierNum = 0;
  float buildHp = 0;
  NearbyLanes m_NearbyBuild;
  const ExpeditionBuildData* m_SectionBuild_Data = nullptr;
  const ExpeditionBuildData* m_NextLevelData = nullptr;
  engine::Routine soldierGrowth, soldierReduce, enemyAI, buildingIe;
  float growthTime = 1.5f;
  int maxSoldierNum = 20;
  float debuff = 0.5f;
  float upgradeTime = 1;
  // Real-time milliseconds (the frame clock) of the previous and of the latest press.
  int64_t t1 = std::numeric_limits<int64_t>::min() / 4;
  int64_t t2 = 0;
  engine::Vec3 downPos{};
  bool isUpGrade = false;
  std::vector<BuildBaseMgr*> dargList;
  std::vector<BuildBaseMgr*> dargEnemyList;
  SkillResultMgr* skillMgr = nullptr;
  BuffResultMgr* buffMgr = nullptr;
  BuildHeroMgr* m_BuildHero = nullptr;
  bool isStartGame = false;
  const SectionData* m_cfg_section = nullptr;
  progression::HeroPropertyData heroPropertyData{0, 0, 0};
  BuildPropertyData buildPropertyData{0};
  // View state the render pass draws.
  bool selectEffect = false;
  bool attackLook = false;
  bool canUseSkill = false;
  std::optional<engine::Vec3> arrowTarget;
  bool colliderEnabled = true;
  // The building's view (picture, hit reaction, effects) and its HUD panel.
  BuildModeMgr* m_ModeMgr = nullptr;
  UIExpeditionInfoTips* m_BuildInfoTips = nullptr;

  // Occupy clock of a marked building on a hold-the-buildings level, and
  // what its HUD shows of it.
  OccupyClockMgr* m_OccupyClockMgr = nullptr;
  std::string missionClockText;
  float missionClockFill = 0;
  bool missionClockActive = false;
  BuildBelong finalitySign = BuildBelong::None;  // side shown on the marked-building sign

  // Hero garrison: recovery routine, the card whose hero came in last, and
  // the hero models the view draws (walking in, defending, dying).
  engine::Routine heroRecoverHp;
  IHeroCastItem* currentHeroCastItem = nullptr;
  std::vector<HeroDefenseModel> runUpBuildObjs;
  bool canSetDefense = false;
  std::vector<HeroDefenseModel> heroDefenseManagers;
  std::vector<HeroDefenseModel> dyingDefenseModels;
  std::vector<int> shownHeroIcons;  // hero icons on the HUD, in the order shown
  GarrisonShelf garrisonShelf;

  // Life cycle.
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  virtual void InitTurret() {}
  virtual void OnGameStart();
  virtual void OnCompletedGame(bool isWin);

  // Queries.
  int No() const;
  float soldierPower() const;
  // Power of one soldier of a kind's barracks on a side (buffs and skills
  // count in the player's infantry).
  float SoldierPowerOf(BuildKind kind, BuildBelong side) const;
  BuildBelong OnGetType() const { return m_Type; }
  BuildKind OnGetBuildKind() const { return m_Kind; }
  int OnGetBuildLevel() const { return startLevel; }
  int OnGetSoldierNum() const { return SoldierNum; }
  bool IsFinalityBuild() const { return isFinalityBuild; }
  bool 获取是否正在升级() const { return isUpGrade; }
  SkillResultMgr* GetSkillResult() const { return skillMgr; }
  BuildHeroMgr* OnGetBuildHero() const { return m_BuildHero; }
  const progression::HeroPropertyData& GetHeroPropertyData() const { return heroPropertyData; }
  float GetHeight() const { return 2; }
  float GetBuildRecoverySpeed() const;
  bool isMaxLevel() const { return m_NextLevelData == nullptr; }
  bool IsSoldierNumBeyondMax() const;
  float GetPower(bool isHaveHero = true) const;
  float GetPowerMax() const { return soldierPower() * static_cast<float>(maxSoldierNum); }
  float GetBuildHpPercentage() const;
  BuildNear GetBuildNear() const;
  SoldierTypeNew GetSoldierType() const;
  engine::Vec3 Position() const;
  // The growth interval the next growth step waits.
  float GrowthInterval() const;

  // The box of a building the map gave none.
  static constexpr float kBoxWidth = 6;
  static constexpr float kBoxHeight = 5;

  void InitConfig(bool isstart);
  // Adds the view and the HUD panel and shows the starting picture.
  void InitMode();
  void UpdateFightingCapability() {}

  // Damage and capture.
  void OnApplyDamage(BuildBelong bType, float hurt, const std::function<void()>& act = {});
  void OnSkillDamage(float hurt, bool isCanDefeat, const std::function<void()>& act = {});
  void TryHeroCapabilityInvincible(float& value);
  // What of a hostile hit gets past the skill states and the garrison's
  // share, in that order; nothing when an empty fort or a shield takes it all.
  std::optional<float> DamageThroughDefences(float hurt);
  void LastTryHeroCapabilityInvincible(float& value);
  void CancelHero();
  void ResetBuildInfo(BuildBelong bl, float power, int level);
  // Changes the side (a capture, or a test's set-up); the registry is told.
  void SetBuildBelong(BuildBelong side);

  // Player input (picking comes from the view layer). Press and drag take
  // the pointer's screen position.
  void OnPointerDown(engine::Vec3 screenPos);
  void OnPointerDrag(engine::Vec3 screenPos, const PointerHit& hit);
  void OnPointerUp(const PointerHit& hit);

  // Upgrade and dispatch.
  bool IsCanDispatch() const;
  int OnDispatchMaxNum();
  bool IsCanUpGrade() const;
  bool IsSoldierNumGreaterNextLevelConsume(float ratio) const;
  void OnUpGradeLevel();
  engine::Routine OnBuilding(bool isShowBlessingEffect);
  void OnGetCanUpNum(int addnum, bool isShowBlessingEffect);
  void OnShowSeclectEffect(bool value);
  // A tower's reach ring, in its side's colours (shown while a target is in reach).
  void OnShowHideRange(bool value);
  void OnUpdateArrowPos(engine::Vec3 pos);
  void OnClearArrowPos() { arrowTarget.reset(); }
  void OnDragSkill(int id, BuildBelong casterSide);
  void OnEndDragSkill() { canUseSkill = false; }

  // Hero garrison.
  void SetHeroToBuild(const progression::Hero::HeroPropertyData& hero, bool isFullOfHp,
                      IHeroCastItem* heroCastItem);
  void ClearHeroFromBuild();
  void ClearHeroFromBuildByHeroID(int heroID);
  void OnClearHero();
  void ShowHeroIcon(int heroID, IHeroCastItem* card);
  void HideHeroIcon(int heroID);
  void UpdateHeroDefense();
  void UpdateHeroDefense(int heroID);
  void CheckSetDefenseHero();
  void SetAddHeroDefense();
  void SetRemoveHeroDefense();
  void SetRemoveHeroDefense(int heroID);
  void BeTheLine();
  void SetHeroUpBuildAnimator(int heroID);
  engine::Routine HeroRecoverHp(float allTime, float unitTime);
  void InitBossLevelHero();

  // The occupy clock's text, fill and visibility on the HUD.
  void OnShowAndHideMissionClock(const std::string& str, float silderValue, bool active);

  // The AI loop of a computer side, when the object has an AI component.
  void StartAI();
  void StopAI();

 protected:
  // The fields every building reads; ownField is the one more a subclass
  // reads itself (empty: none), any other key is refused.
  void ReadBuildFields(const nlohmann::json& data, std::string_view ownField);
  ExpeditionBuildMgr* Registry() const;
  const IBuildingStats& Stats() const;
  void RaiseHurtTips(const std::string& text);
  void RaiseBuildTips(const std::string& text);
  int SoldiersFor(float hp) const;
  void Capture(BuildBelong bType, const std::function<void()>& act);
  void StopUpgrade();
  void AddCollider();
  engine::Routine OnGrowth();
  engine::Routine OnMaxReduce();
  engine::Routine OnGetAttack();
  engine::Routine WalkIn(int heroID);
  engine::Routine ForgetDyingModel(int heroID);
  bool IsApproached() const;
  int64_t NowMillis() const;
  void ClearDrag();
  // The view sleeps while the arrow and highlight stand still: tell it they moved.
  void ViewFollows();

  std::vector<engine::Subscription> enabledSubs_;
  engine::Subscription completedSub_;
  int attackLooks_ = 0;
  // The upgrade's tips are written here: room taken with the building.
  static constexpr std::size_t kTipRoom = 48;
  std::string tipText_;
};

}  // namespace siege::battle
