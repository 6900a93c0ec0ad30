#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vec2.h"

namespace siege::engine {
class Input;
}

namespace siege::shell {

// One line of a scripted session. Positions are reference-canvas pixels
// (1080×1920, origin top left).
struct ScriptCommand {
  enum class Kind { Tap, Drag, Hold, Key, Screenshot, Quit };
  int frame = 0;
  Kind kind = Kind::Quit;
  engine::Vec2 from{}, to{};
  int frames = 0;    // drag and hold: frames from press to release
  std::string key;   // "escape" or "home"
  std::string file;  // screenshot
  int line = 0;      // in the script file
};

// A bad script line: "FILE:LINE: what".
struct ScriptError {
  std::string file;
  int line = 0;
  std::string message;
  std::string Text() const;
};

// A whole scripted session, parsed before anything runs:
//   FRAME tap X Y
//   FRAME drag X1 Y1 X2 Y2 FRAMES     press, move over FRAMES frames, release
//   FRAME hold X Y FRAMES             press, stay, release after FRAMES frames
//   FRAME key escape|home
//   FRAME screenshot FILE
//   FRAME quit
// "#" starts a comment; blank lines are skipped. Frames count from 0.
class SessionScript {
 public:
  // The first bad line stops the parse.
  static std::optional<ScriptError> Parse(std::string_view text, const std::string& fileName,
                                          SessionScript& out);
  static std::optional<ScriptError> Load(const std::filesystem::path& file, SessionScript& out);

  const std::vector<ScriptCommand>& Commands() const { return commands_; }
  // The last frame any command acts in (drags and holds until their release).
  int LastFrame() const;
  bool HasQuit() const;

  // Queues this frame's input (before the input's BeginFrame).
  void InjectInput(int frame, engine::Input& input) const;
  // Screenshot files due after this frame is drawn.
  std::vector<std::string> ScreenshotsAt(int frame) const;
  bool QuitsAt(int frame) const;

 private:
  std::vector<ScriptCommand> commands_;
};

}  // namespace siege::shell
