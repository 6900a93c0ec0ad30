#include "battle/sim/ReferenceBot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/RouteVersion.h"
#include "battle/input/DispatchCommand.h"
#include "battle/routes/PathSelectionMgr.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/sim/BattleSim.h"
#include "battle/units/SoldierPathFinding.h"
#include "battle_heroes/BattleHeroesWiring.h"

namespace siege::battle {
namespace {

namespace fs = std::filesystem;

// The bot's turn as it was first written: every route of every source to
// every reachable target asked each turn, into a map by building, with every
// route remembered from before the turn forgotten. The bot must decide
// exactly as this does. It counts which of its moves it made, so the battle
// below can show it tried them all.
class PlainBot {
 public:
  std::map<std::string, int> moves;

  void Tick(ExpeditionBuildMgr& registry, double now) {
    if (now < nextTurn_) return;
    Act(registry, now);
    nextTurn_ += ReferenceBot::kTurnSeconds;
  }

 private:
  struct Plan {
    BuildBaseMgr* target = nullptr;
    std::vector<BuildBaseMgr*> sources;
    float need = 0, already = 0, potential = 0;
  };
  using Powers = std::map<const BuildBaseMgr*, float>;

  static Powers Incoming(const ExpeditionBuildMgr& registry, BuildBelong side) {
    Powers incoming;
    for (ISoldierPathFinding* u : registry.GetSoldiersByBelong(side))
      if (auto* unit = dynamic_cast<SoldierPathFinding*>(u))
        if (BuildBaseMgr* target = unit->GetTargetBuild()) incoming[target] += unit->GetPower();
    return incoming;
  }
  static float At(const Powers& m, const BuildBaseMgr* b) {
    auto it = m.find(b);
    return it == m.end() ? 0.f : it->second;
  }

  void Act(ExpeditionBuildMgr& registry, double now) {
    RouteVersion::Bump();
    auto* paths = PathSelectionMgr::Instance;
    std::vector<BuildBaseMgr*> own = registry.OnGetBuildsByType(BuildBelong::Player, false);
    if (own.empty() || !paths) return;
    const auto incoming = Incoming(registry, BuildBelong::Player);
    Powers threats = Incoming(registry, BuildBelong::Enemy);
    for (const auto& [b, power] : Incoming(registry, BuildBelong::YellowEnemy)) threats[b] += power;
    auto sourcesFor = [&](BuildBaseMgr* target, OperationType order, float& potential) {
      std::vector<BuildBaseMgr*> sources;
      potential = 0;
      for (BuildBaseMgr* b : own) {
        if (b == target || !b->IsCanDispatch() || b->OnGetSoldierNum() < 6) continue;
        if (!paths->SetBuildPos(BuildBelong::Player, order, b, target, false)) continue;
        sources.push_back(b);
        potential += static_cast<float>(std::max(0, b->OnGetSoldierNum() - 1)) * b->soldierPower();
      }
      return sources;
    };
    for (BuildBaseMgr* b : own) {
      const float gap = At(threats, b) * ReferenceBot::kMargin - b->GetPower() - At(incoming, b);
      if (gap <= 0) continue;
      float potential = 0;
      auto sources = sourcesFor(b, OperationType::Move, potential);
      if (sources.empty() || potential < gap) continue;
      if (DispatchCommand::Release(*sources.front(), sources, *b) > 0) return Made("reinforce");
    }
    std::vector<Plan> plans;
    const std::vector<int> near = paths->OneLaneFrom(BuildBelong::Player);
    for (BuildBelong side : {BuildBelong::Enemy, BuildBelong::YellowEnemy, BuildBelong::Neutrality})
      for (BuildBaseMgr* target : registry.OnGetBuildsByType(side, false)) {
        if (target->m_Kind == BuildKind::EmptyPoint || !std::binary_search(near.begin(), near.end(), target->No()))
          continue;
        Plan plan;
        plan.target = target;
        plan.need = ReferenceBot::Need(*target);
        plan.already = At(incoming, target);
        plan.sources = sourcesFor(target, DispatchCommand::OrderFor(target->m_Type), plan.potential);
        if (!plan.sources.empty()) plans.push_back(std::move(plan));
      }
    auto send = [&](const Plan& plan) {
      return DispatchCommand::Release(*plan.sources.front(), plan.sources, *plan.target) > 0;
    };
    if (now < pressUntil_)
      for (const Plan& plan : plans)
        if (plan.target == target_) {
          if (plan.already < plan.need) send(plan);
          return Made("press");
        }
    for (BuildBaseMgr* b : own)
      if (b->OnGetSoldierNum() >= b->maxSoldierNum && At(threats, b) == 0 && DispatchCommand::Upgrade(*b))
        return Made("upgrade");
    auto cost = [](const Plan& p) { return p.need * (p.target->m_Kind == BuildKind::Turret ? 2.5f : 1.f); };
    std::stable_sort(plans.begin(), plans.end(), [&](const Plan& a, const Plan& b) { return cost(a) < cost(b); });
    for (const Plan& plan : plans) {
      if (plan.already >= plan.need || plan.potential < plan.need || !send(plan)) continue;
      target_ = plan.target;
      pressUntil_ = now + ReferenceBot::kPressSeconds;
      return Made(plan.target->m_Kind == BuildKind::Turret ? "attack a tower" : "attack");
    }
  }
  void Made(const char* move) { ++moves[move]; }

  const BuildBaseMgr* target_ = nullptr;
  double pressUntil_ = -1;
  double nextTurn_ = 0;
};

struct Played {
  std::string out;  // the simulator's report: every send, capture and upgrade of the battle
  std::map<std::string, int> moves;
};

// One seeded battle of a level on the shipped assets against the computer
// sides' AI, the player's side played by the plain turn or by the bot.
Played Play(SectionType type, int level, uint64_t seed, bool plain) {
  battle_heroes::InstallIntoBattleScene();
  SimOptions options;
  options.type = type;
  options.level = level;
  options.seed = seed;
  options.assets = fs::path(SIEGE_SOURCE_DIR) / "assets";
  options.bot = true;
  options.maxSeconds = 180;
  PlainBot reference;
  if (plain) options.botTick = [&](ExpeditionBuildMgr& registry, double now) { reference.Tick(registry, now); };
  std::ostringstream out;
  std::string error;
  const bool tablesWereLoaded = ExpeditionConfig::IsLoaded();
  EXPECT_EQ(BattleSim::Run(options, out, error), 0) << error;
  ExpeditionSceneMgr::onRegistryBuilt = nullptr;
  // The run loads the shipped tables; a test before it may have had none.
  if (!tablesWereLoaded) ExpeditionConfig::ResetForTests();
  return {out.str(), reference.moves};
}

// "" when the reports are equal, else the first line where they part.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string p, q;
  for (int line = 1;; ++line) {
    const bool more = static_cast<bool>(std::getline(x, p)), also = static_cast<bool>(std::getline(y, q));
    if (!more && !also) return "";
    if (more != also || p != q) return "line " + std::to_string(line) + ": " + p + " | " + q;
  }
}

// Whole battles where equal neutral buildings tie on cost, the enemies march
// on the player's buildings, towers and a third side are in play: the bot
// sends the same soldiers from the same buildings at the same moments, and
// upgrades the same buildings, as the plain turn.
TEST(ReferenceBot, DecidesAsTheTurnThatAskedEveryRoute) {
  struct Case {
    SectionType type;
    int level;
    uint64_t seed;
  };
  std::map<std::string, int> moves;
  const Case cases[] = {{SectionType::Main, 52, 1}, {SectionType::Branch, 23, 2}, {SectionType::Main, 108, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const Played plain = Play(c.type, c.level, c.seed, true);
    const Played bot = Play(c.type, c.level, c.seed, false);
    for (const auto& [move, count] : plain.moves) moves[move] += count;
    EXPECT_GT(std::count(plain.out.begin(), plain.out.end(), '\n'), 200);
    EXPECT_EQ(FirstDifference(bot.out, plain.out), "");
  }
  for (const char* move : {"reinforce", "press", "upgrade", "attack", "attack a tower"})
    EXPECT_GT(moves[move], 0) << move;
}

}  // namespace
}  // namespace siege::battle
