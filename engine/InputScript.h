#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"

namespace siege::engine {

// Scripted input for headless runs (`siege --headless --script FILE`), one
// command a line, coordinates in reference-canvas pixels, '#' comments:
//   tap X Y            press and release this frame
//   down X Y | move X Y | up X Y
//   drag X0 Y0 X1 Y1 [FRAMES]   press, move over FRAMES frames (10), release
//   key NAME           Escape, Home, T, Enter, Backspace…: down, up next frame
//   text STRING        typed text
//   wait FRAMES        frames with no input
//   shot FILE          screenshot now (takes no frame)
//   quit
class InputScript {
 public:
  struct Command {
    enum Kind { Tap, Down, Move, Up, Drag, Key, Text, Wait, Shot, Quit } kind;
    Vec2 a{}, b{};
    int frames = 0;
    std::string text;
    int line = 0;
  };
  struct Hooks {
    std::function<void(const std::string& file)> shot;
    std::function<void()> quit;
  };

  // Throws std::runtime_error "script line N: ..." on a malformed line.
  static InputScript Parse(std::string_view text);
  static InputScript Load(const std::filesystem::path& path);

  // Queues this frame's input; false once every command has run.
  bool Step(Input& input, const Hooks& hooks);
  bool Done() const { return next_ >= commands_.size() && pendingKeyUp_ == Key::Other && progress_ == 0; }
  const std::vector<Command>& Commands() const { return commands_; }

 private:
  std::vector<Command> commands_;
  size_t next_ = 0;
  int progress_ = 0;  // frames into the current drag or wait
  Key pendingKeyUp_ = Key::Other;
};

}  // namespace siege::engine
