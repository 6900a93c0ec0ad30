#include "battle/buildings/UIExpeditionInfoTips.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "battle/buildings/BuffResultMgr.h"
#include "battle/data/BattleStats.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/BuildHeroMgr.h"
#include "battle/data/ExpeditionBuildData.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/IBuildingStats.h"
#include "battle/buildings/WorldTransform.h"
#include "core/ValueRegulate.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::battle {

namespace {

// The short form of a strength, the fraction dropped towards zero.
std::string Strength(float value) {
  return core::ValueRegulate::OnIntUpCeilTransformStr(static_cast<int>(value), false);
}

const IBuildingStats& Stats() {
  if (auto* r = ExpeditionBuildMgr::Instance) return r->Stats();
  return BattleStats::Shipped();
}

}  // namespace

int UIExpeditionInfoTips::SideIndex(BuildBelong side) {
  const int i = static_cast<int>(side);
  return i >= 0 && i < 4 ? i : -1;
}

std::string UIExpeditionInfoTips::HeroIcon(int heroId) {
  try {
    return economy::PlayerAssetsManager::Instance()
        .GetHeroIcon(heroId, economy::HeroIconType::Round)
        .value_or("");
  } catch (const std::exception& e) {
    // A hero table that cannot be read must not take the battle down.
    engine::Log::Error(std::string("No round icon for hero ") + std::to_string(heroId) + ": " + e.what());
    return {};
  }
}

const std::string& UIExpeditionInfoTips::SlotSprite(int slot) {
  HeroSlot& s = heroSlots.at(static_cast<size_t>(slot));
  if (s.heroId != 0 && s.sprite.empty()) {
    s.sprite = HeroIcon(s.heroId);
    // A hero without an icon still shows a picture in its slot.
    if (s.sprite.empty()) s.sprite = "hero_round_missing";
  }
  return s.sprite;
}

void UIExpeditionInfoTips::Awake() {
  for (auto& slot : heroSlots) {
    slot.heroId = 0;
    slot.sprite.clear();
  }
}

void UIExpeditionInfoTips::UpdateHUD(engine::Vec3 target, float height, const engine::Camera* camera) {
  if (camera == nullptr) {
    active = false;
    return;
  }
  const engine::Vec3 point = target + engine::Vec3{0, 0.3f + height, 0};
  const engine::Vec3 v = camera->WorldToViewport(point);
  active = v.z >= 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
  if (active) screenPos = camera->WorldToScreen(point);
}

void UIExpeditionInfoTips::UpdateFightingCapability(float value, float max,
                                                    const BuildHeroMgr* buildHeroMgr) {
  if (buildHeroMgr != nullptr) {
    if (!AnyBarShown()) {
      text_HeroAllFightCapabilityActive = false;
    } else {
      float total = 0;
      for (const auto& hero : buildHeroMgr->heros) {
        if (auto it = dic_heroBloodBar.find(hero.HeroId); it != dic_heroBloodBar.end())
          heroSlots[static_cast<size_t>(it->second)].bloodFill =
              hero.maxHp > 0 ? hero.currentHp / hero.maxHp : 0.f;
        total += hero.currentHp;
      }
      text_HeroAllFightCapabilityActive = true;
      text_HeroAllFightCapability = Strength(total);
    }
  }
  m_SoldierNumText = Strength(value);
  进度前景Fill = max > 0 ? value / max : 0.f;
}

void UIExpeditionInfoTips::UpdateLevel(int startlv, int maxlv) {
  if (startlv >= maxlv) {
    m_LevelActive = false;
    最大等级Active = true;
  } else {
    m_LevelActive = true;
    m_Level = std::to_string(startlv);
    最大等级Active = false;
  }
}

void UIExpeditionInfoTips::OnShowAndHideCanUpGrade(bool value) {
  if (m_CanUpGrade != value) m_CanUpGrade = value;
}

void UIExpeditionInfoTips::SetColor(BuildBelong type) {
  const int i = SideIndex(type);
  if (i < 0) return;  // a side without sprites keeps the last ones
  const auto at = static_cast<size_t>(i);
  coloredSide_ = type;
  等级背景框Sprite = 等级背景框图片[at];
  进度背景Sprite = 进度背景图片[at];
  进度前景Sprite = 进度前景图片[at];
}

void UIExpeditionInfoTips::SetHeroIconBgActive(bool acitve) {
  m_HeroIconObj = acitve;
  m_HeroIconObjArrow = acitve;
}

bool UIExpeditionInfoTips::AnyBarShown() const {
  return std::any_of(heroSlots.begin(), heroSlots.end(), [](const HeroSlot& s) { return s.parentActive; });
}

bool UIExpeditionInfoTips::SameHeroes(const BuildHeroMgr& heroes, bool anyBar) const {
  if (&heroes != followedHeroes_ || anyBar != followedAnyBar_ || iconChanges_ != followedIconChanges_ ||
      heroes.heros.size() != followedHeroHp_.size())
    return false;
  for (size_t i = 0; i < heroes.heros.size(); ++i) {
    const auto& hero = heroes.heros[i];
    if (!(FollowedHero{hero.HeroId, static_cast<double>(hero.currentHp), static_cast<double>(hero.maxHp)} ==
          followedHeroHp_[i]))
      return false;
  }
  return true;
}

bool UIExpeditionInfoTips::HeroesChanged(const BuildHeroMgr& heroes) {
  const bool anyBar = AnyBarShown();
  if (SameHeroes(heroes, anyBar)) return false;
  followedHeroes_ = &heroes;
  followedAnyBar_ = anyBar;
  followedIconChanges_ = iconChanges_;
  followedHeroHp_.clear();
  for (const auto& hero : heroes.heros)
    followedHeroHp_.push_back(
        {hero.HeroId, static_cast<double>(hero.currentHp), static_cast<double>(hero.maxHp)});
  return true;
}

void UIExpeditionInfoTips::OnShowHideHeroIcon(bool active, int hero) {
  ++iconChanges_;  // the slots and the bars' map may change
  if (!active) {
    auto it = dic_heroImage.find(hero);
    if (it == dic_heroImage.end()) return;
    HeroSlot& slot = heroSlots[static_cast<size_t>(it->second)];
    dic_heroImage.erase(it);
    dic_heroBloodBar.erase(hero);
    --heroCount;
    slot.parentActive = false;
    slot.heroId = 0;
    slot.sprite.clear();
    if (heroCount == 0) SetHeroIconBgActive(false);
    return;
  }
  if (!m_HeroIconObj || !m_HeroIconObjArrow) SetHeroIconBgActive(true);
  if (dic_heroImage.count(hero) != 0) return;
  auto free =
      std::find_if(heroSlots.begin(), heroSlots.end(), [](const HeroSlot& s) { return s.heroId == 0; });
  if (free == heroSlots.end()) return;
  const int index = static_cast<int>(free - heroSlots.begin());
  free->parentActive = true;
  free->heroId = hero;
  free->sprite.clear();
  free->bloodFill = 1;
  dic_heroImage[hero] = index;
  dic_heroBloodBar[hero] = index;
  ++heroCount;
}

void UIExpeditionInfoTips::SetFinality(BuildBelong belong) {
  m_FinalityObj = true;
  m_FinalityFill = 0;
  const bool neutral = belong == BuildBelong::Neutrality;
  finalityIconObj = neutral;
  m_FillObj = !neutral;
  m_MissionClock.clear();
  const int i = SideIndex(belong);
  if (i < 0) return;
  const auto at = static_cast<size_t>(i);
  m_FinalityFillSprite = fills[at];
  m_FinalityFillBgSprite = fillBgs[at];
  outline = fillsColors[at];
}

void UIExpeditionInfoTips::OnMissionClock(const std::string& str, float value, bool active) {
  m_MissionClock = active ? str : std::string();
  m_FinalityFill = active ? value : 0.f;
}

void UIExpeditionInfoTips::SetCanUseSkill(bool canUseSkill) {
  image_CanUseSkill = canUseSkill;
  if (canUseSkill) canUseSkillAnimationStart = GetEngine().Time().Time();
}

void UIExpeditionInfoTips::Follow(const BuildBaseMgr& b) {
  // Icons first: the heroes' total shows only beside a shown health bar.
  std::vector<int> gone;
  for (const auto& [id, slot] : dic_heroImage)
    if (std::find(b.shownHeroIcons.begin(), b.shownHeroIcons.end(), id) == b.shownHeroIcons.end())
      gone.push_back(id);
  for (int id : gone) OnShowHideHeroIcon(false, id);
  for (int id : b.shownHeroIcons)
    if (dic_heroImage.count(id) == 0) OnShowHideHeroIcon(true, id);

  // Every frame for every building: the texts are made again only on a change.
  const float max = PowerMax(b);
  const bool heroesChanged = b.m_BuildHero != nullptr && HeroesChanged(*b.m_BuildHero);
  if (heroesChanged || b.buildHp != followedHp_ || max != followedMax_) {
    followedHp_ = b.buildHp;
    followedMax_ = max;
    UpdateFightingCapability(b.buildHp, max, b.m_BuildHero);
  }
  // The loaded row's level: an upgrade under way still shows the old one.
  const int level = b.m_SectionBuild_Data ? b.m_SectionBuild_Data->level : b.startLevel;
  if (level != followedLevel_ || b.m_Kind != followedKind_) {
    followedLevel_ = level;
    followedKind_ = b.m_Kind;
    UpdateLevel(level, Stats().GetBuildMaxLevel(b.m_Kind));
  }
  if (coloredSide_ != b.m_Type) SetColor(b.m_Type);
  OnShowAndHideCanUpGrade(b.m_Type == BuildBelong::Player && !b.isMaxLevel() && !b.isUpGrade &&
                          b.m_SectionBuild_Data && b.SoldierNum >= b.m_SectionBuild_Data->cost);

  const bool players = b.m_Type == BuildBelong::Player;
  const float shield = b.buffMgr ? b.buffMgr->shieldNum : 0.f;
  const int extra = b.buffMgr ? b.buffMgr->extraSoldierNum : 0;
  OnShowAndHideShield(players && shield > 0, static_cast<int>(std::ceil(shield)));
  OnShowAndHideScaling(players && extra > 0, extra);

  if (b.canUseSkill != followedSkill_) {
    followedSkill_ = b.canUseSkill;
    SetCanUseSkill(b.canUseSkill);
  }

  if (b.m_OccupyClockMgr != nullptr) {
    if (!finalitySet_ || (!b.missionClockActive && b.finalitySign != followedFinality_)) {
      finalitySet_ = true;
      followedFinality_ = b.finalitySign;
      SetFinality(b.finalitySign);
    }
    if (b.missionClockActive) {
      OnMissionClock(b.missionClockText, b.missionClockFill, true);
    } else if (followedClock_) {
      OnMissionClock(b.missionClockText, b.missionClockFill, false);
      followedFinality_ = b.finalitySign;
      SetFinality(b.finalitySign);
    }
    followedClock_ = b.missionClockActive;
  }
}

float UIExpeditionInfoTips::PowerMax(const BuildBaseMgr& b) {
  const PowerOf now{b.m_Kind, b.m_Type, b.m_cfg_section, &Stats(), b.maxSoldierNum};
  if (powerOf_ != now) {
    powerOf_ = now;
    powerMax_ = b.GetPowerMax();
  }
  return powerMax_;
}

void UIExpeditionInfoTips::OnShowAndHideShield(bool active, int value) {
  m_ShieldObj = active;
  if (active) m_ShieldText = std::to_string(value);
}

void UIExpeditionInfoTips::OnShowAndHideScaling(bool active, int value) {
  m_ScalingObj = active;
  if (active) m_ScalingText = "+" + std::to_string(value);
}

namespace {

const void* StatsSet(const ExpeditionBuildMgr* registry) { return registry ? registry->StatsSet() : nullptr; }

}  // namespace

// Compared in place, the likeliest change first: this runs for every building every frame.
bool UIExpeditionInfoTips::SameAsSeen(const BuildBaseMgr& b) const {
  const Seen& s = seen_;
  const BuffResultMgr* buffs = b.buffMgr;
  const ExpeditionBuildMgr* registry = ExpeditionBuildMgr::Instance;
  return seenOnce_ && b.buildHp == s.hp && b.SoldierNum == s.soldiers && b.canUseSkill == s.skill &&
         b.isUpGrade == s.upgrading && b.m_Type == s.side && b.m_Kind == s.kind &&
         b.startLevel == s.startLevel && b.maxSoldierNum == s.maxSoldiers && b.m_SectionBuild_Data == s.row &&
         b.m_NextLevelData == s.nextRow && b.m_cfg_section == s.section && buffs == s.buffs &&
         (buffs == nullptr || (buffs->shieldNum == s.shield && buffs->extraSoldierNum == s.extra)) &&
         registry == s.registry && StatsSet(registry) == s.stats && iconChanges_ == s.iconChanges &&
         b.m_OccupyClockMgr == nullptr && b.shownHeroIcons == seenIcons_ &&
         (b.m_BuildHero == nullptr ? s.heroes == nullptr
                                   : b.m_BuildHero == s.heroes && SameHeroes(*b.m_BuildHero, AnyBarShown()));
}

void UIExpeditionInfoTips::See(const BuildBaseMgr& b) {
  const BuffResultMgr* buffs = b.buffMgr;
  seenOnce_ = true;
  seen_ = {b.buildHp,
           b.SoldierNum,
           b.canUseSkill,
           b.isUpGrade,
           b.m_Type,
           b.m_Kind,
           b.startLevel,
           b.maxSoldierNum,
           b.m_SectionBuild_Data,
           b.m_NextLevelData,
           b.m_cfg_section,
           buffs,
           b.m_BuildHero,
           buffs ? buffs->shieldNum : 0.f,
           buffs ? buffs->extraSoldierNum : 0,
           ExpeditionBuildMgr::Instance,
           StatsSet(ExpeditionBuildMgr::Instance),
           iconChanges_};
  seenIcons_ = b.shownHeroIcons;
}

void UIExpeditionInfoTips::FollowIfChanged(const BuildBaseMgr& b) {
  if (SameAsSeen(b)) return;
  Follow(b);
  See(b);  // what Follow read, after its own icon changes
}

void UIExpeditionInfoTips::LateUpdate() {
  if (auto* b = GetComponent<BuildBaseMgr>()) FollowIfChanged(*b);
}

}  // namespace siege::battle
