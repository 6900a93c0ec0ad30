#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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
  enum class Kind {
    Tap,
    TapText,
    Type,
    TapName,
    Drag,
    Hold,
    Key,
    Clock,
    Focus,
    RewardedAd,
    Popup,
    Screenshot,
    Dump,
    Quit
  };
  int frame = 0;
  Kind kind = Kind::Quit;
  engine::Vec2 from{}, to{};
  int frames = 0;       // drag and hold: frames from press to release
  std::string key;      // "escape", "home", "enter" or "backspace"
  bool focus = true;    // focus: gained (true) or lost
  std::string file;     // screenshot, dump
  std::string text;     // tap-text: the label to tap; type: the text typed; rewarded-ad: the placement;
                        // popup: its name
  int64_t seconds = 0;  // clock: how far the device clock jumps (negative: set back)
  int line = 0;         // in the script file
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
//   FRAME tap-text TEXT               taps the centre of the front-most visible label TEXT
//   FRAME drag X1 Y1 X2 Y2 FRAMES     press, move over FRAMES frames, release
//   FRAME hold X Y FRAMES             press, stay, release after FRAMES frames
//   FRAME type TEXT                   types TEXT into the text field being edited
//   FRAME key escape|home|enter|backspace
//   FRAME clock +SECONDS|-SECONDS     the device clock jumps forward (or is set back)
//   FRAME focus lost|gained           the window loses or regains the focus
//   FRAME rewarded-ad PLACEMENT       asks for a rewarded ad as a reward card would
//   FRAME popup NAME                  shows the registered popup of that name
//   FRAME screenshot FILE
//   FRAME dump FILE                   the visible widget tree as JSON
//   FRAME quit
// "#" starts a comment; blank lines are skipped. Frames count from 0. TEXT is
// the rest of the line, spaces inside it kept.
class SessionScript {
 public:
  // Where a label is on screen now (reference pixels), or nullopt.
  using TextFinder = std::function<std::optional<engine::Vec2>(const std::string& text)>;

  // The first bad line stops the parse.
  static std::optional<ScriptError> Parse(std::string_view text, const std::string& fileName,
                                          SessionScript& out);
  static std::optional<ScriptError> Load(const std::filesystem::path& file, SessionScript& out);

  const std::vector<ScriptCommand>& Commands() const { return commands_; }
  // The last frame any command acts in (drags and holds until their release).
  int LastFrame() const;
  bool HasQuit() const;

  // Queues this frame's input (before the input's BeginFrame). A tap-text
  // whose label is not on screen queues nothing and comes back as the error
  // of its line.
  // findName: the same for a widget's object name (tap-name).
  std::optional<ScriptError> InjectInput(int frame, engine::Input& input, const TextFinder& find = {},
                                         const TextFinder& findName = {}) const;
  // Shows this frame's popups through show (false: no popup of that name),
  // in script order; the first refused comes back as the error of its line.
  std::optional<ScriptError> ShowPopups(int frame,
                                        const std::function<bool(const std::string& name)>& show) const;
  // Screenshot and dump files due after this frame is drawn.
  std::vector<std::string> ScreenshotsAt(int frame) const;
  std::vector<std::string> DumpsAt(int frame) const;
  bool QuitsAt(int frame) const;
  // Seconds the device clock jumps before this frame runs (all of its clock lines added).
  int64_t ClockJumpAt(int frame) const;
  // The focus changes due before this frame runs, in script order.
  std::vector<bool> FocusChangesAt(int frame) const;
  // The placements of the rewarded ads asked for at this frame.
  std::vector<std::string> RewardedAdsAt(int frame) const;

 private:
  std::vector<std::string> FilesAt(ScriptCommand::Kind kind, int frame) const;

  std::vector<ScriptCommand> commands_;
  std::string fileName_;
};

}  // namespace siege::shell
