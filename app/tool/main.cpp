/*
 * Picks one command by its first argument and turns its result into the process exit code. main
 * walks the table from Commands, which Usage prints too, so a new row is both runnable and listed.
 * A missing or unknown command exits with 2 and a request for help with 0; otherwise the command's
 * own run decides.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/tool/ToolCommand.h"

namespace siege::tool {

const std::vector<ToolCommand>& Commands() {
  // Add a command: one file with its Run/Help pair, one line here.
  static const std::vector<ToolCommand> commands = {
      {"army", "run one army battle (the dormant mode) headless and print its events as JSON lines", &RunArmy,
       &ArmyHelp},
      {"csv", "print the rows of a table file as JSON lines", &RunCsv, &CsvHelp},
      {"prefs", "list, read, write or delete the player's stored settings", &RunPrefs, &PrefsHelp},
      {"sim", "run one battle headless and print its events as JSON lines", &RunSim, &SimHelp},
      {"validate", "check the packaged tables and maps", &RunValidate, &ValidateHelp},
  };
  return commands;
}

namespace {

void Usage(std::FILE* out) {
  std::fputs("usage: siege-tool COMMAND [ARGS]\n       siege-tool COMMAND --help\n\ncommands:\n", out);
  // The name column is 8 wide, which "validate" fills exactly; a longer name would push its
  // summary out of line.
  for (const auto& c : Commands()) std::fprintf(out, "  %-8s %s\n", c.name, c.summary);
}

}  // namespace
}  // namespace siege::tool

int main(int argc, char** argv) {
  using namespace siege::tool;
  if (argc < 2) {
    Usage(stderr);
    return 2;
  }
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    Usage(stdout);
    return 0;
  }
  for (const auto& c : Commands()) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    std::vector<std::string> args(argv + 2, argv + argc);
    // Help wins wherever it stands among the arguments, so "validate --assets --help" prints the
    // help and runs nothing.
    for (const auto& a : args) {
      if (a == "--help" || a == "-h") {
        c.help(stdout);
        return 0;
      }
    }
    return c.run(args);
  }
  std::fprintf(stderr, "siege-tool: unknown command %s\n", argv[1]);
  Usage(stderr);
  return 2;
}
