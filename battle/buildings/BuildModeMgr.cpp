/*
 * Turns what happens to a building into plain display state: sprite name, icon height and scale,
 * ring flags and particle cues. Setters write that state at once, while routines play the timed
 * parts: the drop-in, the shake, the gap between hit sounds and the rarity effects. The per-frame
 * update only follows the building's drag arrow and highlight and takes itself off the update list
 * when neither needs work, so OnBuildingChanged has to be called when they are written. The icon
 * scale is shared by OnSetBuildRenderer and the shake; the former leaves it alone while a shake
 * runs.
 */
#include "battle/buildings/BuildModeMgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/data/BattleFeedback.h"
#include "battle/data/BattleStats.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/data/ExpeditionBuildData.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/IBuildingStats.h"
#include "battle/buildings/WorldTransform.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Engine.h"

namespace siege::battle {

using engine::Routine;

namespace {

// Named once, before any battle: a name this long built per hit, or on the
// first hit, would be a heap call in the battle.
const std::string kHitSounds[] = {"expedition_attack1", "expedition_attack2"};

char SideLetter(BuildBelong side) {
  switch (side) {
    case BuildBelong::Player:
      return 'P';
    case BuildBelong::Enemy:
      return 'E';
    case BuildBelong::YellowEnemy:
      return 'Y';
    default:  // Neutrality and None
      return 'N';
  }
}

char KindLetter(BuildKind kind) {
  switch (kind) {
    case BuildKind::LowBarracks:
      return 'L';
    case BuildKind::HighBarracks:
      return 'H';
    case BuildKind::Turret:
      return 'T';
    case BuildKind::OccupyPoint:
      return 'O';
    case BuildKind::EmptyPoint:
      return 'E';
    default:
      return 'N';
  }
}

const IBuildingStats& Stats() {
  if (auto* r = ExpeditionBuildMgr::Instance) return r->Stats();
  return BattleStats::Shipped();
}

// Height of a tower's muzzle above its base.
constexpr float kMuzzleHeight = 3.f;

}  // namespace

// A yellow level 3 turret gives "Y_T_3". E means the enemy in the first place but an empty point
// in the second.
std::string BuildModeMgr::SpriteName(BuildBelong ty, BuildKind kind, int lv) {
  return std::string{SideLetter(ty), '_', KindLetter(kind), '_'} + std::to_string(lv);
}

void BuildModeMgr::Awake() {
  m_ArrowMgr.origin = OnGetAttackPos() - engine::Vec3{0, kMuzzleHeight, 0};
  m_ArrowMgr.OnClearLinePos();
}

double BuildModeMgr::Now() const { return GetEngine().Time().Time(); }

// An empty handle is looked up again on each call, so a building that was missing at first is
// still found later.
BuildBaseMgr* BuildModeMgr::Building() const {
  if (auto* b = building_.Get()) return b;
  building_ = GetComponent<BuildBaseMgr>();
  return building_.Get();
}

engine::Vec3 BuildModeMgr::RestScale() const {
  return m_kind == BuildKind::OccupyPoint ? m_IconScale * kOccupyPointScale : m_IconScale;
}

// A view without a building is not idle: it stays on the update list and keeps looking for one.
bool BuildModeMgr::IdleWith(const BuildBaseMgr* b) const {
  return b != nullptr && !b->arrowTarget && m_ArrowMgr.IsCollapsed() && b->selectEffect == followedSelect_;
}

void BuildModeMgr::Update() {
  // Most frames no building is dragged from or highlighted anew: the view
  // then leaves the Update list till its building's arrow or highlight is
  // written (the arrow's origin is read only below, once it moves).
  if (IdleWith(Building())) {
    SleepUpdates();
    return;
  }
  FollowBuilding();
}

void BuildModeMgr::OnBuildingChanged() {
  if (UpdatesAsleep() && !IdleWith(Building())) WakeUpdates();
}

void BuildModeMgr::FollowBuilding() {
  // The arrow follows the building's drag state and rests on the building.
  auto* t = GetComponent<WorldTransform>();
  m_ArrowMgr.origin = t ? t->position : engine::Vec3{};
  if (auto* b = Building()) {
    if (b->arrowTarget) {
      m_ArrowMgr.OnResetStartPos(m_ArrowMgr.origin);
      // Compared exactly, height ignored: the drag points at its own building only when the target
      // carries that building's very x and z.
      const bool isSelf =
          b->arrowTarget->x == m_ArrowMgr.origin.x && b->arrowTarget->z == m_ArrowMgr.origin.z;
      OnUpDateArrowPos(*b->arrowTarget, isSelf);
    } else if (!m_ArrowMgr.IsCollapsed()) {
      OnHideArrow();
    }
    // The building's highlight wins when it changes; a direct call holds till then.
    if (b->selectEffect != followedSelect_) {
      followedSelect_ = b->selectEffect;
      OnShowHideEffect(b->selectEffect);
    }
  }
  if (!m_ArrowMgr.IsCollapsed()) m_ArrowMgr.Redraw(GetEngine().Time().TimeScale());
}

void BuildModeMgr::OnSetBuildRenderer(BuildBelong ty, BuildKind kind, int lv, bool isChange) {
  // A change during a running drop-in does not restart it; the new picture simply takes over in
  // the fall under way.
  if (isChange && !IsDroppingIn()) {
    buildIconChangePs.Play(Now());
    iconActive = false;
    dropIn_ = StartRoutine(DropIn());
  }
  m_kind = kind;
  const std::string name = SpriteName(ty, kind, lv);
  spriteName = economy::PlayerAssetsManager::Instance().GetIcon(name).value_or(kFallbackSprite);
  // RestScale reads m_kind, so the kind must be stored first. A running shake writes the scale
  // itself and picks up the new kind on its next frame.
  if (!IsShaking()) iconScale = RestScale();
  const ExpeditionBuildData* row = Stats().GetBuild(kind, lv);
  const float radius = row ? row->attackradius : 0.f;
  // A reach of 5 with the default attackScale of 3 gives a ring scale of 15; a missing row gives
  // 0.
  bigRangeScale = radius * attackScale;
}

Routine BuildModeMgr::DropIn() {
  co_await engine::WaitGameSeconds(kDropInDelay);
  iconActive = true;
  maskActive = true;
  const double from = Now();
  iconLocalY = kDropInFrom;
  while (true) {
    const double t = std::min(1.0, (Now() - from) / kDropInSeconds);
    const float eased = static_cast<float>(t * t);  // quadratic ease-in
    // With a resting height of 0, half the time gives 0.5 * 0.5 = 0.25 and a height of -7.5. The
    // height is written before the end test, so the last pass sets the resting one.
    iconLocalY = kDropInFrom + (icon_PosY - kDropInFrom) * eased;
    if (t >= 1) break;
    co_await engine::NextFrame();
  }
  maskActive = false;
  OnShowUpGradeEffect();
}

void BuildModeMgr::OnApplyDamage(bool value) {
  m_AttackObj = value;
  if (!value) return;
  // The sound routine outlives its sound by kHitSoundGap, so hits in quick succession give at most
  // one sound per gap.
  if (!audioSoundIe_.IsValid() || audioSoundIe_.IsDone()) audioSoundIe_ = StartRoutine(HitSound());
  if (!IsShaking()) shake_ = StartRoutine(Shake());
}

Routine BuildModeMgr::HitSound() {
  // Alternates 1, 2, 1 from the initial 0, which keeps the array index at 0 or 1.
  num = num == 1 ? 2 : 1;
  BattleFeedback::PlayOneShot(kHitSounds[num - 1]);
  co_await engine::WaitGameSeconds(kHitSoundGap);
}

Routine BuildModeMgr::Shake() {
  const double from = Now();
  while (true) {
    const double t = std::min(1.0, (Now() - from) / kShakeSeconds);
    if (t >= 1) break;
    // Four vibrations fading out; x and y out of step so the picture wobbles.
    const double fade = 1.0 - t;
    // At t = 0.0625 the phase is a quarter turn, so x is off by 0.5 * 0.9375, about 0.47. Offsets
    // are added to the resting scale, not the last one, so they never pile up.
    const double phase = 2 * std::numbers::pi * kShakeVibrato * t;
    const engine::Vec3 rest = RestScale();
    iconScale = {rest.x + static_cast<float>(kShakeStrength * fade * std::sin(phase)),
                 rest.y + static_cast<float>(kShakeStrength * fade * std::sin(phase + 1.3)), rest.z};
    co_await engine::NextFrame();
  }
  iconScale = RestScale();
}

void BuildModeMgr::OnShowBuilding(bool value) {
  m_BuildingObj = value;
  if (!value) m_BlessingEffect = false;
}

void BuildModeMgr::OnShowUpGradeEffect() { m_UpGradePs.Play(Now()); }

void BuildModeMgr::OnShowBigAttackRange(bool value, BuildBelong bl) {
  // The ring's colour is chosen only when it switches on or off; a repeated call with the same
  // value keeps the old sprite. OnUpdateAttackIcon recolours a turret's ring in between.
  if (bigRangeActive != value)
    bigRangeSprite = bl == BuildBelong::Player ? m_AttackSprite_P : m_AttackSprite_E;
  bigRangeActive = value;
}

void BuildModeMgr::OnShowSmallAttackRange(bool value, BuildBelong bl) {
  if (smallRangeActive != value)
    smallRangeSprite = bl == BuildBelong::Player ? m_AttackSprite_P : m_AttackSprite_E;
  smallRangeActive = value;
}

void BuildModeMgr::OnUpdateAttackIcon(BuildBelong bl) {
  if (m_kind == BuildKind::Turret)
    bigRangeSprite = bl == BuildBelong::Player ? m_AttackSprite_P : m_AttackSprite_E;
}

engine::Vec3 BuildModeMgr::OnGetAttackPos() const {
  auto* t = GetComponent<WorldTransform>();
  return (t ? t->position : engine::Vec3{}) + engine::Vec3{0, kMuzzleHeight, 0};
}

void BuildModeMgr::OnFallStoneSkill() { m_FallStonePs.Play(Now()); }

void BuildModeMgr::OnRaidSkill(bool active) {
  if (active) m_RaidPs.Play(Now());
  m_RaidEffect = active;
}

void BuildModeMgr::OnFireSkill(bool active) {
  m_FirePsObj = active;
  if (active)
    m_FirePs.Play(Now());
  else
    m_FirePs.Stop();
}

void BuildModeMgr::OnBigSwordSkill(bool active) {
  m_BigSwordEffect = active;
  if (active)
    m_BigSwordPs.Play(Now());
  else
    m_BigSwordPs.Stop();
}

void BuildModeMgr::无双一击(bool) { 吕布.Play(Now()); }
void BuildModeMgr::青龙偃月(bool) { 关羽.Play(Now()); }
void BuildModeMgr::残暴(bool) { 残暴充能.Play(Now()); }

void BuildModeMgr::护盾特效显示(int rare) { StartRoutine(护盾特效播放(rare)); }

Routine BuildModeMgr::护盾特效播放(int rare) {
  // Ranks 1 to 3 each have their own flag; another value ends the routine with nothing shown.
  bool* effect = rare == 1 ? &武将特效稀有 : rare == 2 ? &武将特效传说 : rare == 3 ? &武将特效史诗 : nullptr;
  if (effect == nullptr) co_return;
  *effect = true;
  co_await engine::WaitGameSeconds(kRarityEffectSeconds);
  *effect = false;
}

}  // namespace siege::battle
