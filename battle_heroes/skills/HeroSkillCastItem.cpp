/*
 * Connects one skill's records to its button and hands finished gestures to SkillBarCast. Start
 * loads the records first, since they decide whether the base class treats the button as a tap,
 * area or building skill, and then subscribes to the battle events. A dragged cast does not start
 * its cooldown itself: that comes back through OnConfirmExecuteSkill. Hero events reach the lock
 * by way of the base class, which filters them by heroId and keeps isDeaded in step.
 */
#include "battle_heroes/skills/HeroSkillCastItem.h"

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/data/BattleFeedback.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "battle_heroes/skills/ExpeditionHeroSkillPanel.h"
#include "core/ColorStringUtils.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "progression/HeroConfig.h"
#include "progression/SkillConfig.h"

namespace siege::battle_heroes {

using battle::BuildBelong;
using core::EventName;

namespace {
constexpr int kRaiseUpSkill = 2001;  // 兴国安邦: needs a building that can still go up
constexpr const char* kWoundColor = "FF4B4B";
}  // namespace

void HeroSkillCastItem::ReadRecords() {
  // A missing record leaves the member as it was, so the button still starts, with default values.
  if (const auto* skill = progression::SkillConfig::GetSkill(ID)) m_SkillData = *skill;
  if (auto* panel = ExpeditionHeroSkillPanel::Instance)
    if (const auto* record = panel->OnGetHeroSkillByType(ID)) data = *record;
  // This has to be settled before the hero record is looked up below. An id already set by the bar
  // is kept.
  if (heroId == 0) {
    try {
      heroId = progression::HeroConfig::GetSkillBelongHeroId(ID);
    } catch (const std::exception&) {
      heroId = 0;  // the advertisement skill has no hero
    }
  }
  if (const auto* hero = progression::HeroConfig::GetHero(heroId)) heroData = *hero;
  isAutoExecute = ExpeditionHeroSkillPanel::IsAutoExecuteSkill(m_SkillData);
  isRangeSkill = ExpeditionHeroSkillPanel::IsRangeSkillExecute(m_SkillData);
  icon = m_SkillData.Battle_Icon;
}

void HeroSkillCastItem::Start() {
  StartBase();
  ReadRecords();
  SetLockActive(false);
  auto& bus = GetEngine().Events();
  Listen(bus.AddListener<int, BuildBelong>(EventName::OnConfirmExecuteSkill,
                                          [this](int id, BuildBelong side) { OnConfirmExecuteSkill(id, side); }));
  // The hero panel's revive manager tells when the player's hero falls and
  // comes back: its skill is locked in between.
  Listen(bus.AddListener<int, float, BuildBelong>(EventName::OnHeroRevive, [this](int id, float cd, BuildBelong side) {
    if (side == BuildBelong::Player) OnHeroRevive(id, cd);
  }));
  Listen(bus.AddListener<int, BuildBelong>(EventName::OnHeroBattle, [this](int id, BuildBelong side) {
    if (side == BuildBelong::Player) OnHeroBattle(id);
  }));
}

CastKind HeroSkillCastItem::Kind() const { return CastKindOf(m_SkillData); }

// The empty aim makes SkillBarCast take the detector's current position.
void HeroSkillCastItem::Execute() { SkillBarCast::Cast(skillExecute, CastKind::Area, data, {}); }

void HeroSkillCastItem::AutoExecute() {
  // The tip goes out before the cast and does not depend on its result.
  GetEngine().Events().Raise<int, BuildBelong>(EventName::OnExecuteSkillTips, data.SkillId, BuildBelong::Player);
  SkillBarCast::Cast(skillExecute, CastKind::Auto, data, {});
}

void HeroSkillCastItem::DragChooseUnitExecute(battle::BuildBaseMgr* build) {
  if (build == nullptr) return;
  // Both this check and the next return without casting, so no confirmation follows from here and
  // the button stays ready.
  if (!ExpeditionHeroSkillPanel::IsCanExecute(static_cast<int>(data.ElementId), build->OnGetType(),
                                              BuildBelong::Player))
    return;
  if (data.SkillId == kRaiseUpSkill && (build->isMaxLevel() || build->isUpGrade)) return;
  SkillBarCast::Cast(skillExecute, CastKind::Building, data, {build, std::nullopt});
}

void HeroSkillCastItem::OnConfirmExecuteSkill(int type, BuildBelong bl) {
  // The event is matched on side and ElementId, not on ID. Waiting for it means that a dragged
  // cast without a confirmation costs no cooldown.
  if (bl == BuildBelong::Player && type == static_cast<int>(data.ElementId)) StartCalculateCD();
}

void HeroSkillCastItem::ExecuteShowSkillTips(bool isShow) {
  GetEngine().Events().Raise<bool, progression::SkillPropertyData, engine::RectF>(EventName::OnShowSkillTips,
                                                                                  isShow, data, rect);
}

void HeroSkillCastItem::SetlightEffectActive(bool value) {
  // A locked button never glows.
  HeroSkillBase::SetlightEffectActive(value && !lockActive);
}

void HeroSkillCastItem::HeroBattleAction(int id) {
  if (id == heroId) SetLockActive(false);
}

void HeroSkillCastItem::HeroReviveAction(int id, float) {
  if (id == heroId) SetLockActive(true);
}

void HeroSkillCastItem::SetLockActive(bool value) {
  // Unlocking does not relight the glow; that waits until ShowGlowLater next runs out. Locking
  // clears it at once.
  lockActive = value;
  if (value) SetlightEffectActive(false);
}

void HeroSkillCastItem::OnShowHeroDeadedTips() {
  using core::ColorStringUtils;
  battle::BattleFeedback::ShowMainText(heroData.Name + ColorStringUtils::GetColorString("重伤", kWoundColor) +
                                           "，无法使用" +
                                           ColorStringUtils::GetColorString(m_SkillData.Name, kWoundColor) + "技能",
                                       1);
}

bool HeroSkillCastItem::CastAt(const SkillAim& aim) {
  // Repeats the drag's refusals for callers that bypass the pointer, and adds the component's own
  // enabled state. A true result means that the cast was handed on, not that it struck: the
  // building branch returns true even if DragChooseUnitExecute turns the building down.
  if (isDeaded || IsCd() || !IsActiveAndEnabled()) return false;
  switch (Kind()) {
    case CastKind::Auto:
      CastSkill(clickNeedsCd);
      return true;
    case CastKind::Building:
      if (aim.build == nullptr) return false;
      DragChooseUnitExecute(aim.build);
      return true;
    case CastKind::Area:
      if (!aim.point) return false;
      // An area cast still waiting for its frame is dropped, so two calls within one frame cast
      // once, at the later point.
      if (areaCast_.IsValid()) StopRoutine(areaCast_);
      areaCast_ = StartRoutine(AreaCast(*aim.point));
      return true;
  }
  return false;
}

engine::Routine HeroSkillCastItem::AreaCast(engine::Vec3 point) {
  auto* panel = ExpeditionHeroSkillPanel::Instance;
  if (panel) {
    panel->DetectorEnabled(true, ID, BuildBelong::Player);
    panel->DetectorPos(point.x, AimHit::kAimHeight, point.z, ID, BuildBelong::Player);
  }
  // The detector's lists fill at the end of the frame.
  co_await engine::NextFrame();
  // The point is passed explicitly, so moving the detector during the wait does not change the
  // target handed on. Its height is replaced by kAimHeight.
  SkillBarCast::Cast(skillExecute, CastKind::Area, data, {nullptr, engine::Vec3{point.x, AimHit::kAimHeight, point.z}});
  // The panel is fetched again because it may have gone during the wait.
  if (auto* p = ExpeditionHeroSkillPanel::Instance) p->DetectorEnabled(false, ID, BuildBelong::Player);
}

}  // namespace siege::battle_heroes
