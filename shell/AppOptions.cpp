/*
 * Turns the command line into an AppOptions value and prints the matching help text. Parse reads
 * the arguments once from left to right, stops at the first bad one, and checks combinations of
 * options after the loop. Failures are reported through the error string, not by exceptions. A
 * repeated option simply overwrites its earlier value.
 */
#include "shell/AppOptions.h"

#include <charconv>

#include "engine/WallClock.h"

namespace siege::shell {

namespace {

// The whole string must be a number: "12x" stops before the end and fails, as do an empty string,
// a leading plus sign and a value too large for int. "0" and "-5" parse but fall to the last test.
bool ParsePositive(const std::string& s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out > 0;
}

}  // namespace

// On an error the options read so far are still returned, so the caller has to look at error
// before using them.
AppOptions AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  error.clear();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Fetches the value of the current option, or sets error and returns null. An empty argument
    // counts as missing. The next argument is taken whatever it looks like, so "--frames --bot"
    // complains that '--bot' is not a whole number.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs " + what;
        return nullptr;
      }
      // Advancing i here keeps the loop from reading the value as an option of its own. The
      // reference a still names the option, since it was bound before the step.
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      // Parsing goes on after the help flag, so an unknown option behind it is still an error.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      const std::string* v = value("a number of frames");
      if (!v) return o;
      int n = 0;
      // n is a local, so o.frames stays unset unless the whole value was accepted.
      if (!ParsePositive(*v, n)) {
        error = "--frames needs a whole number above 0, not '" + *v + "'";
        return o;
      }
      o.frames = n;
    } else if (a == "--level") {
      const std::string* v = value("a level number");
      if (!v) return o;
      int n = 0;
      if (!ParsePositive(*v, n)) {
        error = "--level needs a whole number above 0, not '" + *v + "'";
        return o;
      }
      o.level = n;
    } else if (a == "--branch-level") {
      const std::string* v = value("a branch level number");
      if (!v) return o;
      int n = 0;
      if (!ParsePositive(*v, n)) {
        error = "--branch-level needs a whole number above 0, not '" + *v + "'";
        return o;
      }
      o.branchLevel = n;
    } else if (a == "--arena") {
      const std::string* v = value("a number of opponents");
      if (!v) return o;
      // Compared as text, which turns away spellings such as "01" that a number parser would let
      // through.
      if (*v != "1" && *v != "2") {
        error = "--arena needs 1 or 2 opponents, not '" + *v + "'";
        return o;
      }
      o.arena = *v == "1" ? 1 : 2;
    } else if (a == "--scene") {
      const std::string* v = value("a scene name");
      if (!v) return o;
      o.scene = *v;
    } else if (a == "--screenshot") {
      const std::string* v = value("a file");
      if (!v) return o;
      o.screenshot = *v;
    } else if (a == "--dump-ui") {
      const std::string* v = value("a file");
      if (!v) return o;
      o.dumpUi = *v;
    } else if (a == "--data-dir") {
      const std::string* v = value("a folder");
      if (!v) return o;
      o.dataDir = *v;
    } else if (a == "--assets") {
      const std::string* v = value("a folder");
      if (!v) return o;
      o.assets = *v;
    } else if (a == "--seed") {
      const std::string* v = value("a number");
      if (!v) return o;
      uint64_t n = 0;
      // Not ParsePositive, because 0 is a valid seed and seeds span the full 64 bits. Parsing into
      // an unsigned type also refuses a minus sign, so "-1" fails.
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
      if (ec != std::errc() || end != v->data() + v->size()) {
        error = "--seed needs a whole number of 0 or more, not '" + *v + "'";
        return o;
      }
      o.seed = n;
    } else if (a == "--now") {
      const std::string* v = value("a time");
      if (!v) return o;
      const std::optional<engine::IsoTime> t = engine::ParseIsoTime(*v);
      if (!t) {
        error = "--now needs an ISO 8601 time with its offset (2026-12-26T10:00:00+08:00), not '" + *v + "'";
        return o;
      }
      // Instant and zone are set together: 10:00 at +08:00 is the instant 02:00 UTC, and the
      // offset is what lets the clock show 10:00 again.
      o.nowUnixSeconds = t->unixSeconds;
      o.nowOffsetSeconds = t->offsetSeconds;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--script") {
      const std::string* v = value("a file");
      if (!v) return o;
      o.script = *v;
    } else {
      // Bare words without dashes end up here too, as there are no positional arguments.
      error = "unknown option '" + a + "'";
      return o;
    }
  }
  // Asking for help skips the combination checks, so "--headless --help" is fine without --frames.
  if (o.help) return o;
  // An off-screen run has no window to close, so it needs a frame count or a script to bring it to
  // an end.
  if (o.headless && !o.frames && !o.script) error = "--headless needs --frames N or --script FILE";
  // These checks do not return, so when several fail the last message wins: level, branch level
  // and arena together report the branch level and arena pair.
  if (o.level && o.arena) error = "--level and --arena cannot be combined";
  // Nobody plays a headless level without a script: let the bot, so the run shows a battle.
  if (o.level && o.branchLevel) error = "--level and --branch-level cannot go together";
  if (o.branchLevel && o.arena) error = "--branch-level and --arena cannot be combined";
  // A level may accompany a scene because developer scenes read their level number from it.
  if (o.scene && (o.branchLevel || o.arena)) error = "--scene goes with --level only";
  // "--headless --level 3 --frames 600" switches the bot on. Adding --script leaves it off unless
  // --bot was given, so that the script's own input plays the battle.
  if (o.headless && (o.level || o.branchLevel || o.arena) && !o.script) o.bot = true;
  return o;
}

// Written by hand and not derived from Parse, so a new option or a changed default must be entered
// in both. The adjacent literals join into one string, and fputs adds no line break, so each
// printed line carries its own. Percent signs would need no escaping, as nothing is formatted.
void AppOptions::PrintHelp(std::FILE* out) {
  std::fputs(
      "usage: siege [OPTIONS]\n"
      "Siege Lines in a portrait window (540x960) at 60 frames a second.\n"
      "\n"
      "  --headless           run off-screen at a fixed step of 1/60 s (needs --frames or --script)\n"
      "  --frames N           stop after N frames\n"
      "  --screenshot FILE    save the last frame as PNG\n"
      "  --script FILE        play a scripted session (also in the window); one command a line:\n"
      "                         FRAME tap X Y\n"
      "                         FRAME tap-text TEXT             tap the centre of the front-most visible\n"
      "                                                         widget showing TEXT (the rest of the line);\n"
      "                                                         none on screen: the line is named, exit 2\n"
      "                         FRAME tap-name NAME             the same for the widget named NAME (the\n"
      "                                                         tutorial's hole is ClickThrough)\n"
      "                         FRAME drag X1 Y1 X2 Y2 FRAMES   press, move over FRAMES frames, release\n"
      "                         FRAME hold X Y FRAMES           press, stay, release after FRAMES frames\n"
      "                         FRAME type TEXT                 type TEXT into the text field being edited\n"
      "                         FRAME key escape|home|enter|backspace|k\n"
      "                         FRAME clock +SECONDS|-SECONDS   the device clock jumps forward (or back)\n"
      "                         FRAME focus lost|gained         the game loses or regains the focus\n"
      "                         FRAME screenshot FILE\n"
      "                         FRAME dump FILE                 the visible widget tree as JSON\n"
      "                         FRAME quit\n"
      "                       positions in reference-canvas pixels (1080x1920, origin top left);\n"
      "                       '#' starts a comment; headless runs end after the last command\n"
      "  --dump-ui FILE       at the end of the run, write the visible widget tree as JSON:\n"
      "                       {\"frame\", \"scene\", \"widgets\": [{\"name\", \"rect\": [x, y, w, h],\n"
      "                       \"text\", \"sprite\", \"button\", \"toggle\", \"children\"}]} in reference "
      "pixels\n"
      "  --data-dir DIR       keep the saved game in DIR (default: $XDG_DATA_HOME/siege-lines)\n"
      "  --assets DIR         the game's assets folder (default: found next to the program)\n"
      "  --now TIME           the device clock of this run starts at TIME, ISO 8601 with its offset\n"
      "                       (2026-12-26T10:00:00+08:00), in that offset's zone; headless it then\n"
      "                       runs 1/60 s a frame\n"
      "  --level N            play main level N straight after loading\n"
      "  --branch-level N     play branch level N straight after loading (its dialogue first)\n"
      "  --arena N            play an arena battle straight after loading, against N (1 or 2)\n"
      "                       opponents matched for your dan and streak, without the matching popup\n"
      "  --scene NAME         open a developer scene of the dormant modes instead of the game:\n"
      "                       CombatMain or ChallengeMain, the army battle of level N of GQ关卡表.csv\n"
      "                       (--level, default 1); merge-board, the merge board and its shop\n"
      "  --seed N             seed the game's random numbers (default: from the clock)\n"
      "  --bot                a simple computer player plays your side (on in a headless --level or\n"
      "                       --arena run without --script)\n"
      "  --help, -h           this text\n"
      "\n"
      "Exit status: 0 normal, 1 the game could not run (store, window, screenshot), 2 bad arguments or "
      "script.\n",
      out);
}

}  // namespace siege::shell
