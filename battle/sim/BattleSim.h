#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"

namespace siege::battle {

// One scripted player command, at game seconds since the battle started.
struct SimCommand {
  enum class Kind { Drag, Upgrade };
  double at = 0;
  Kind kind = Kind::Drag;
  std::vector<int> from;  // drag: the gathered buildings, the first one pressed
  int target = 0;         // drag: the building released on; upgrade: the building
  int line = 0;           // line of the script, for errors
};

struct SimOptions {
  int level = 1;
  SectionType type = SectionType::Main;
  std::optional<std::filesystem::path> assets;
  uint64_t seed = 1;
  std::vector<SimCommand> script;
  std::string scriptName;  // for errors
  bool bot = false;
  // Runs the battle tutorial of the tutorial fights, as a first install
  // would (the scene's guide seam must be set); off, those fights play as
  // plain battles.
  bool tutorial = false;
  double maxSeconds = 600;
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
