#include <gtest/gtest.h>

#include "battle/data/SkillCastReport.h"
#include "battle_heroes/skills/ExpeditionHeroSkillPanel.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/data/ISoldierPathFinding.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/sim/ReferenceBot.h"
#include "battle/view/BattleScenes.h"
#include "battle_heroes/BattleHeroesWiring.h"
#include "battle_heroes/guide/ExpeditionSceneGuide.h"
#include "engine/Handle.h"
#include "battle_heroes/guide/GuideHint.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InMemoryServices.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"
#include "progression/SkillConfig.h"

namespace siege::battle_heroes {
namespace {

namespace fs = std::filesystem;
using battle::BuildBaseMgr;
using battle::BuildBelong;
using battle::SectionType;
using core::EventName;
using core::ValueControl;

constexpr double kStep = 1.0 / 60.0;
using Step = std::pair<int, bool>;  // step, done

// The player's casts of 无双一击, which the tutorial makes in the fourth fight.
struct StrikeCasts {
  static inline int casts = 0, target = -1;
};

// A player that does what each tutorial step asks, as it is shown: presses
// the hint's button once it takes clicks, drags from the buildings the hand
// starts at to the one it ends at through the buildings' own input, double
// taps the marked building, casts the skill of the skill step; and plays the
// battle with the reference bot wherever the tutorial leaves it free. The
// skill step's lightning is cast from the skill bar (its tutorial case
// strikes every enemy soldier).
class GuidePlayer {
 public:
  explicit GuidePlayer(engine::Engine& engine) : engine_(engine) {}

  void Frame() {
    auto* scene = battle::ExpeditionSceneMgr::Instance;
    auto* registry = battle::ExpeditionBuildMgr::Instance;
    if (scene == nullptr || registry == nullptr || scene->map == nullptr) return;
    if (scene != scene_) {  // a new battle
      scene_ = scene;
      bot_ = battle::ReferenceBot();
      nextAct_ = 0;
    }
    const double now = engine_.Time().Time();
    ExpeditionSceneGuide* guide = ExpeditionSceneGuide::Current();
    const int step = guide ? guide->Index() : -1;
    if (guide && guide->GetGuideActive(step) && PressButton(*guide, step)) return;
    // A player reads a hint before doing what it says.
    if (step != shownStep_) {
      shownStep_ = step;
      nextAct_ = std::max(nextAct_, now + kReadSeconds);
    }
    if (now < nextAct_ || scene->isEnd) return;
    switch (step) {
      case 3:  // send to the neutral building
        if (!guide->GetGuideActive(step)) return Play(*scene, *registry, guide, now);
        Drag(registry, {0}, 1);
        break;
      case 5:  // send from every own building at once
        if (!guide->GetGuideActive(step)) return Play(*scene, *registry, guide, now);
        Drag(registry, {0, 1}, 2);
        break;
      case 10:
        DoubleTap(registry, 0);
        break;
      case 13:  // the hero marches first
        if (guide->GetGuideActive(13)) Drag(registry, {0}, 1);
        break;
      case 14:
        CastLightning(registry);
        break;
      default:
        return Play(*scene, *registry, guide, now);
    }
    nextAct_ = now + 1.5;
  }

 private:
  // Where the tutorial leaves the battle free, the reference bot plays it.
  void Play(battle::ExpeditionSceneMgr& scene, battle::ExpeditionBuildMgr& registry,
            const ExpeditionSceneGuide* guide, double now) {
    if (scene.started && (guide == nullptr || guide->CanOperate()))
      bot_.Tick(registry, now - startedAt(&scene));
  }

  double startedAt(battle::ExpeditionSceneMgr* scene) {
    if (startScene_ != scene) {
      startScene_ = scene;
      startTime_ = engine_.Time().Time();
    }
    return startTime_;
  }

  bool PressButton(ExpeditionSceneGuide& guide, int step) {
    GuideHint* hint = guide.Hint(step);
    auto* button = hint ? hint->GetGameObject()->GetComponentInChildren<engine::Button>() : nullptr;
    if (button == nullptr) return false;
    if (button->interactable) {
      engine::PointerEventData data;
      button->OnPointerDown(data);
      button->OnPointerUp(data);
      button->OnPointerClick(data);
    }
    return true;
  }

  static engine::Vec3 Screen() { return {100, 100, 0}; }

  void Drag(battle::ExpeditionBuildMgr* registry, std::vector<int> from, int to) {
    BuildBaseMgr* target = registry->GetBuildByNo(to);
    std::vector<BuildBaseMgr*> own;
    for (int no : from)
      if (BuildBaseMgr* b = registry->GetBuildByNo(no); b && b->m_Type == BuildBelong::Player)
        own.push_back(b);
    if (target == nullptr || own.empty() || target->m_Type == BuildBelong::Player) return;
    BuildBaseMgr* pressed = own.front();
    pressed->OnPointerDown(Screen());
    for (BuildBaseMgr* b : own) pressed->OnPointerDrag({200, 200, 0}, {b, true, false, b->Position()});
    pressed->OnPointerDrag({300, 300, 0}, {target, true, false, target->Position()});
    pressed->OnPointerUp({target, true, false, target->Position()});
  }

  void DoubleTap(battle::ExpeditionBuildMgr* registry, int no) {
    BuildBaseMgr* b = registry->GetBuildByNo(no);
    if (b == nullptr) return;
    b->OnPointerDown(Screen());
    b->OnPointerUp({b, true, false, b->Position()});
    engine_.RunFrames(6, kStep);  // 0.1 s apart
    b->OnPointerDown(Screen());
    b->OnPointerUp({b, true, false, b->Position()});
  }

  // From the skill bar, at the first enemy soldier, as a player's drag would.
  void CastLightning(battle::ExpeditionBuildMgr* registry) {
    const auto enemies = registry->GetSoldiersByBelong(BuildBelong::Enemy);
    auto* bar = ExpeditionHeroSkillPanel::Instance;
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(enemies.empty());
    SkillAim aim;
    aim.point = enemies.front()->GetPosition();
    EXPECT_TRUE(bar->CastPlayerSkill(1001, aim));
  }

  static constexpr double kReadSeconds = 1;
  engine::Engine& engine_;
  int shownStep_ = -2;
  battle::ExpeditionSceneMgr* scene_ = nullptr;
  battle::ExpeditionSceneMgr* startScene_ = nullptr;
  double startTime_ = 0;
  battle::ReferenceBot bot_;
  double nextAct_ = 0;
};

struct FightCase {
  const char* name;
  int level;
  SectionType type;
  std::vector<Step> steps;  // the guide's events, in order (a hint shown again counts once)
};

std::vector<Step> Steps(int from, int to) {
  std::vector<Step> out;
  for (int s = from; s <= to; ++s) {
    out.push_back({s, false});
    out.push_back({s, true});
  }
  return out;
}

const FightCase kFights[] = {
    {"Fight1", 1, SectionType::Main, Steps(0, 6)},
    {"Fight2", 2, SectionType::Main, Steps(7, 12)},
    {"Fight3", 3, SectionType::Main, {{13, false}, {14, false}, {14, true}}},
    {"Fight4", 4, SectionType::Main, Steps(15, 18)},
    {"FirstBranchBattle", 1, SectionType::Branch, Steps(19, 20)},
};

class GuideBattle : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  GuideBattle() : InMemoryServices(7, fs::path(SIEGE_SOURCE_DIR) / "assets") {
    Reset();
    battle::ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");
    InstallIntoBattleScene();
    battle::BattleScenes::Register(engine);
    engine.Scenes().Register("merge", [](engine::Engine& e) { e.CreateObject("Home"); });
    battle::ExpeditionSceneMgr::openResult = [this](battle::ExpeditionSceneMgr& scene, bool win) {
      results.push_back(win);
      // As the result screen does: a won campaign level moves the campaign on.
      if (win && scene.OnGetCurrentSectionData()->SectionType == SectionType::Main &&
          scene.OnGetCurrentSectionData()->levelid == ValueControl::GameLevel())
        ValueControl::UpgradeGameLevel();
    };
    steps_ = engine.Events().AddListener<int, bool>(EventName::OnGuideStep, [this](int s, bool done) {
      seen.push_back({s, done});
    });
    ended_ = engine.Events().AddListener<bool>(EventName::OnCompletedGame,
                                               [this](bool w) { outcomes.push_back(w); });
    StrikeCasts::casts = 0;
    StrikeCasts::target = -1;
    battle::SkillCastReport::onCast = [](BuildBelong side, int skill, std::optional<int> no,
                                         std::optional<engine::Vec3>) {
      if (side != BuildBelong::Player || skill != 3002) return;
      ++StrikeCasts::casts;
      StrikeCasts::target = no.value_or(-1);
    };
  }
  ~GuideBattle() override {
    battle::ExpeditionSceneMgr::onRegistryBuilt = nullptr;
    battle::ExpeditionSceneMgr::openGuide = nullptr;
    battle::SkillCastReport::onCast = nullptr;
    battle::ExpeditionSceneMgr::openResult = nullptr;
    Reset();
  }
  static void Reset() {
    battle::BattleEntry::ResetForTests();
    battle::BattleFeedback::ResetForTests();
    battle::ExpeditionManager::ResetForTests();
    ValueControl::ResetForTests();
  }

  void Enter(int level, SectionType type) {
    battle::BattleEntry::SetLevelID(level, type);
    ASSERT_TRUE(engine.Scenes().LoadScene(battle::ExpeditionManager::SectionSceneName));
    engine.RunFrames(1, kStep);
  }

  std::vector<Step> Collapsed() const {
    std::vector<Step> out;
    for (const Step& s : seen)
      if (out.empty() || out.back() != s) out.push_back(s);
    return out;
  }

  engine::Engine engine;
  std::vector<Step> seen;
  std::vector<bool> outcomes, results;
  engine::Subscription steps_, ended_;
};

class GuideScenario : public GuideBattle, public ::testing::WithParamInterface<FightCase> {};

TEST_P(GuideScenario, PlayerFollowingTheGuideWins) {
  const FightCase& c = GetParam();
  // The campaign stands at the fight's level (a branch battle comes later on).
  while (ValueControl::GameLevel() < (c.type == SectionType::Main ? c.level : 6))
    ValueControl::UpgradeGameLevel();
  Enter(c.level, c.type);
  // The line-up the guide gives a new player (the hero panel's, once it lands)
  // and its hero's 无双一击, which the tutorial casts in the fourth fight.
  if (c.type == SectionType::Main && c.level >= ValueControl::ThirdGuideLevel)
    battle::ExpeditionSceneMgr::Instance->buildMgr->SetStartHeroes(
        BuildBelong::Player, {*progression::HeroConfig::GetHeroPropertyData(
                                 progression::HeroManager::GuideHeroId, progression::HeroLevel::One, true)});

  GuidePlayer player(engine);
  const Step last = c.steps.back();
  const bool done = engine.RunUntil(
      [&] {
        player.Frame();
        return !results.empty() && std::find(seen.begin(), seen.end(), last) != seen.end();
      },
      60 * 60 * 8, kStep);
  ASSERT_TRUE(done) << "no end; steps seen " << ::testing::PrintToString(seen) << ", results "
                    << results.size() << ", now at step "
                    << (ExpeditionSceneGuide::Current() ? ExpeditionSceneGuide::Current()->Index() : -2);
  EXPECT_EQ(Collapsed(), c.steps);
  ASSERT_FALSE(outcomes.empty());
  EXPECT_TRUE(outcomes.front()) << "the battle itself was lost";
  EXPECT_EQ(results, std::vector<bool>{true});
  if (c.level == 4 && c.type == SectionType::Main) {
    EXPECT_EQ(StrikeCasts::casts, 1);
    EXPECT_EQ(StrikeCasts::target, 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Fights, GuideScenario, ::testing::ValuesIn(kFights),
                         [](const auto& info) { return std::string(info.param.name); });

// The first fight's last hint fades the screen to black and enters the next
// level of the campaign, where the second fight's tutorial begins.
TEST_F(GuideBattle, FirstFightLeadsIntoTheSecond) {
  Enter(1, SectionType::Main);
  GuidePlayer player(engine);
  auto* first = battle::ExpeditionSceneMgr::Instance;
  ASSERT_TRUE(engine.RunUntil(
      [&] {
        player.Frame();
        return std::find(seen.begin(), seen.end(), Step{6, true}) != seen.end();
      },
      60 * 60 * 5, kStep));
  EXPECT_FALSE(battle::ExpeditionManager::PlayerFirstExpeditionFight());
  EXPECT_TRUE(first->coverActive);
  engine.RunSeconds(battle::ExpeditionSceneMgr::kCoverFadeSeconds / 2, kStep);
  EXPECT_GT(first->coverAlpha, 0.3f);
  // Watched through a handle: the next scene's manager may take the freed one's address.
  const engine::Handle<battle::ExpeditionSceneMgr> firstAlive(first);
  ASSERT_TRUE(engine.RunUntil(
      [&] { return !firstAlive && battle::ExpeditionSceneMgr::Instance != nullptr; }, 600, kStep));
  engine.RunFrames(1, kStep);
  auto* second = battle::ExpeditionSceneMgr::Instance;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(results, std::vector<bool>{true});  // the result screen moved the campaign on meanwhile
  EXPECT_EQ(second->OnGetCurrentSectionData()->levelid, 2);
  EXPECT_TRUE(second->IsSecondGuide());
  EXPECT_FALSE(second->pauseButtonShown);
  EXPECT_EQ(seen.back(), (Step{7, false}));
  // It opens from black.
  EXPECT_TRUE(second->coverActive);
  engine.RunSeconds(battle::ExpeditionSceneMgr::kCoverFadeSeconds + 0.1, kStep);
  EXPECT_FALSE(second->coverActive);
}

}  // namespace
}  // namespace siege::battle_heroes
