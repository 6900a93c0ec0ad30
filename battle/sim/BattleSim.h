#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"

namespace siege::battle {

class ExpeditionBuildMgr;

// One scripted player command, at game seconds since the battle started.
struct SimCommand {
  enum class Kind { Drag, Upgrade, Hero, Cast, Buff };
  // Game seconds since the start; a buff line before 0 answers the choice
  // made before the battle starts.
  double at = 0;
  Kind kind = Kind::Drag;
  std::vector<int> from;  // drag: the gathered buildings, the first one pressed
  // drag: the building released on; upgrade, hero: the building; cast: the
  // building aimed at, -1 for none
  int target = 0;
  int id = 0;  // hero: the hero; cast: the skill; buff: the offer, 1 to 3
  std::optional<std::pair<float, float>> point;  // cast: the ground point X,Z
  int line = 0;                                  // line of the script, for errors
};

// Watches a run from outside (a benchmark counting what the game allocates):
// told around every frame and around every report line the run writes.
class ISimProbe {
 public:
  virtual ~ISimProbe() = default;
  // gameSeconds: since the start, negative before it.
  virtual void OnFrame(bool begin, double gameSeconds) = 0;
  virtual void OnReport(bool begin) = 0;
  // Whether it reads the battle's view (the buildings' panels, the strength
  // bars): nothing else does in a headless battle, so they are left then.
  virtual bool ViewsBattle() const { return false; }
};

struct SimOptions {
  int level = 1;
  SectionType type = SectionType::Main;
  std::optional<std::filesystem::path> assets;
  uint64_t seed = 1;
  std::vector<SimCommand> script;
  std::string scriptName;  // for errors
  bool bot = false;
  // With bot: called every frame in the reference bot's place to play the
  // player's side (a stand-in whose decisions a test compares).
  std::function<void(ExpeditionBuildMgr& registry, double gameSeconds)> botTick;
  // The player's line-up for this run (the store is left alone); empty: the stored one.
  std::vector<int> heroes;
  // Runs the battle tutorial of the tutorial fights, as a first install
  // would (the scene's guide seam must be set); off, those fights play as
  // plain battles.
  bool tutorial = false;
  double maxSeconds = 600;
  // Runs under the run's services once the tables are loaded, before the
  // battle scene: sets up what the battle reads at its start (an arena
  // match), may write report lines. False stops the run with error (exit 2).
  std::function<bool(std::ostream& out, std::string& error)> beforeScene;
  ISimProbe* probe = nullptr;
  // Longest run asked for: a day of game time, far inside what the frame count holds.
  static constexpr double kMaxSeconds = 86400;
};

// Runs one battle headless at 1/60 s real time per frame and writes its
// events as JSON lines.
class BattleSim {
 public:
  // Parses a script; on a bad line returns false with "FILE:LINE: what" in error.
  static bool ParseScript(std::istream& in, const std::string& name, std::vector<SimCommand>& out,
                          std::string& error);
  // Exit code: 0 after a result line, 2 on a bad maxSeconds, an unknown level
  // or building, or a map that cannot be loaded (error says which; no result
  // line then). A script command on a building the player does not hold at
  // that moment does nothing and writes a "refused" line.
  static int Run(const SimOptions& options, std::ostream& out, std::string& error);
};

}  // namespace siege::battle
