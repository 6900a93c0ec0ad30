/*
 * Turns the arguments of the army command into ArmyOptions and runs one battle, which writes its
 * JSON lines to standard output. Arguments are read as pairs of name and value, and the first bad
 * one ends the command before the battle starts. Every failure leaves through Bad, so the message
 * goes to stderr and the status is 2, whatever non-zero code the battle itself returned.
 */
#include <cstdio>
#include <iostream>
#include <string>

#include "app/tool/ToolCommand.h"
#include "engine/Log.h"
#include "legacy/sim/ArmyBattle.h"

namespace siege::tool {

void ArmyHelp(std::FILE* out) {
  std::fputs(
      "usage: siege-tool army --level N [--seed S] [--assets DIR] [--player-level L] [--max-seconds T]\n"
      "Runs one army battle (the dormant army-versus-army mode) headless at 1/60 s per frame:\n"
      "the player holds the field for the 20 s sending phase, then the soldiers fight it out.\n"
      "Prints JSON lines: send (side, id, kind, blood, attack), hit (side and id of the one hit,\n"
      "by, damage, blood left), death (side, id, by), buff (the field's damage factor\n"
      "MitigationRating), and last the result (outcome win, lose or timeout; soldiers sent and\n"
      "blood left per side); t is game seconds since the start. The same seed gives the same lines.\n"
      "  --level N          a level of GQ关卡表.csv\n"
      "  --seed S           seed of the random numbers (default 1)\n"
      "  --assets DIR       the assets folder (default: the one the game would use)\n"
      "  --player-level L   soldier level of the player's soldiers in GQ士兵数值表.csv (default 5)\n"
      "  --max-seconds T    stop with a timeout result after T game seconds (default 600, at most 3600)\n"
      "Exit 0 after a result, 2 on bad arguments, an unknown level or tables that cannot be read.\n",
      out);
}

namespace {

int Bad(const std::string& what) {
  std::fprintf(stderr, "siege-tool army: %s\n", what.c_str());
  return 2;
}

// A whole number in text with nothing after it.
bool WholeNumber(const std::string& v, long long& out) {
  // stoll stops at the first character that does not fit and reports how far it got: 12x gives
  // used 2 against a size of 3 and is refused. Text without a number, or one too large, throws and
  // becomes false. Since out may already be set when the answer is false, callers test the result
  // first.
  try {
    size_t used = 0;
    out = std::stoll(v, &used);
    return used == v.size();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int RunArmy(const std::vector<std::string>& args) {
  legacy::ArmyOptions options;
  bool haveLevel = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The options all take a value, so a last word with nothing after it is refused here too, even
    // a known name such as --level.
    if (i + 1 >= args.size() || a.rfind("--", 0) != 0) {
      ArmyHelp(stderr);
      return Bad("unexpected argument " + a);
    }
    // Steps onto the value; the loop's own increment then moves to the next name.
    const std::string& v = args[++i];
    long long n = 0;
    if (a == "--level") {
      // The upper bound also keeps the cast to int below within range.
      if (!WholeNumber(v, n) || n < 1 || n > 1000000) return Bad("bad level " + v);
      options.level = static_cast<int>(n);
      haveLevel = true;
    } else if (a == "--seed") {
      // Read as a signed number, so the largest seed accepted is 2^63 - 1.
      if (!WholeNumber(v, n) || n < 0) return Bad("bad seed " + v);
      options.seed = static_cast<uint64_t>(n);
    } else if (a == "--assets") {
      options.assets = v;
    } else if (a == "--player-level") {
      if (!WholeNumber(v, n) || n < 1 || n > 1000000) return Bad("bad player level " + v);
      options.playerLevel = static_cast<int>(n);
    } else if (a == "--max-seconds") {
      try {
        size_t used = 0;
        // stod throws on text without a number and on one out of range, and the catch gives both
        // the same message as trailing characters.
        options.maxSeconds = std::stod(v, &used);
        if (used != v.size()) return Bad("bad --max-seconds " + v);
      } catch (const std::exception&) {
        return Bad("bad --max-seconds " + v);
      }
    } else {
      ArmyHelp(stderr);
      return Bad("unexpected argument " + a);
    }
  }
  if (!haveLevel) return Bad("--level is required");
  // The battle's own log lines would mix with the JSON on stdout.
  engine::Log::SetEchoToStderr(false);
  std::string error;
  const int code = legacy::ArmyBattle::Run(options, std::cout, error);
  // Flushed before an error is reported, so the lines already produced come out ahead of the
  // message.
  std::cout.flush();
  if (code != 0) return Bad(error);
  return 0;
}

}  // namespace siege::tool
