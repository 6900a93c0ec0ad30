// The reader of `siege --script FILE`: any text as a script file.
#include <algorithm>

#include "FuzzSupport.h"
#include "engine/Input.h"
#include "engine/ReferenceCanvas.h"
#include "shell/SessionScript.h"

using namespace siege;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  shell::SessionScript script;
  if (auto bad = shell::SessionScript::Parse(fuzz::AsText(data, size), "fuzz.txt", script)) {
    fuzz::Expect(bad->line >= 1, "a script error without its line");
    fuzz::Expect(!bad->message.empty(), "a script error without a message");
    return 0;
  }
  const auto& commands = script.Commands();
  fuzz::Expect(std::is_sorted(commands.begin(), commands.end(),
                              [](const auto& a, const auto& b) { return a.frame < b.frame; }),
               "commands out of frame order");
  const int last = script.LastFrame();
  fuzz::Expect(last >= 0, "a negative last frame");
  // Play the frames commands act in, as the game loop does (the first ones:
  // each frame looks at every command).
  engine::Input input;
  for (size_t i = 0; i < commands.size() && i < 64; ++i) {
    const shell::ScriptCommand& c = commands[i];
    fuzz::Expect(c.frame >= 0 && c.frame <= last, "a command outside the script's frames");
    fuzz::Expect(c.from.x >= 0 && c.from.x <= engine::ReferenceCanvas::kWidth && c.from.y >= 0 &&
                     c.from.y <= engine::ReferenceCanvas::kHeight,
                 "a position off the canvas");
    for (int frame : {c.frame, c.frame + c.frames / 2, c.frame + c.frames}) {
      script.InjectInput(frame, input);
      input.BeginFrame();
      script.ScreenshotsAt(frame);
      script.QuitsAt(frame);
      // Every jump was bounded when read, so their sum cannot overflow the clock.
      const int64_t jump = script.ClockJumpAt(frame);
      fuzz::Expect(jump > -(int64_t(1) << 62) && jump < (int64_t(1) << 62), "a clock jump out of bounds");
      script.FocusChangesAt(frame);
    }
  }
  script.HasQuit();
  return 0;
}
