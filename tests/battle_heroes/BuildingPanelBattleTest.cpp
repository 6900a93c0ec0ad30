#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "battle/buildings/BuffResultMgr.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/buildings/UIExpeditionInfoTips.h"
#include "battle/data/ExpeditionBuffData.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/sim/BattleSim.h"
#include "battle_heroes/BattleHeroesWiring.h"

namespace siege::battle_heroes {
namespace {

using battle::BuildBaseMgr;
using battle::UIExpeditionInfoTips;

// A panel that follows its building on every frame, whatever changed.
class EveryFramePanel : public UIExpeditionInfoTips {
 public:
  void LateUpdate() override {
    if (auto* b = GetComponent<BuildBaseMgr>()) Follow(*b);
  }
};

// The first field where two panels read differently, empty when none does.
std::string FirstDifference(const UIExpeditionInfoTips& a, const UIExpeditionInfoTips& b) {
#define SAME(field) \
  if (!(a.field == b.field)) return #field
  SAME(进度前景Fill);
  SAME(进度前景Sprite);
  SAME(进度背景Sprite);
  SAME(等级背景框Sprite);
  SAME(最大等级Active);
  SAME(m_LevelActive);
  SAME(m_Level);
  SAME(m_SoldierNumText);
  SAME(m_MissionClock);
  SAME(m_CanUpGrade);
  SAME(m_ShieldObj);
  SAME(m_ScalingObj);
  SAME(m_ShieldText);
  SAME(m_ScalingText);
  SAME(m_HeroIconObj);
  SAME(m_HeroIconObjArrow);
  SAME(image_CanUseSkill);
  SAME(canUseSkillAnimationStart);
  SAME(text_HeroAllFightCapabilityActive);
  SAME(text_HeroAllFightCapability);
  SAME(m_FinalityObj);
  SAME(finalityIconObj);
  SAME(m_FillObj);
  SAME(m_FinalityFill);
  SAME(m_FinalityFillSprite);
  SAME(m_FinalityFillBgSprite);
  SAME(outline);
  SAME(dic_heroImage);
  SAME(dic_heroBloodBar);
  SAME(heroCount);
  for (size_t i = 0; i < a.heroSlots.size(); ++i) {
    SAME(heroSlots[i].heroId);
    SAME(heroSlots[i].parentActive);
    SAME(heroSlots[i].bloodFill);
  }
#undef SAME
  return {};
}

// What a player would see change on a panel from one frame to the next.
enum Moment {
  kStrength,
  kCapture,
  kLevel,
  kUpgradeMark,
  kShield,
  kExtraSoldiers,
  kHeroIcon,
  kHeroTotal,
  kSkillMark,
  kMoments
};

struct Shown {
  std::string strength, side, level, heroTotal, shield;
  bool maxLevel = false, upgradeMark = false, extraSoldiers = false, heroIcon = false, skillMark = false;
  bool operator==(const Shown&) const = default;
};

Shown ShownOn(const UIExpeditionInfoTips& p) {
  return {p.m_SoldierNumText, p.进度前景Sprite, p.m_Level,    p.text_HeroAllFightCapability,
          p.m_ShieldObj ? p.m_ShieldText : "", p.最大等级Active, p.m_CanUpGrade, p.m_ScalingObj,
          p.m_HeroIconObj,     p.image_CanUseSkill};
}

// Gives the player's buildings what the bot never takes: a shield buff (that
// hits then wear down) and, for a second, the skill-drop mark. When it views
// the battle, compares after every frame each building's own panel with an
// every-frame one.
class PanelProbe : public battle::ISimProbe {
 public:
  explicit PanelProbe(bool views) : views_(views) {}

  void OnFrame(bool begin, double) override {
    auto* registry = battle::ExpeditionBuildMgr::Instance;
    if (begin || registry == nullptr) return;
    ++frame;
    for (BuildBaseMgr* b : registry->OnGetAll()) {
      if (b == nullptr || b->m_Type != battle::BuildBelong::Player) continue;
      if (frame == kShieldFrame && b->buffMgr != nullptr) {
        b->buffMgr->OnAddShield(kShieldBuff);
        b->buffMgr->OnAddBuildExtraSpace(kExtraSpaceBuff);
      }
      if (frame == kSkillFrame) b->canUseSkill = true;
      if (frame == kSkillFrame + 60) b->OnEndDragSkill();
    }
    if (!views_) return;
    for (BuildBaseMgr* b : registry->OnGetAll()) {
      if (b == nullptr || b->m_BuildInfoTips == nullptr) continue;
      auto* reference = b->GetComponent<EveryFramePanel>();
      if (reference == nullptr) {
        // From the next frame on both have followed the same frames.
        b->GetGameObject()->AddComponent<EveryFramePanel>()->Follow(*b);
        continue;
      }
      if (const std::string field = FirstDifference(*b->m_BuildInfoTips, *reference);
          !field.empty() && firstMismatch.empty())
        firstMismatch = "frame " + std::to_string(frame) + ", building " + std::to_string(b->No()) + ": " + field;
      Count(b->No(), ShownOn(*reference));
    }
  }
  void OnReport(bool) override {}
  bool ViewsBattle() const override { return views_; }

  long frame = 0;
  std::string firstMismatch;
  int moments[kMoments] = {};

 private:
  void Count(int building, const Shown& now) {
    auto [it, added] = last_.try_emplace(building, now);
    const Shown& was = it->second;
    if (!added) {
      moments[kStrength] += was.strength != now.strength;
      moments[kCapture] += was.side != now.side;
      moments[kLevel] += was.level != now.level || was.maxLevel != now.maxLevel;
      moments[kUpgradeMark] += was.upgradeMark != now.upgradeMark;
      moments[kShield] += was.shield != now.shield;
      moments[kExtraSoldiers] += was.extraSoldiers != now.extraSoldiers;
      moments[kHeroIcon] += was.heroIcon != now.heroIcon;
      moments[kHeroTotal] += was.heroTotal != now.heroTotal;
      moments[kSkillMark] += was.skillMark != now.skillMark;
    }
    it->second = now;
  }
  static constexpr long kShieldFrame = 300, kSkillFrame = 400;
  inline static const battle::ExpeditionBuffData kShieldBuff{.type = battle::BuffType::护盾, .value = 3};
  inline static const battle::ExpeditionBuffData kExtraSpaceBuff{.type = battle::BuffType::兵强马壮, .value = 5};
  bool views_;
  std::map<int, Shown> last_;  // by building number
};

// The panels are made again only when what they read changes; over real
// battles with heroes, buffs, skills, captures and upgrades they must read as
// panels made again on every frame, on every frame. Nothing of the battle
// itself reads them: it plays the same with them shown or not.
TEST(BuildingPanelBattle, ReadsAsAPanelFollowedEveryFrame) {
  struct Run {
    int level;
    uint64_t seed;
    std::vector<int> heroes;
  };
  const Run runs[] = {{5, 1, {101, 102, 103}}, {20, 2, {104, 201}}, {60, 3, {101, 102, 103}}};
  InstallIntoBattleScene();
  int moments[kMoments] = {};
  for (const Run& run : runs) {
    SCOPED_TRACE("level " + std::to_string(run.level));
    battle::SimOptions options;
    options.level = run.level;
    options.seed = run.seed;
    options.heroes = run.heroes;
    options.assets = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets";
    options.bot = true;
    options.maxSeconds = 90;
    std::ostringstream unseen, shown;
    std::string error;
    PanelProbe blind(false);
    options.probe = &blind;
    ASSERT_EQ(battle::BattleSim::Run(options, unseen, error), 0) << error;
    PanelProbe probe(true);
    options.probe = &probe;
    ASSERT_EQ(battle::BattleSim::Run(options, shown, error), 0) << error;
    EXPECT_EQ(shown.str(), unseen.str());
    EXPECT_EQ(probe.firstMismatch, "");
    EXPECT_GT(probe.frame, 600);
    for (int m = 0; m < kMoments; ++m) moments[m] += probe.moments[m];
  }
  battle::ExpeditionSceneMgr::onRegistryBuilt = nullptr;

  // The battles did show each kind of change, so the comparison covered it.
  const struct {
    Moment moment;
    const char* name;
  } seen[] = {{kStrength, "strength"},         {kCapture, "capture"},         {kLevel, "level up"},
              {kUpgradeMark, "upgrade mark"},   {kShield, "shield"}, {kExtraSoldiers, "extra soldiers"},
              {kHeroIcon, "hero icon"},         {kHeroTotal, "heroes' total"}, {kSkillMark, "skill mark"}};
  for (const auto& s : seen) EXPECT_GT(moments[s.moment], 0) << s.name;
}

}  // namespace
}  // namespace siege::battle_heroes
