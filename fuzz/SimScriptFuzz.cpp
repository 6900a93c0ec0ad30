// The reader of `siege-tool sim --script FILE`: any text as a script file.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "FuzzSupport.h"
#include "battle/sim/BattleSim.h"

using namespace siege;

// Runs once before the first input; 0 lets the fuzzer go on.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

// Parses the bytes as a script and checks the parser's promises: a refused script names its file,
// an accepted one leaves no error text and holds ordered, complete commands.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in{std::string(fuzz::AsText(data, size))};
  std::vector<battle::SimCommand> script;
  std::string error;
  if (!battle::BattleSim::ParseScript(in, "fuzz.txt", script, error)) {
    // rfind from position 0 can match only at the start, so the text must begin with the file name
    // and a colon.
    fuzz::Expect(error.rfind("fuzz.txt:", 0) == 0, "a script error that does not name the file");
    return 0;
  }
  fuzz::Expect(error.empty(), "an error text on a good script");
  // Equal times pass, since is_sorted objects only to a later command with a smaller time.
  fuzz::Expect(
      std::is_sorted(script.begin(), script.end(), [](const auto& a, const auto& b) { return a.at < b.at; }),
      "commands out of time order");
  for (const battle::SimCommand& c : script) {
    using Kind = battle::SimCommand::Kind;
    // Only a buff line answers the choice before the start.
    fuzz::Expect(std::isfinite(c.at) && (c.at >= 0 || c.kind == Kind::Buff),
                 "a command at a time that is not a game time");
    fuzz::Expect(c.line >= 1, "a command without its line");
    fuzz::Expect(c.kind != Kind::Drag || !c.from.empty(), "a drag from nowhere");
    fuzz::Expect(c.kind != Kind::Buff || (c.id >= 1 && c.id <= 3), "a buff line with no offer");
    fuzz::Expect((c.kind != Kind::Hero && c.kind != Kind::Cast) || c.id > 0, "a hero or cast line with no id");
  }
  return 0;
}
