#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "legacy/combat/CombatValue.h"

namespace siege::legacy {

struct ArmyOptions {
  int level = 0;
  uint64_t seed = 1;
  // The soldier level the player's soldiers fight at (their military
  // strength is not fed from the player's progress yet).
  int playerLevel = 5;
  double maxSeconds = 600;
  // Blows go through attack effects (a thrown shot lands later); the
  // headless battle strikes at once.
  bool attackEffects = false;
  std::optional<std::filesystem::path> assets;
};

// One army battle headless at a fixed step: the field is built, the player
// holds the field for the whole sending phase (every release the reserve
// allows), then the soldiers fight it out. Prints JSON lines: send, hit,
// death, buff (the field's damage factor), and last the result.
class ArmyBattle {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr double kSendSeconds = 20;
  static constexpr double kMaxSeconds = 3600;

  // 0 after a result; 2 with `error` set for a bad level, option or table.
  static int Run(const ArmyOptions& options, std::ostream& out, std::string& error);
  // The same with tables already read (the current services must be set).
  static int Play(const ArmyTables& tables, const ArmyOptions& options, std::ostream& out, std::string& error);
};

}  // namespace siege::legacy
