/*
 * Turns pointer events and battle events into skill casts and keeps the cooldown that gates them.
 * Taps go through OnClicked to CastSkill and AutoExecute; drags go through Pick, which maps the
 * screen point to an AimHit, and end in Execute or DragChooseUnitExecute, supplied by the derived
 * button. The flags isCd_ and isDeaded refuse both routes. StartBase has to run for the cooldown
 * buff to be heard, and OnDestroy removes every listener registered through Listen.
 */
#include "battle_heroes/skills/HeroSkillBase.h"

#include <algorithm>
#include <cmath>

#include "battle/data/ExpeditionBuffData.h"
#include "battle/data/FloatText.h"
#include "battle_heroes/skills/ExpeditionHeroSkillPanel.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::battle_heroes {

using battle::BuildBelong;
using core::EventName;

namespace {

bool GlowAllowed() { return core::ValueControl::是否能展示辅助技能光圈(); }

constexpr double kCdStep = 0.1;
// Tenths summed in floating point land a hair off whole seconds.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

void HeroSkillBase::StartBase() {
  // The buff replaces the factor, it does not multiply it. CalculateCD reads the factor once at
  // its start, so a running cooldown keeps its length.
  Listen(GetEngine().Events().AddListener<battle::ExpeditionBuffData>(
      EventName::OnReduceSkillCD, [this](const battle::ExpeditionBuffData& buff) { reduceCDRatio = buff.value; }));
}

void HeroSkillBase::OnDestroy() {
  if (auto* bus = engine::Services::Current().events)
    for (const auto& sub : subs_) bus->RemoveListener(sub);
  subs_.clear();
}

void HeroSkillBase::SetIsCd(bool value) {
  // Set before the glow check, because casts are refused by this flag even where the glow is not
  // allowed.
  isCd_ = value;
  if (!GlowAllowed()) return;
  if (value) {
    ++使用次数;
    if (glow_.IsValid()) StopRoutine(glow_);
    glow_.Reset();
    SetlightEffectActive(false);
  } else {
    glow_ = StartRoutine(ShowGlowLater());
  }
}

engine::Routine HeroSkillBase::ShowGlowLater() {
  co_await engine::WaitGameSeconds(waitTime);
  SetlightEffectActive(true);
}

void HeroSkillBase::SetlightEffectActive(bool value) {
  if (hasLightEffect) lightEffectActive = value;
}

void HeroSkillBase::StartCalculateCD() {
  // Two countdowns would write the same label and fill, and the older one would mark the button
  // ready too early.
  if (cd_.IsValid()) StopRoutine(cd_);
  cd_ = StartRoutine(CalculateCD());
}

// Counts the cooldown down in 0.1 s steps of game time, so the slow motion of
// aiming and the decisive moment stretch and shorten it. The steps keep to
// deadlines from the start: frames that overshoot a step do not add up into
// a longer cooldown.
engine::Routine HeroSkillBase::CalculateCD() {
  SetIsCd(true);
  disabledFill = 1;
  const double total = static_cast<double>(GetCd()) * reduceCDRatio;
  auto& time = GetEngine().Time();
  const double start = time.Time();
  if (hasClockText) clockText = battle::FloatText(static_cast<float>(total));
  int steps = 0;
  double elapsed = 0;
  // A total of zero skips the loop, so the division by total is not reached and the button is
  // ready at once.
  while (elapsed < total - kTimeEpsilon) {
    co_await engine::WaitGameSeconds(start + (steps + 1) * kCdStep - time.Time());
    // If steps is 3 and the frame lands 0.57 s after the start, steps becomes 5 and the next wait
    // aims at 0.6 s. The lower bound of steps + 1 guarantees progress even when the clock reads
    // slightly short of the deadline.
    steps = std::max(steps + 1, static_cast<int>(std::floor((time.Time() - start) / kCdStep + kTimeEpsilon)));
    elapsed = steps * kCdStep;
    // Rounding up makes a 3 s cooldown read 3 until a full second has passed, then 2.
    if (hasClockText) clockText = std::to_string(static_cast<int>(std::ceil(total - elapsed - kTimeEpsilon)));
    // The last step can pass the total: with 0.25 s it ends at 0.3 s, which would give a fill of
    // -0.2 without the clamp.
    disabledFill = static_cast<float>(std::max(0.0, 1 - elapsed / total));
  }
  clockText.clear();
  SetIsCd(false);
  disabledFill = 0;
}

void HeroSkillBase::CastSkill(bool isNeedCd) {
  // The flag stays set until the next press, so the click that ends a long press casts nothing.
  if (longPressTriggered) return;
  if (isDeaded) {
    engine::Log::Info("武将死亡中");
    return;
  }
  if (isCd_) {
    engine::Log::Info("Cd中");
    return;
  }
  if (!isAutoExecute) return;
  if (isNeedCd) StartCalculateCD();
  AutoExecute();
}

void HeroSkillBase::OnHeroBattle(int id) {
  if (id != heroId) return;
  isDeaded = false;
  HeroBattleAction(id);
}

void HeroSkillBase::OnHeroRevive(int id, float cd) {
  if (id != heroId) return;
  isDeaded = true;
  HeroReviveAction(id, cd);
}

void HeroSkillBase::DragBegin(const AimHit& hit) {
  if (RefusesDrag()) return;
  auto* panel = ExpeditionHeroSkillPanel::Instance;
  if (panel && (hit.first == AimHit::First::Ground || hit.first == AimHit::First::Building))
    panel->OnUpDateStartPos(hit.firstPoint.x, AimHit::kAimHeight, hit.firstPoint.z);
}

void HeroSkillBase::DragStep(const AimHit& hit) {
  if (RefusesDrag()) return;
  auto& bus = GetEngine().Events();
  bus.Raise<int, BuildBelong>(EventName::OnDragSkill, ID, BuildBelong::Player);
  // Raised on each accepted step, before the hit is examined, so slow motion holds even while the
  // finger is over nothing usable. DragEnd raises the matching false.
  bus.Raise<bool>(EventName::OnSkillTimeEnable, true);
  auto* panel = ExpeditionHeroSkillPanel::Instance;
  engine::Vec3 point;
  if (isRangeSkill) {
    // Off the ground the detector and the arrow stay where they were.
    if (!hit.groundPoint) return;
    point = *hit.groundPoint;
    if (panel) {
      panel->DetectorEnabled(true, ID, BuildBelong::Player);
      panel->DetectorPos(point.x, point.y, point.z, ID, BuildBelong::Player);
    }
  } else {
    if (hit.first != AimHit::First::Ground && hit.first != AimHit::First::Building) return;
    point = hit.firstPoint;
  }
  if (panel) {
    panel->OnUpDateArrowPos(point.x, point.y, point.z);
    panel->OnAiming(ID, isRangeSkill);
  }
}

void HeroSkillBase::DragEnd(const AimHit& hit) {
  // Only the cast depends on the refusal check. The clean-up below it runs regardless, because the
  // hero can fall or a cooldown can begin during the drag, and the detector, arrow and slow motion
  // would otherwise stay on.
  if (!RefusesDrag() && hit.HitsAnything()) {
    // Execute receives no point: an area cast relies on where the last DragStep left the detector,
    // so it comes before the detector is switched off.
    if (isRangeSkill)
      Execute();
    else if (hit.first == AimHit::First::Building)
      DragChooseUnitExecute(hit.build);
  }
  auto* panel = ExpeditionHeroSkillPanel::Instance;
  if (panel) {
    panel->DetectorEnabled(false, ID, BuildBelong::Player);
    panel->OnResetArrow();
  }
  auto& bus = GetEngine().Events();
  bus.Raise(EventName::OnEndDragSkill);
  bus.Raise<bool>(EventName::OnSkillTimeEnable, false);
}

AimHit HeroSkillBase::Pick(engine::Vec2 screen) const { return aimPicker ? aimPicker(screen) : AimHit::Nothing(); }

void HeroSkillBase::OnPointerDown(engine::PointerEventData&) {
  longPressTriggered = false;
  if (!IsNeedTip) return;
  if (longPress_.IsValid()) StopRoutine(longPress_);
  longPress_ = StartRoutine(LongPress());
}

engine::Routine HeroSkillBase::LongPress() {
  // Real time keeps the threshold the same during slow motion.
  co_await engine::WaitRealSeconds(durationThreshold);
  longPressTriggered = true;
  ExecuteShowSkillTips(true);
}

void HeroSkillBase::OnPointerUp(engine::PointerEventData&) {
  // Letting go before the threshold stops the waiting routine, so the tooltip does not open after
  // the release.
  if (!IsNeedTip || !longPress_.IsValid()) return;
  ExecuteShowSkillTips(false);
  StopRoutine(longPress_);
  longPress_.Reset();
}

void HeroSkillBase::OnPointerClick(engine::PointerEventData&) { OnClicked(); }

void HeroSkillBase::OnBeginDrag(engine::PointerEventData& data) { DragBegin(Pick(data.position)); }
void HeroSkillBase::OnDrag(engine::PointerEventData& data) { DragStep(Pick(data.position)); }
void HeroSkillBase::OnEndDrag(engine::PointerEventData& data) { DragEnd(Pick(data.position)); }

}  // namespace siege::battle_heroes
