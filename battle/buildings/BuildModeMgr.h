#pragma once

#include <string>

#include "battle/data/BattleTypes.h"
#include "battle/buildings/ParticleCue.h"
#include "battle/buildings/UVChainLightning.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Vec3.h"

namespace siege::battle {

class BuildBaseMgr;

// The view of one building: which picture it shows and how (the drop-in of
// a captured building's new picture, the shake and hit sounds of a hit), its
// range rings, upgrade scaffolding, selection, drag arrow and the effect
// objects of skills and hero rarities. It holds what the renderer draws; the
// building tells it what happened.
class BuildModeMgr : public engine::Component {
 public:
  static constexpr const char* kFallbackSprite = "P_N_1";
  static constexpr float kOccupyPointScale = 1.3f;
  static constexpr double kDropInDelay = 0.5;
  static constexpr double kDropInSeconds = 0.7;
  static constexpr float kDropInFrom = -10.f;
  static constexpr double kShakeSeconds = 1.0;
  static constexpr float kShakeStrength = 0.5f;
  static constexpr int kShakeVibrato = 4;
  static constexpr double kHitSoundGap = 0.5;
  static constexpr double kRarityEffectSeconds = 3.0;

  // "P_H_2": first letter of the side's name, of the kind's name, the level.
  static std::string SpriteName(BuildBelong ty, BuildKind kind, int lv);

  // The picture.
  std::string spriteName = kFallbackSprite;
  bool iconActive = true;   // the picture's object
  bool maskActive = false;  // visible only inside the mask while dropping in
  float iconLocalY = 0;     // current local height of the picture
  float icon_PosY = 0;      // its resting height
  engine::Vec3 iconScale{1, 1, 1};
  engine::Vec3 m_IconScale{1, 1, 1};
  BuildKind m_kind = BuildKind::None;
  bool frozenTint = false;  // 冰冻颜色 instead of 默认颜色

  // Rings: the big one is a tower's reach.
  bool bigRangeActive = false, smallRangeActive = false;
  std::string bigRangeSprite = m_AttackSprite_P, smallRangeSprite = m_AttackSprite_P;
  float bigRangeScale = 0;  // local x and y scale of the big ring
  float attackScale = 3;
  inline static const std::string m_AttackSprite_P = "ring_player";
  inline static const std::string m_AttackSprite_E = "ring_enemy";

  // Objects switched on and off.
  bool m_BuildingObj = false;  // scaffolding
  bool m_AttackObj = false;
  bool m_BlessingEffect = false;
  bool 曹操 = false, 小乔 = false, 诸葛亮 = false, 周瑜 = false;
  bool m_RaidEffect = false, m_AddSoldierEffect = false, m_BigSwordEffect = false;
  bool selcetEffect = false;
  bool 武将特效稀有 = false, 武将特效传说 = false, 武将特效史诗 = false;
  bool m_FirePsObj = false;

  // Particle systems.
  ParticleCue buildIconChangePs, m_UpGradePs, m_FallStonePs, m_RaidPs, m_FirePs, m_BigSwordPs;
  ParticleCue 关羽, 吕布, 残暴充能;

  UVChainLightning m_ArrowMgr;
  int num = 0;  // last hit sound, 1 or 2

  void Awake() override;
  void Update() override;

  virtual void OnSetBuildRenderer(BuildBelong ty, BuildKind kind, int lv, bool isChange);
  void OnApplyDamage(bool value);
  void OnShowBuilding(bool value);
  void OnShowBlessingEffect(bool value) { m_BlessingEffect = value; }
  void OnShowUpGradeEffect();
  void OnShowHideEffect(bool value) { selcetEffect = value; }
  void OnUpDateArrowPos(engine::Vec3 pos, bool isSelf) {
    m_ArrowMgr.OnUpdateLinePos(pos, isSelf);
    WakeUpdates();  // a drawn arrow is redrawn every frame
  }
  void OnHideArrow() { m_ArrowMgr.OnClearLinePos(); }
  void OnShowBigAttackRange(bool value, BuildBelong bl);
  void OnShowSmallAttackRange(bool value, BuildBelong bl);
  void OnUpdateAttackIcon(BuildBelong bl);
  engine::Vec3 OnGetAttackPos() const;
  // The building's drag arrow or highlight was written: an idle view comes
  // back to the Update list when there is something to follow.
  void OnBuildingChanged();

  // Skill and hero-rarity effects.
  void OnFallStoneSkill();
  void OnRaidSkill(bool active);
  void OnFireSkill(bool active);
  void OnBigSwordSkill(bool active);
  void 悲歌(bool active) { 曹操 = active; }
  void 怜香惜玉(bool active) { 小乔 = active; }
  void 空城计(bool active) { 诸葛亮 = active; }
  void 火攻(bool active) { 周瑜 = active; }
  void 救死扶伤(bool active) { m_AddSoldierEffect = active; }
  void 无双一击(bool active);
  void 青龙偃月(bool active);
  void 残暴(bool active);
  void 美丽冻人(bool active) { frozenTint = active; }
  void 护盾特效显示(int rare);
  void 显示武将特效(int) {}
  void 隐藏武将特效() {}

  bool IsDroppingIn() const { return dropIn_.IsValid() && !dropIn_.IsDone(); }
  bool IsShaking() const { return shake_.IsValid() && !shake_.IsDone(); }

 private:
  double Now() const;
  engine::Vec3 RestScale() const;
  engine::Routine DropIn();
  engine::Routine Shake();
  engine::Routine HitSound();
  engine::Routine 护盾特效播放(int rare);
  BuildBaseMgr* Building() const;
  // Nothing for Update to do: no arrow to draw and the highlight followed.
  bool IdleWith(const BuildBaseMgr* b) const;
  // The per-frame work once the building's drag state or highlight moved.
  void FollowBuilding();

  engine::Routine dropIn_, shake_, audioSoundIe_;
  bool followedSelect_ = false;
  // Update asks for the building every frame; the lookup is kept while it lives.
  mutable engine::Handle<BuildBaseMgr> building_;
};

}  // namespace siege::battle
