/*
 * Turns the arguments of the sim command into SimOptions and runs one battle without a window,
 * with its events as JSON lines on standard output. The argument loop checks each value on its
 * own; rules that involve several options come after it, so the order of the words does not
 * matter. With --dan, the matching step is stored as a hook in the options, and a script is parsed
 * into them before the battle starts. Every failure leaves through Bad with status 2.
 */
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/tool/ToolCommand.h"
#include "arena/ArenaResultWiring.h"
#include "arena/ArenaSimSetup.h"
#include "battle/data/records/ArenaTypes.h"
#include "battle/sim/BattleSim.h"
#include "battle_heroes/BattleHeroesWiring.h"
#include "engine/AssetLocator.h"
#include "engine/Log.h"

namespace siege::tool {

void SimHelp(std::FILE* out) {
  std::fputs(
      "usage: siege-tool sim --level ID [--type main|branch|arena] [--assets DIR] [--seed S]\n"
      "                      [--script FILE | --bot] [--heroes ID[,ID...]] [--max-seconds T]\n"
      "       siege-tool sim --type arena --dan N [--streak K] [options as above]\n"
      "Runs one battle headless at 1/60 s per frame and prints its events as JSON lines:\n"
      "dispatch, arrive, capture, upgrade, hero (state placed, marching, garrisoned, dead or\n"
      "revived), skill (side, hero, skill, target: a building, [X,Z] or null for a tap skill;\n"
      "every cast that struck, either side's), buff (state offered with pick and ids, or\n"
      "taken with id), refused (a script command the player could not make then: it does\n"
      "nothing; line, command, reason, and building and side for a building not held), and\n"
      "last the result; t is game seconds since the start, sides by name.\n"
      "  --level ID        the level to play\n"
      "  --type KIND       main (default), branch or arena\n"
      "  --assets DIR      the assets folder (default: the one the game would use)\n"
      "  --seed S          seed of the random numbers (default 1)\n"
      "  --script FILE     player commands, one a line: 'SECONDS drag FROM[,FROM...] TO',\n"
      "                    'SECONDS upgrade No', 'SECONDS hero HEROID No' (drop a hero card),\n"
      "                    'SECONDS cast SKILLID [No | X,Z]' (tap, drop on a building, or aim\n"
      "                    at a ground point), 'SECONDS buff N' (take offer N, 1 to 3, of the\n"
      "                    buff choice; lines before 0 answer the choice before the start);\n"
      "                    SECONDS are game seconds since the start\n"
      "  --bot             let a simple reference player play the player's side (it also\n"
      "                    casts its heroes' skills and takes the first buff offered)\n"
      "  --heroes IDS      the player's line-up for this run, hero ids in slot order (the\n"
      "                    saved game is not touched; a hero not owned fights at level 1)\n"
      "  --dan N           arena: match first, as the arena's popup does: the player at the\n"
      "                    lowest score of dan N (0 青铜1 to 35 最强王者, or its name), one\n"
      "                    opponent drawn by dan and streak and played on level 1 (the default\n"
      "                    level then); the first line is the match: event opponents with\n"
      "                    dan, score, streak, state and opponents (side, name, dan, grade, ai)\n"
      "  --streak K        arena, with --dan: the win/loss streak (default 0; above 2 wins or\n"
      "                    below -2 losses changes the grades drawn)\n"
      "  --max-seconds T   stop with a timeout result after T game seconds (default 600,\n",
      out);
  // The limit is taken from the simulator's own constant, so the help cannot disagree with it.
  // That needs fprintf, which is why the text is printed in three pieces.
  std::fprintf(out, "                    above 0 and at most %g)\n", battle::SimOptions::kMaxSeconds);
  std::fputs(
      "Exit 0 after a result, 2 on bad arguments, a bad script line, an unknown level or\n"
      "building, or a map that cannot be loaded (the loader's message on stderr).\n",
      out);
}

namespace {

int Bad(const std::string& what) {
  std::fprintf(stderr, "siege-tool sim: %s\n", what.c_str());
  return 2;
}

}  // namespace

int RunSim(const std::vector<std::string>& args) {
  battle::SimOptions options;
  bool haveLevel = false, haveScript = false;
  std::optional<int> dan, streak;
  std::string scriptPath;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the value and moves i past it. When no word is left it returns false,
    // the option's branch is not entered, and a trailing --level ends up as an unexpected
    // argument.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    // Declared outside the try so that the catch can still name the value that failed.
    std::string v;
    try {
      // The name is compared before value(v) is called, so only the matching branch uses up a
      // word.
      if (a == "--level" && value(v)) {
        size_t used = 0;
        options.level = std::stoi(v, &used);
        // stoi stops at the first character that does not fit, so 12x reads 2 of 3 characters and
        // is refused. Text without digits or a number too large throws instead and is reported by
        // the catch below.
        if (used != v.size()) return Bad("bad level " + v);
        haveLevel = true;
      } else if (a == "--type" && value(v)) {
        if (v == "main")
          options.type = battle::SectionType::Main;
        else if (v == "branch")
          options.type = battle::SectionType::Branch;
        else if (v == "arena")
          options.type = battle::SectionType::PVP;
        else
          return Bad("bad type " + v + " (main, branch or arena)");
      } else if (a == "--assets" && value(v)) {
        options.assets = v;
      } else if (a == "--seed" && value(v)) {
        size_t used = 0;
        options.seed = std::stoull(v, &used);
        // stoull accepts a minus sign and wraps around, so -1 would become 2^64 - 1 without this
        // test. Reading v[0] is fine because an empty value has already thrown.
        if (used != v.size() || v[0] == '-') return Bad("bad seed " + v);
      } else if (a == "--script" && value(v)) {
        scriptPath = v;
        haveScript = true;
      } else if (a == "--heroes" && value(v)) {
        std::stringstream list(v);
        // An empty part in the middle, as in 1,,2, makes stoi throw and ends in the catch. Ids are
        // kept in the order given, repeats included.
        for (std::string part; std::getline(list, part, ',');) {
          size_t used = 0;
          const int id = std::stoi(part, &used);
          if (used != part.size() || id <= 0) return Bad("bad hero id '" + part + "' in --heroes " + v);
          options.heroes.push_back(id);
        }
        // getline yields no empty part after a final comma, so 1,2, would pass as two ids without
        // the second test. Testing for an empty list first also means back() is not called on an
        // empty value.
        if (options.heroes.empty() || v.back() == ',') return Bad("bad --heroes " + v);
      } else if (a == "--dan" && value(v)) {
        size_t used = 0;
        // A dan name is tried first, and only text that is not one is read as a number.
        if (auto named = battle::ParseRankDan(v)) {
          dan = static_cast<int>(*named);
        } else {
          dan = std::stoi(v, &used);
          if (used != v.size() || *dan < 0 || *dan >= battle::kRankDanCount)
            return Bad("bad --dan " + v + " (0 to " + std::to_string(battle::kRankDanCount - 1) +
                       " or a dan name)");
        }
      } else if (a == "--streak" && value(v)) {
        size_t used = 0;
        // Negative numbers are allowed, since a losing streak counts below 0.
        streak = std::stoi(v, &used);
        if (used != v.size()) return Bad("bad --streak " + v);
      } else if (a == "--bot") {
        options.bot = true;
      } else if (a == "--max-seconds" && value(v)) {
        size_t used = 0;
        options.maxSeconds = std::stod(v, &used);
        // The range is the simulator's to check.
        if (used != v.size()) return Bad("bad --max-seconds " + v);
      } else {
        SimHelp(stderr);
        return Bad("unexpected argument " + a);
      }
    } catch (const std::exception&) {
      return Bad("bad value " + v + " for " + a);
    }
  }
  // Checked after the loop because --type may come after --dan on the command line.
  if ((dan || streak) && options.type != battle::SectionType::PVP)
    return Bad("--dan and --streak need --type arena");
  if (streak && !dan) return Bad("--streak needs --dan");
  if (dan) {
    // The arena's popup always enters level 1.
    if (!haveLevel) options.level = 1;
    // Matching supplies a level, so --level is no longer required; one that was given is kept.
    haveLevel = true;
    // Nothing is matched yet: the hook is stored for the simulator to call and holds copies of the
    // two numbers. Without --streak, k is 0.
    options.beforeScene = [d = *dan, k = streak.value_or(0)](std::ostream& out, std::string& error) {
      return arena::PrepareArenaSim(d, k, out, error);
    };
  }
  if (!haveLevel) return Bad("--level is required");
  // Both would give orders for the player's side.
  if (haveScript && options.bot) return Bad("--script and --bot cannot be used together");
  if (haveScript) {
    // A folder or an unreadable file is an error, not an empty script.
    std::istringstream in;
    try {
      in.str(engine::ReadTextFile(scriptPath));
    } catch (const std::exception& e) {
      return Bad(std::string("--script: ") + e.what());
    }
    std::string error;
    // The whole script is parsed before the battle starts, so a bad line ends the command with no
    // event printed.
    if (!battle::BattleSim::ParseScript(in, scriptPath, options.script, error)) return Bad(error);
    options.scriptName = scriptPath;
  }
  // The battle's own log lines would mix with the JSON on stdout.
  engine::Log::SetEchoToStderr(false);
  // Both are installed ahead of Run and for every battle type, so a main or branch level is played
  // with the same wiring as an arena match.
  battle_heroes::InstallIntoBattleScene();
  arena::InstallIntoBattleScene();
  std::string error;
  int code = battle::BattleSim::Run(options, std::cout, error);
  // Events already written go out before the error message, which matters when a battle stops
  // partway.
  std::cout.flush();
  if (code != 0) return Bad(error);
  return 0;
}

}  // namespace siege::tool
