#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace siege::engine {
class Camera;
}

namespace siege::battle {

class BuildBaseMgr;
class BuildHeroMgr;

// The information panel floating over a building: strength number and bar,
// level or max-level mark, upgrade-ready mark, garrisoned heroes' icons and
// health bars with their total, the skill-drop mark and, on the marked
// buildings of a hold mission, the occupation clock. It decides nothing: the
// building's state is pushed into it (Follow) and the renderer draws it.
class UIExpeditionInfoTips : public engine::Component {
 public:
  static constexpr int kHeroSlots = 4;

  struct HeroSlot {
    int heroId = 0;             // 0: a free slot
    std::string sprite;         // the round icon, looked up when first drawn
    bool parentActive = false;  // the slot's icon and health bar
    float bloodFill = 1;
  };

  // Widgets, as the renderer reads them.
  float 进度前景Fill = 0;
  std::string 进度前景Sprite, 进度背景Sprite, 等级背景框Sprite;
  bool 最大等级Active = false;
  bool m_LevelActive = true;
  std::string m_Level, m_SoldierNumText, m_MissionClock;
  bool m_CanUpGrade = false;
  bool m_ShieldObj = false, m_ScalingObj = false;
  std::string m_ShieldText, m_ScalingText;
  bool m_HeroIconObj = false, m_HeroIconObjArrow = false;
  bool image_CanUseSkill = false;
  double canUseSkillAnimationStart = 0;  // game time its value animation restarted
  std::array<HeroSlot, kHeroSlots> heroSlots{};
  bool text_HeroAllFightCapabilityActive = false;
  std::string text_HeroAllFightCapability;
  bool m_FinalityObj = false, finalityIconObj = false, m_FillObj = false;
  float m_FinalityFill = 0;
  std::string m_FinalityFillSprite, m_FinalityFillBgSprite;
  engine::Color outline = engine::colors::White;
  // Placement: shown only while its point is in view.
  bool active = false;
  engine::Vec2 screenPos{};

  // Per side, indexed by BuildBelong (Player 0, Enemy 1, Neutrality 2, YellowEnemy 3).
  std::array<std::string, 4> 等级背景框图片{"hud_level_p", "hud_level_e", "hud_level_n", "hud_level_y"};
  std::array<std::string, 4> 进度前景图片{"hud_bar_p", "hud_bar_e", "hud_bar_n", "hud_bar_y"};
  std::array<std::string, 4> 进度背景图片{"hud_bar_bg", "hud_bar_bg", "hud_bar_bg", "hud_bar_bg"};
  std::array<std::string, 4> fills{"clock_fill_p", "clock_fill_e", "clock_fill_n", "clock_fill_y"};
  std::array<std::string, 4> fillBgs{"clock_bg", "clock_bg", "clock_bg", "clock_bg"};
  std::array<engine::Color, 4> fillsColors{engine::Color::Rgb(0x2F7BE0), engine::Color::Rgb(0xD8402F),
                                           engine::Color::Rgb(0x8C8C8C), engine::Color::Rgb(0xE8B923)};

  std::map<int, int> dic_heroImage;     // hero id -> icon slot
  std::map<int, int> dic_heroBloodBar;  // hero id -> health bar (same index)
  int heroCount = 0;

  void Awake() override;
  void LateUpdate() override;

  void UpdateHUD(engine::Vec3 target, float height, const engine::Camera* camera);
  void UpdateFightingCapability(float value, float max, const BuildHeroMgr* buildHeroMgr);
  void UpdateLevel(int startlv, int maxlv);
  void OnShowAndHideCanUpGrade(bool value);
  void SetColor(BuildBelong type);
  void OnShowHideHeroIcon(bool active, int hero);
  void SetHeroIconBgActive(bool acitve);
  void SetFinality(BuildBelong belong);
  void OnMissionClock(const std::string& str, float value, bool active);
  void SetCanUseSkill(bool canUseSkill);
  void OnSetBuild(BuildBaseMgr*) {}
  void Initialize() {}
  // The buff shield (shown rounded up) and the buff's extra capacity.
  void OnShowAndHideShield(bool active, int value);
  void OnShowAndHideScaling(bool active, int value);

  // Pushes the building's state, as the building does on each change.
  void Follow(const BuildBaseMgr& b);
  // Follows the building unless nothing the panel reads of it changed since
  // the last time; a call made to the panel directly stands until then.
  void FollowIfChanged(const BuildBaseMgr& b);

  // The round icon of a hero, empty when the hero table lacks it.
  static std::string HeroIcon(int heroId);
  // The slot's icon. Looked up by the renderer only, so a headless battle
  // never reads the hero table for pictures.
  const std::string& SlotSprite(int slot);

 private:
  static int SideIndex(BuildBelong side);
  bool followedSkill_ = false;
  bool followedClock_ = false;
  BuildBelong followedFinality_ = BuildBelong::None;
  bool finalitySet_ = false;
  float followedHp_ = -1, followedMax_ = -1;
  int followedLevel_ = -1;
  // The side whose sprites SetColor put up last: they are copied again only on a change.
  std::optional<BuildBelong> coloredSide_;
  // What the heroes' bars and total were last made from: a garrison is read
  // every frame, its texts are made again only on a change.
  struct FollowedHero {
    int id;
    double hp, maxHp;
    bool operator==(const FollowedHero&) const = default;
  };
  bool HeroesChanged(const BuildHeroMgr& heroes);
  bool SameHeroes(const BuildHeroMgr& heroes, bool anyBar) const;
  bool AnyBarShown() const;
  const BuildHeroMgr* followedHeroes_ = nullptr;
  std::vector<FollowedHero> followedHeroHp_;
  bool followedAnyBar_ = false;
  int iconChanges_ = 0, followedIconChanges_ = -1;
  BuildKind followedKind_ = BuildKind::None;
  // A full building's power reads the soldier tables (and the player's
  // levels) on every call: it is worked out again only when what it is made
  // of changes. The player's levels do not change during a battle.
  struct PowerOf {
    BuildKind kind;
    BuildBelong side;
    const void* section;
    const void* stats;
    int maxSoldiers;
    bool operator==(const PowerOf&) const = default;
  };
  float PowerMax(const BuildBaseMgr& b);
  std::optional<PowerOf> powerOf_;
  float powerMax_ = 0;
  // All that Follow reads of a building, the garrison's hit points and the
  // marked buildings' clock aside. Nearly every frame nothing of it changes,
  // and the panel is then left as it is. A NaN never compares equal, so a
  // NaN strength is followed each frame, as it was before.
  struct Seen {
    float hp = 0;
    int soldiers = 0;
    bool skill = false, upgrading = false;
    BuildBelong side = BuildBelong::None;
    BuildKind kind = BuildKind::None;
    int startLevel = 0, maxSoldiers = 0;
    const void *row = nullptr, *nextRow = nullptr, *section = nullptr;
    const void *buffs = nullptr, *heroes = nullptr;
    float shield = 0;
    int extra = 0;
    const void *registry = nullptr, *stats = nullptr;
    int iconChanges = 0;
  };
  bool SameAsSeen(const BuildBaseMgr& b) const;
  void See(const BuildBaseMgr& b);
  bool seenOnce_ = false;
  Seen seen_;
  std::vector<int> seenIcons_;
};

}  // namespace siege::battle
