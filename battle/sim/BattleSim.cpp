/*
 * Plays one battle in a private engine and writes what happens as report lines. ParseScript turns
 * text into commands in time order. Run checks the options and tables, hooks the static seams and
 * the event bus, loads the scene and then steps it frame by frame, comparing buildings and feeding
 * in the script or the bot. It returns 2 when the battle cannot be played or the script names an
 * unknown building, and 0 once a result line is written, a timeout included. The seams are shared
 * by the whole process, so runs must not overlap.
 */
#include "battle/sim/BattleSim.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionBuffData.h"
#include "battle/data/IBuffChoice.h"
#include "battle/data/SkillCastReport.h"
#include "battle/sim/ISimHeroes.h"
#include "progression/HeroConfig.h"
#include "battle/scene/BattleMap.h"
#include "battle/view/BattleScenes.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/input/DispatchCommand.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/routes/PathSelectionMgr.h"
#include "battle/sim/ReferenceBot.h"
#include "battle/sim/SimReport.h"
#include "battle/units/BaseSoldierPathFinding.h"
#include "battle/units/HeroPathFindingMgr.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/AssetLocator.h"
#include "engine/Engine.h"
#include "engine/InMemoryServices.h"
#include "engine/Services.h"

namespace siege::battle {

namespace {

// The whole text has to be the number: for "12x" std::stoi stops after 2 of 3 characters and the
// result is false. A sign is accepted, so callers check the range themselves. After a false result
// out may still have been written.
bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    out = std::stoi(s, &used);
  } catch (...) {
    return false;
  }
  return used == s.size();
}

// Same rule as ParseInt. The finite test is needed because std::stof also reads "inf" and "nan".
bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    out = std::stof(s, &used);
  } catch (...) {
    return false;
  }
  return used == s.size() && std::isfinite(out);
}

// Rounds to thousandths: 1.23456 becomes 1235 / 1000 = 1.235. This keeps the long fractions of
// 1/60 second steps out of the report.
double Round3(double t) { return std::round(t * 1000) / 1000; }

// Restores the static seams and level state the run changed.
struct SeamGuard {
  // These initialisers copy the seams when the guard is made, so it has to exist before the first
  // seam is changed.
  decltype(PathSelectionMgr::onDispatch) dispatch = PathSelectionMgr::onDispatch;
  decltype(ExpeditionSceneMgr::openResult) result = ExpeditionSceneMgr::openResult;
  decltype(ExpeditionSceneMgr::openGuide) guide = ExpeditionSceneMgr::openGuide;
  decltype(BaseSoldierPathFinding::onArrive) arrive = BaseSoldierPathFinding::onArrive;
  decltype(HeroPathFindingMgr::onMarch) heroMarch = HeroPathFindingMgr::onMarch;
  decltype(HeroPathFindingMgr::onFall) heroFall = HeroPathFindingMgr::onFall;
  decltype(SkillCastReport::onCast) skillCast = SkillCastReport::onCast;
  decltype(IBuffChoice::onOffer) buffOffer = IBuffChoice::onOffer;
  bool buffWithoutScreen = IBuffChoice::openWithoutScreen;
  // Assigns from the copies without using them up, so it can run twice: once before the world goes
  // and once from the destructor.
  void Restore() {
    SkillCastReport::onCast = skillCast;
    IBuffChoice::onOffer = buffOffer;
    IBuffChoice::openWithoutScreen = buffWithoutScreen;
    // The line-up is emptied, not put back, since no earlier one was saved.
    if (ISimHeroes::installed) ISimHeroes::installed->SetLineUp({});
    PathSelectionMgr::onDispatch = dispatch;
    ExpeditionSceneMgr::openResult = result;
    ExpeditionSceneMgr::openGuide = guide;
    BaseSoldierPathFinding::onArrive = arrive;
    HeroPathFindingMgr::onMarch = heroMarch;
    HeroPathFindingMgr::onFall = heroFall;
  }
  // The level state is reset only here. Run makes its guard before the engine, so this happens
  // after the world is gone.
  ~SeamGuard() {
    Restore();
    BattleEntry::ResetForTests();
    core::ValueControl::ResetForTests();
  }
};

}  // namespace

// Reads one command per line, a time and then a word with its arguments: "12.5 drag 1,2 7" gives
// at 12.5, from 1 and 2, target 7. The first bad line stops the reading with its name and line
// number in error; out then holds the commands before it, not yet sorted.
bool BattleSim::ParseScript(std::istream& in, const std::string& name, std::vector<SimCommand>& out,
                            std::string& error) {
  std::string text;
  int lineNo = 0;
  // Returns false itself, so a caller can set the message and leave in one statement. It sees
  // lineNo by reference and so names the current line.
  auto fail = [&](const std::string& what) {
    error = name + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, text)) {
    ++lineNo;
    // A hash starts a comment anywhere on a line. Lines left empty are skipped but still counted,
    // so the numbers match the file.
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    SimCommand c;
    c.line = lineNo;
    size_t used = 0;
    try {
      c.at = std::stod(w[0], &used);
    } catch (...) {
      // A word has at least one character, so 0 never equals its size and the check below reports
      // the bad time.
      used = 0;
    }
    if (used != w[0].size() || !std::isfinite(c.at))
      return fail("bad time '" + w[0] + "' (game seconds, 0 or more)");
    if (w.size() < 2) return fail("missing command after the time");
    // Negative times are for the choice before the start, as in "-1 buff 2"; other commands need a
    // running battle.
    if (c.at < 0 && w[1] != "buff")
      return fail("bad time '" + w[0] + "' (game seconds, 0 or more; only a buff line comes before 0)");
    if (w[1] == "drag") {
      if (w.size() != 4) return fail("drag takes FROM[,FROM...] TO");
      std::stringstream list(w[2]);
      for (std::string part; std::getline(list, part, ',');) {
        int no = 0;
        if (!ParseInt(part, no)) return fail("bad building number '" + part + "' in '" + w[2] + "'");
        c.from.push_back(no);
      }
      // std::getline gives no empty last part for "1,2,", so the trailing comma is tested
      // separately. An empty part in the middle, as in "1,,2", is already refused by ParseInt.
      if (c.from.empty() || w[2].back() == ',') return fail("bad building list '" + w[2] + "'");
      if (!ParseInt(w[3], c.target)) return fail("bad building number '" + w[3] + "'");
      c.kind = SimCommand::Kind::Drag;
    } else if (w[1] == "upgrade") {
      if (w.size() != 3) return fail("upgrade takes one building number");
      if (!ParseInt(w[2], c.target)) return fail("bad building number '" + w[2] + "'");
      c.kind = SimCommand::Kind::Upgrade;
    } else if (w[1] == "hero") {
      if (w.size() != 4) return fail("hero takes HEROID No");
      if (!ParseInt(w[2], c.id) || c.id <= 0) return fail("bad hero id '" + w[2] + "'");
      if (!ParseInt(w[3], c.target)) return fail("bad building number '" + w[3] + "'");
      c.kind = SimCommand::Kind::Hero;
    } else if (w[1] == "cast") {
      if (w.size() != 3 && w.size() != 4) return fail("cast takes SKILLID [No | X,Z]");
      if (!ParseInt(w[2], c.id) || c.id <= 0) return fail("bad skill id '" + w[2] + "'");
      // -1 stands for no building named, and Run tests for it. That is why a negative number
      // written in the script is refused below.
      c.target = -1;
      c.kind = SimCommand::Kind::Cast;
      if (w.size() == 4) {
        // The comma tells a ground point from a building: "4.5,-2" is x 4.5 and z -2, while "7" is
        // building 7.
        if (auto comma = w[3].find(','); comma != std::string::npos) {
          float x = 0, z = 0;
          if (!ParseFloat(w[3].substr(0, comma), x) || !ParseFloat(w[3].substr(comma + 1), z))
            return fail("bad ground point '" + w[3] + "' (X,Z)");
          c.point = std::make_pair(x, z);
        } else if (!ParseInt(w[3], c.target) || c.target < 0) {
          return fail("bad building number '" + w[3] + "'");
        }
      }
    } else if (w[1] == "buff") {
      if (w.size() != 3) return fail("buff takes the offer number N (1 to 3)");
      if (!ParseInt(w[2], c.id) || c.id < 1 || c.id > 3) return fail("bad offer '" + w[2] + "' (1 to 3)");
      c.kind = SimCommand::Kind::Buff;
    } else {
      return fail("unknown command '" + w[1] + "' (drag, upgrade, hero, cast or buff)");
    }
    out.push_back(std::move(c));
  }
  // Commands run in time order; equal times keep the file's order.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
  return true;
}

int BattleSim::Run(const SimOptions& options, std::ostream& out, std::string& error) {
  // The upper bound also keeps the frame limit computed from maxSeconds in range.
  if (!(std::isfinite(options.maxSeconds) && options.maxSeconds > 0 &&
        options.maxSeconds <= SimOptions::kMaxSeconds)) {
    std::ostringstream what;
    what << "max seconds must be above 0 and at most " << SimOptions::kMaxSeconds << ", not "
         << options.maxSeconds;
    error = what.str();
    return 2;
  }
  std::filesystem::path root;
  try {
    root = engine::AssetLocator::Discover(options.assets).Root();
  } catch (const std::exception& e) {
    error = e.what();
    return 2;
  }
  // The player's saved game is never touched.
  engine::InMemoryServices services(options.seed, root);
  // Made before any seam changes and before the engine, so its destructor runs after the engine's.
  SeamGuard guard;
  // These statics outlive a run; without the resets, level and progress from an earlier one would
  // leak into this battle.
  BattleEntry::ResetForTests();
  ExpeditionManager::ResetForTests();
  core::ValueControl::ResetForTests();
  const SectionData* section = nullptr;
  try {
    // A battle never reads the tables of the other kinds of level or the
    // story; the level's own are read here, so a broken one stops the run
    // before it starts.
    ExpeditionConfig::LoadFromAssets(root, ExpeditionConfig::Reading::OnFirstUse);
    section = ExpeditionConfig::GetSection(options.level, options.type);
  } catch (const std::exception& e) {
    error = std::string("cannot load the tables: ") + e.what();
    return 2;
  }
  // A broken table throws above, while an unknown level comes back as null; each gets its own
  // message.
  if (!section) {
    error =
        std::string("unknown level ") + std::to_string(options.level) + " (" + ToString(options.type) + ")";
    return 2;
  }

  // Checked before the scene exists, so a wrong hero id ends the run without a single report line.
  for (int hero : options.heroes)
    if (!progression::HeroConfig::GetHero(hero)) {
      error = "unknown hero " + std::to_string(hero) + " in the line-up";
      return 2;
    }

  if (options.beforeScene && !options.beforeScene(out, error)) return 2;

  engine::Engine world;
  // The seams set below capture locals that go before the world does.
  struct RestoreBeforeTeardown {
    SeamGuard& seams;
    // Runs at each return below, after the later locals have gone and before the world is
    // destroyed. Objects torn down with the world then meet the earlier seams and not lambdas
    // whose captures are dead.
    ~RestoreBeforeTeardown() { seams.Restore(); }
  } restoreBeforeTeardown{guard};
  // Negative means the battle has not started. Until then now() gives 0, so the lines about the
  // buff choice carry time 0.
  double startTime = -1;
  auto now = [&] { return startTime < 0 ? 0.0 : Round3(world.Time().Time() - startTime); };
  SimReport report(out);
  // Marks the making of a report line for the probe.
  struct Reporting {
    ISimProbe* probe;
    // The probe is optional. When present it hears true before a line is made and false after it,
    // also when the callback returns early.
    explicit Reporting(ISimProbe* p) : probe(p) {
      if (probe) probe->OnReport(true);
    }
    ~Reporting() {
      if (probe) probe->OnReport(false);
    }
    // A copy would tell the probe twice that the line had ended.
    Reporting(const Reporting&) = delete;
    Reporting& operator=(const Reporting&) = delete;
  };
  // Stays empty until the battle ends; still empty after the loop means a timeout.
  std::optional<bool> result;

  PathSelectionMgr::onDispatch = [&](BuildBaseMgr& from, BuildBaseMgr& to, BuildBelong side, int count) {
    const Reporting reporting(options.probe);
    report.Line(now(), "dispatch")
        .Text("side", ToString(side))
        .Int("from", from.No())
        .Int("to", to.No())
        .Int("count", count)
        .End();
  };
  BaseSoldierPathFinding::onArrive = [&](BaseSoldierPathFinding& unit, BuildBaseMgr& to) {
    const Reporting reporting(options.probe);
    report.Line(now(), "arrive")
        .Text("side", ToString(unit.OnGetBelong()))
        .Int("to", to.No())
        .Num("power", unit.GetPower())
        .End();
  };
  // The run ends at the result line; no result screen is needed.
  ExpeditionSceneMgr::openResult = [](ExpeditionSceneMgr&, bool) {};
  if (!options.tutorial) {
    // Without this hook SetGuideUI returns false, so the scene takes its normal opening and its
    // normal end.
    ExpeditionSceneMgr::openGuide = nullptr;
    // The adviser of the first branch battle waits for taps nobody gives here.
    ExpeditionManager::SetBranchGuide(false);
  }
  // The subscription is held in a local, so it ends with Run. Only the first start event sets the
  // zero of the report's clock.
  engine::Subscription onStart = world.Events().AddListener(core::EventName::OnGameStart, [&] {
    if (startTime < 0) startTime = world.Time().Time();
  });
  engine::Subscription onEnd =
      world.Events().AddListener<bool>(core::EventName::OnCompletedGame, [&](bool win) {
        // The first outcome stands; a later event cannot change it.
        if (!result) result = win;
      });

  // A hero going into a building: placed at the start, garrisoned, or back
  // from its wounds.
  auto heroLine = [&](const char* state, int hero, const BuildBaseMgr* b) {
    const Reporting reporting(options.probe);
    report.Line(now(), "hero")
        .Text("state", state)
        .Int("hero", hero)
        .IntOrNull("building", b ? std::optional<long long>(b->No()) : std::nullopt)
        .End();
  };
  // Heroes that fell and have not come back yet, by side: both sides may field one hero.
  std::vector<std::pair<BuildBelong, int>> wounded;
  auto isWounded = [&](BuildBelong side, int hero) {
    return std::find(wounded.begin(), wounded.end(), std::make_pair(side, hero)) != wounded.end();
  };
  auto fell = [&](BuildBelong side, int hero, const BuildBaseMgr* where) {
    const Reporting reporting(options.probe);
    // A fall can be told both by the lane and by the start of the revival; only the first one
    // makes a line.
    if (isWounded(side, hero)) return;
    wounded.emplace_back(side, hero);
    heroLine("dead", hero, where);
  };
  // One event covers placing, garrisoning and coming back. A hero on the wounded list has come
  // back; for the others the registry tells whether the opening placement is still going on.
  engine::Subscription onHero = world.Events().AddListener<int, BuildBaseMgr*>(
      core::EventName::OnSetHeroToBuild, [&](int hero, BuildBaseMgr* b) {
        auto* registry = ExpeditionBuildMgr::Instance;
        if (!b) return;
        // The side of the building stands for the side of the hero, since the event carries only
        // the hero's id.
        if (isWounded(b->OnGetType(), hero)) {
          std::erase(wounded, std::make_pair(b->OnGetType(), hero));
          heroLine("revived", hero, b);
          return;
        }
        heroLine(registry && registry->IsPlacingHeroes() ? "placed" : "garrisoned", hero, b);
      });
  // A garrisoned hero that falls is only told by its revival starting.
  engine::Subscription onWounded = world.Events().AddListener<int, float, BuildBelong>(
      core::EventName::OnHeroRevive, [&](int hero, float, BuildBelong side) { fell(side, hero, nullptr); });
  // Heroes on the lanes are not on the bus: they tell the simulator themselves.
  HeroPathFindingMgr::onMarch = [&](HeroPathFindingMgr& h) {
    heroLine("marching", h.HeroId(), h.m_Start.Get());
  };
  // A hero that falls on a lane is reported with its target building; one that falls in a garrison
  // is reported without a building.
  HeroPathFindingMgr::onFall = [&](HeroPathFindingMgr& h) { fell(h.m_BelongType, h.HeroId(), h.m_Target.Get()); };

  // Every skill cast that struck something, whoever cast it.
  SkillCastReport::onCast = [&](BuildBelong side, int skill, std::optional<int> no, std::optional<engine::Vec3> at) {
    const Reporting reporting(options.probe);
    // An id of 0 counts as a skill without a hero and is written as null.
    const int hero = progression::HeroConfig::GetSkillBelongHeroId(skill);
    // The line stays open here because the target is either a pair, a number or null; End closes
    // it after the choice.
    report.Line(now(), "skill")
        .Text("side", ToString(side))
        .IntOrNull("hero", hero ? std::optional<long long>(hero) : std::nullopt)
        .Int("skill", skill);
    // A ground point wins over a building.
    if (at)
      report.NumPair("target", Round3(at->x), Round3(at->z));
    else
      report.IntOrNull("target", no ? std::optional<long long>(*no) : std::nullopt);
    report.End();
  };
  // The buff choice before the start: answered by the script's lines before
  // 0 or by the bot; without either it closes at once, as with no screen.
  bool answersBuffs = options.bot;
  // One buff line anywhere in the script is enough to open the choice without a screen, whatever
  // its time.
  for (const SimCommand& c : options.script) answersBuffs |= c.kind == SimCommand::Kind::Buff;
  IBuffChoice::openWithoutScreen = answersBuffs;
  IBuffChoice::onOffer = [&](int pick, const std::vector<int>& ids) {
    const Reporting reporting(options.probe);
    report.Line(now(), "buff").Text("state", "offered").Int("pick", pick).Ints("ids", ids).End();
  };
  engine::Subscription onBuff = world.Events().AddListener<ExpeditionBuffData>(
      core::EventName::OnBuffGet, [&](const ExpeditionBuffData& buff) {
        const Reporting reporting(options.probe);
        report.Line(now(), "buff").Text("state", "taken").Int("id", buff.skill_uid).End();
      });
  // May be null in a build without heroes, so later uses test it. The line-up is set before the
  // scene loads, so it is there when the battle wakes.
  ISimHeroes* heroes = ISimHeroes::installed;
  if (heroes) heroes->SetLineUp(options.heroes);

  BattleScenes::Register(world);
  // The battle scene goes to this name after an error or a result of its own, so an empty scene
  // has to be registered under it.
  world.Scenes().Register(ExpeditionSceneMgr::kHomeScene, [](engine::Engine& e) { e.CreateObject("Home"); });
  // Must come before LoadScene, because the scene reads its level from BattleEntry as it wakes.
  BattleEntry::SetLevelID(options.level, options.type);
  bool arena = options.type == SectionType::PVP || options.type == SectionType::PVPVP;
  if (!world.Scenes().LoadScene(arena ? ExpeditionManager::ArenaSceneName
                                      : ExpeditionManager::SectionSceneName)) {
    error = "cannot load the battle scene";
    return 2;
  }
  // A level whose map cannot be built has no battle to report on.
  auto cannotPlay = [&] {
    // True once the scene has recorded a missing level or a map that failed. The loader's message
    // is preferred, as it says more than the text for the screen.
    auto* scene = ExpeditionSceneMgr::Instance;
    if (!scene || scene->errorText.empty()) return false;
    error = "cannot play level " + std::to_string(options.level) + " (" + ToString(options.type) +
            "): " + (scene->loadError.empty() ? scene->errorText : scene->loadError);
    return true;
  };
  // Tested here and again after each frame, so the failure is caught whether it shows during
  // loading or later.
  if (cannotPlay()) return 2;

  // A map's buildings stay for its battle; listing them every frame is not free.
  const BattleMap* listedMap = nullptr;
  std::vector<BuildBaseMgr*> builds;
  // Side and level of each of builds seen last frame: a change is a capture or an upgrade.
  std::vector<std::pair<BuildBelong, int>> seen;
  // Index of the first unused command. The part before the start and the part after it share this
  // index and only move it forward, so a command is used once.
  size_t nextCommand = 0;
  const ExpeditionBuildMgr* toldViewed = nullptr;
  ReferenceBot bot;
  // A fixed step: the engine gets the same frame length however fast the machine runs.
  constexpr double kStep = 1.0 / 60.0;
  // A frame cap in real time guards against a battle that never starts.
  const long maxFrames = static_cast<long>((options.maxSeconds + 600) * 60 * 4);
  // For a limit of 300 seconds the cap is (300 + 600) * 60 * 4 = 216000 frames. Reaching it ends
  // in the same timeout line as the game time limit.
  for (long frame = 0; frame < maxFrames && !result; ++frame) {
    if (options.probe) options.probe->OnFrame(true, startTime < 0 ? -1 : world.Time().Time() - startTime);
    world.Frame(kStep);
    if (options.probe) options.probe->OnFrame(false, startTime < 0 ? -1 : world.Time().Time() - startTime);
    if (cannotPlay()) return 2;
    auto* scene = ExpeditionSceneMgr::Instance;
    auto* registry = ExpeditionBuildMgr::Instance;
    // Told as soon as the battle is made, before its buildings wake.
    if (registry && registry != toldViewed) {
      toldViewed = registry;
      // With viewed off, the scene skips its strength bars. The pointer comparison above tells
      // each registry only once.
      registry->viewed = options.probe != nullptr && options.probe->ViewsBattle();
    }
    if (scene && scene->map) {
      auto stateOf = [](const BuildBaseMgr* b) {
        return std::make_pair(b->OnGetType(), b->OnGetBuildLevel());
      };
      // A new map only records its starting state, so the first owners and levels are not reported
      // as changes.
      if (listedMap != scene->map) {
        listedMap = scene->map;
        builds = scene->map->Builds();
        seen.clear();
        for (const BuildBaseMgr* b : builds) seen.push_back(stateOf(b));
      }
      for (std::size_t i = 0; i < builds.size(); ++i) {
        BuildBaseMgr* b = builds[i];
        auto state = stateOf(b);
        auto& last = seen[i];
        if (last == state) continue;
        if (last.first != state.first)
          report.Line(now(), "capture")
              .Int("building", b->No())
              .Text("from", ToString(last.first))
              .Text("to", ToString(state.first))
              .End();
        // A change of owner hides a change of level in the same frame. Enemy level 3 to player
        // level 2 gives one capture line; level 2 to 3 under one owner gives an upgrade line.
        if (last.second != state.second && last.first == state.first)
          report.Line(now(), "upgrade").Int("building", b->No()).Int("level", state.second).End();
        last = state;
      }
    }
    // Comes after the comparison, so a capture that wins the battle is reported before the result.
    if (result) break;
    if (startTime < 0) {
      // Lines before 0 answer the choice in their order; the rest of the
      // script waits for the start.
      IBuffChoice* choice = IBuffChoice::Current();
      if (choice && choice->IsOpen()) {
        if (options.bot) {
          std::string why;
          // The bot takes the first offer. If that is refused the choice is closed, since the
          // battle would otherwise wait on it.
          if (!choice->Take(1, why)) choice->Close();
        } else if (nextCommand < options.script.size() && options.script[nextCommand].at < 0) {
          // One line is used per frame; a choice that is still open takes the next one in the
          // following frame. A refused line is used up too.
          const SimCommand& c = options.script[nextCommand++];
          std::string why;
          if (c.kind == SimCommand::Kind::Buff && !choice->Take(c.id, why))
            report.Line(now(), "refused")
                .Int("line", c.line)
                .Text("command", "buff")
                .Text("reason", why)
                .End();
        } else {
          // No answers are left, so closing the choice lets the battle start.
          choice->Close();
        }
      }
      // Time before the start does not count towards maxSeconds; only the frame cap limits it.
      continue;
    }
    if (!registry) continue;
    double t = world.Time().Time() - startTime;
    if (t >= options.maxSeconds) break;
    // Runs every command that is due, so several can fall in one frame. With frames at multiples
    // of 1/60 from the start, a command at 5.01 runs in frame 301, at about 5.017.
    while (nextCommand < options.script.size() && options.script[nextCommand].at <= t) {
      const SimCommand& c = options.script[nextCommand++];
      // An unknown building is an error in the script and ends the run with 2. An order that
      // cannot be carried out is only reported as refused, and play goes on.
      auto find = [&](int no) -> BuildBaseMgr* {
        BuildBaseMgr* b = registry->GetBuildByNo(no);
        if (!b)
          error = options.scriptName + ":" + std::to_string(c.line) + ": no building " + std::to_string(no);
        return b;
      };
      auto refuse = [&](const char* command, const std::string& why) {
        report.Line(now(), "refused").Int("line", c.line).Text("command", command).Text("reason", why).End();
      };
      if (c.kind == SimCommand::Kind::Buff) {
        IBuffChoice* choice = IBuffChoice::Current();
        // This reason stands when no choice is open; otherwise Take is given the same string for
        // its own.
        std::string why = "no buff choice is open";
        if (!choice || !choice->IsOpen() || !choice->Take(c.id, why)) refuse("buff", why);
        continue;
      }
      if (c.kind == SimCommand::Kind::Hero || c.kind == SimCommand::Kind::Cast) {
        // A cast without a building has target -1 and skips the lookup.
        if (c.target >= 0 && !find(c.target)) return 2;
        const char* command = c.kind == SimCommand::Kind::Hero ? "hero" : "cast";
        // Stays as the reason when no hero part is installed.
        std::string why = "this battle has no heroes";
        bool done = false;
        if (heroes && c.kind == SimCommand::Kind::Hero) done = heroes->DropHero(c.id, c.target, why);
        if (heroes && c.kind == SimCommand::Kind::Cast) {
          std::optional<int> no;
          if (c.target >= 0) no = c.target;
          std::optional<engine::Vec3> at;
          // The script gives only x and z; the height of a ground point is 0.
          if (c.point) at = engine::Vec3{c.point->first, 0, c.point->second};
          done = heroes->Cast(c.id, no, at, why);
        }
        if (!done) refuse(command, why);
        continue;
      }
      BuildBaseMgr* target = find(c.target);
      if (!target) return 2;
      // All numbers are looked up before anything is sent, so a wrong one stops the run without
      // half a drag carried out.
      std::vector<BuildBaseMgr*> gathered;
      for (int no : c.from) {
        BuildBaseMgr* b = find(no);
        if (!b) return 2;
        gathered.push_back(b);
      }
      // The script plays the player: it commands only what the player holds
      // now (a building may have just been lost), and says so when it cannot.
      const char* command = c.kind == SimCommand::Kind::Upgrade ? "upgrade" : "drag";
      auto held = [&](const BuildBaseMgr* b) {
        if (b->m_Type == BuildBelong::Player) return true;
        report.Line(now(), "refused")
            .Int("line", c.line)
            .Text("command", command)
            .Int("building", b->No())
            .Text("side", ToString(b->m_Type))
            .Text("reason", "not the player's building")
            .End();
        return false;
      };
      if (c.kind == SimCommand::Kind::Upgrade) {
        if (held(target)) DispatchCommand::PlayerUpgrade(*target);
        continue;
      }
      // Buildings lost by now drop out one by one, each with its own refused line. A drag from 1,
      // 2 and 3 with 2 lost still sends from 1 and 3, led by 1.
      std::vector<BuildBaseMgr*> own;
      for (BuildBaseMgr* b : gathered)
        if (held(b)) own.push_back(b);
      if (!own.empty()) DispatchCommand::PlayerRelease(*own.front(), own, *target);
    }
    // Acts after the script in the same frame, so it sees the effect of the script's orders.
    // botTick replaces the reference bot, while the heroes' own tick runs in both cases.
    if (options.bot) {
      if (options.botTick)
        options.botTick(*registry, t);
      else
        bot.Tick(*registry, t);
      if (heroes) heroes->BotTick(t);
    }
  }
  // A loss has no reason field, which tells it from a timeout, also written as win false. Both
  // return 0, because the run itself succeeded.
  if (result) {
    report.Line(now(), "result").Bool("win", *result).End();
  } else {
    report.Line(now(), "result").Bool("win", false).Text("reason", "timeout").End();
  }
  return 0;
}

}  // namespace siege::battle
