/*
 * Parses and replays timed input scripts. A line holds a frame number, a command and its
 * arguments; Load reads the file, and Parse builds a list of commands sorted by frame or stops at
 * the first bad line. During play the caller asks about one frame at a time: InjectInput feeds in
 * pointer, key and text input, while the other frame queries return or show what falls on exactly
 * that frame. Playback keeps no position in the list, so a frame that is skipped loses its
 * commands.
 */
#include "shell/SessionScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/AssetLocator.h"
#include "engine/Input.h"
#include "engine/ReferenceCanvas.h"

namespace siege::shell {

namespace {

// Limits both the start frame and the length of a drag or hold, so their sum stays at 20,000,000
// or less and fits an int.
constexpr int kMaxFrame = 10'000'000;
// A hundred years: far enough for any test of days, short of overflowing the clock.
constexpr long long kMaxClockJump = 3'153'600'000;

std::vector<std::string> Split(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  // Stream extraction splits at whitespace, so tabs and a carriage return before the newline drop
  // out as well.
  std::istringstream in{std::string(line)};
  while (in >> word) words.push_back(word);
  return words;
}

// The number must use up the whole word: "12" passes, while "12x", "+5" and a value too large for
// an int fail.
bool ParseInt(const std::string& s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also accepts "inf" and "nan", so those are refused here; a NaN would slip through
  // the range checks in ParsePoint.
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// Empty when fine, else the complaint.
std::string ParsePoint(const std::string& xs, const std::string& ys, engine::Vec2& out) {
  if (!ParseFloat(xs, out.x) || !ParseFloat(ys, out.y)) return "position is not a number: " + xs + " " + ys;
  // The borders count as inside: 0 and the full width or height are accepted.
  if (out.x < 0 || out.x > engine::ReferenceCanvas::kWidth || out.y < 0 ||
      out.y > engine::ReferenceCanvas::kHeight)
    return "position " + xs + " " + ys + " is outside the 1080x1920 canvas";
  return "";
}

std::string ParseFrames(const std::string& cmd, const std::string& text, int& out) {
  // At least 1, because InjectInput divides by the frames of a drag, and a hold of 0 would go down
  // and up on the same frame.
  if (!ParseInt(text, out) || out < 1 || out > kMaxFrame)
    return cmd + " frames must be a whole number of at least 1, not '" + text + "'";
  return "";
}

// The line after its first two words, trimmed.
std::string Rest(std::string_view line) {
  // Works on the raw line instead of the split words so that inner spacing survives: "30 type a
  // b" keeps both spaces. A line of just two words gives an empty string, which the callers
  // report.
  size_t i = 0;
  for (int word = 0; word < 2; ++word) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  }
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  size_t end = line.size();
  while (end > i && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
  return std::string(line.substr(i, end - i));
}

// Returns an empty string for a good line, else the complaint. The caller must pass at least one
// word, since w[0] is read unchecked.
std::string ParseLine(const std::vector<std::string>& w, std::string_view line, ScriptCommand& c) {
  if (!ParseInt(w[0], c.frame) || c.frame < 0 || c.frame > kMaxFrame)
    return "frame must be a whole number from 0 to " + std::to_string(kMaxFrame) + ", not '" + w[0] + "'";
  if (w.size() < 2) return "a command must follow the frame";
  const std::string& cmd = w[1];
  auto arity = [&](size_t n) -> std::string {
    // The frame and the command are the two extra words: "10 tap 5 6" has four words and two
    // arguments. Branches that read w[2] or later call this first.
    if (w.size() != n + 2)
      return "'" + cmd + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") + ", got " +
             std::to_string(w.size() - 2);
    return "";
  };
  if (cmd == "tap") {
    c.kind = ScriptCommand::Kind::Tap;
    if (auto e = arity(2); !e.empty()) return e;
    c.to = {};
    return ParsePoint(w[2], w[3], c.from);
  }
  if (cmd == "tap-text") {
    c.kind = ScriptCommand::Kind::TapText;
    c.text = Rest(line);
    if (c.text.empty()) return "'tap-text' needs the text of a widget";
    return "";
  }
  if (cmd == "type") {
    c.kind = ScriptCommand::Kind::Type;
    c.text = Rest(line);
    if (c.text.empty()) return "'type' needs the text to type";
    return "";
  }
  if (cmd == "tap-name") {
    c.kind = ScriptCommand::Kind::TapName;
    if (auto e = arity(1); !e.empty()) return e;
    c.text = w[2];
    return "";
  }
  if (cmd == "drag") {
    c.kind = ScriptCommand::Kind::Drag;
    if (auto e = arity(5); !e.empty()) return e;
    if (auto e = ParsePoint(w[2], w[3], c.from); !e.empty()) return e;
    if (auto e = ParsePoint(w[4], w[5], c.to); !e.empty()) return e;
    return ParseFrames(cmd, w[6], c.frames);
  }
  if (cmd == "hold") {
    c.kind = ScriptCommand::Kind::Hold;
    if (auto e = arity(3); !e.empty()) return e;
    if (auto e = ParsePoint(w[2], w[3], c.from); !e.empty()) return e;
    c.to = c.from;
    return ParseFrames(cmd, w[4], c.frames);
  }
  if (cmd == "key") {
    c.kind = ScriptCommand::Kind::Key;
    if (auto e = arity(1); !e.empty()) return e;
    // Keep this list in step with the key choice in InjectInput, where a name without a case of
    // its own turns into Escape.
    if (w[2] != "escape" && w[2] != "home" && w[2] != "enter" && w[2] != "backspace" && w[2] != "k")
      return "unknown key '" + w[2] + "' (escape, home, enter, backspace or k)";
    c.key = w[2];
    return "";
  }
  if (cmd == "clock") {
    c.kind = ScriptCommand::Kind::Clock;
    if (auto e = arity(1); !e.empty()) return e;
    const std::string& v = w[2];
    long long n = 0;
    // from_chars takes no leading plus, so parsing starts after the sign and the sign is applied
    // at the end: "-3600" reads 3600 and becomes -3600. The check for n below 0 catches a second
    // sign, as in "+-5".
    auto [end, ec] = std::from_chars(v.data() + (v.empty() ? 0 : 1), v.data() + v.size(), n);
    if (v.size() < 2 || (v[0] != '+' && v[0] != '-') || ec != std::errc() || end != v.data() + v.size() ||
        n < 0 || n > kMaxClockJump)
      return "clock needs +SECONDS or -SECONDS (a signed whole number up to " +
             std::to_string(kMaxClockJump) + "), not '" + v + "'";
    c.seconds = v[0] == '-' ? -n : n;
    return "";
  }
  if (cmd == "rewarded-ad") {
    c.kind = ScriptCommand::Kind::RewardedAd;
    c.text = Rest(line);
    if (c.text.empty()) return "'rewarded-ad' needs the placement (a card id)";
    return "";
  }
  if (cmd == "popup") {
    c.kind = ScriptCommand::Kind::Popup;
    c.text = Rest(line);
    if (c.text.empty()) return "'popup' needs the name of a popup";
    return "";
  }
  if (cmd == "focus") {
    c.kind = ScriptCommand::Kind::Focus;
    if (auto e = arity(1); !e.empty()) return e;
    if (w[2] != "lost" && w[2] != "gained") return "unknown focus change '" + w[2] + "' (lost or gained)";
    c.focus = w[2] == "gained";
    return "";
  }
  if (cmd == "screenshot") {
    c.kind = ScriptCommand::Kind::Screenshot;
    if (auto e = arity(1); !e.empty()) return e;
    // A single word, so the file name cannot contain spaces.
    c.file = w[2];
    return "";
  }
  if (cmd == "dump") {
    c.kind = ScriptCommand::Kind::Dump;
    if (auto e = arity(1); !e.empty()) return e;
    c.file = w[2];
    return "";
  }
  if (cmd == "quit") {
    c.kind = ScriptCommand::Kind::Quit;
    return arity(0);
  }
  return "unknown command '" + cmd +
         "' (tap, tap-text, tap-name, type, drag, hold, key, clock, focus, rewarded-ad, popup, screenshot, dump, quit)";
}

}  // namespace

std::string ScriptError::Text() const { return file + ":" + std::to_string(line) + ": " + message; }

// Fills out only once the whole text has parsed; on an error the caller's script stays as it was.
std::optional<ScriptError> SessionScript::Parse(std::string_view text, const std::string& fileName,
                                                SessionScript& out) {
  SessionScript parsed;
  int lineNo = 0;
  size_t pos = 0;
  // The last line sets pos to one past the size, which ends the loop. A last line without a
  // newline is thus still read, and an empty text gives one blank line and an empty script.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line =
        text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // The cut is made anywhere in the line, so the text of tap-text or type cannot contain a hash
    // sign.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string> words = Split(line);
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    if (std::string why = ParseLine(words, line, c); !why.empty()) return ScriptError{fileName, lineNo, why};
    parsed.commands_.push_back(std::move(c));
  }
  // Stable, so commands on the same frame keep the order in which they were written.
  std::stable_sort(parsed.commands_.begin(), parsed.commands_.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
  parsed.fileName_ = fileName;
  out = std::move(parsed);
  return std::nullopt;
}

std::optional<ScriptError> SessionScript::Load(const std::filesystem::path& file, SessionScript& out) {
  // A folder or an unreadable file is an error, not an empty script.
  std::string text;
  try {
    text = engine::ReadTextFile(file);
  } catch (const std::exception& e) {
    return ScriptError{file.string(), 0, e.what()};
  }
  return Parse(text, file.string(), out);
}

// Drags and holds count to their release: one starting at frame 100 and lasting 20 frames ends at
// 120. An empty script gives 0.
int SessionScript::LastFrame() const {
  int last = 0;
  for (const auto& c : commands_)
    last = std::max(last, c.kind == ScriptCommand::Kind::Drag || c.kind == ScriptCommand::Kind::Hold
                              ? c.frame + c.frames
                              : c.frame);
  return last;
}

bool SessionScript::HasQuit() const {
  return std::any_of(commands_.begin(), commands_.end(),
                     [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::Quit; });
}

std::optional<ScriptError> SessionScript::InjectInput(int frame, engine::Input& input, const TextFinder& find,
                                                      const TextFinder& findName) const {
  // Goes through the whole list on each call, because a drag or hold that began earlier may still
  // have to act. A widget that is not found ends the call at once; input already sent for this
  // frame stays sent.
  for (const auto& c : commands_) {
    switch (c.kind) {
      case ScriptCommand::Kind::Tap:
        if (c.frame == frame) input.Tap(c.from);
        break;
      case ScriptCommand::Kind::TapText: {
        if (c.frame != frame) break;
        // Looked up on the frame of the tap, so it finds the widget where it is at that moment. An
        // empty finder counts as not found.
        std::optional<engine::Vec2> at = find ? find(c.text) : std::nullopt;
        if (!at)
          return ScriptError{fileName_, c.line,
                             "tap-text: no visible widget shows the text '" + c.text + "'"};
        input.Tap(*at);
        break;
      }
      case ScriptCommand::Kind::Type:
        if (c.frame == frame) input.TextInput(c.text);
        break;
      case ScriptCommand::Kind::TapName: {
        if (c.frame != frame) break;
        std::optional<engine::Vec2> at = findName ? findName(c.text) : std::nullopt;
        if (!at)
          return ScriptError{fileName_, c.line, "tap-name: no visible widget is named '" + c.text + "'"};
        input.Tap(*at);
        break;
      }
      case ScriptCommand::Kind::Drag: {
        // A drag from y 1000 to y 400 over 3 frames from frame 50 goes down at 1000 on frame 50,
        // moves to 800 and 600, and on frame 53 moves to 400 and lifts there.
        int step = frame - c.frame;
        if (step < 0 || step > c.frames) break;
        if (step == 0) {
          input.PointerDown(c.from);
          break;
        }
        float t = float(step) / float(c.frames);
        engine::Vec2 at{c.from.x + (c.to.x - c.from.x) * t, c.from.y + (c.to.y - c.from.y) * t};
        input.PointerMove(at);
        if (step == c.frames) input.PointerUp(at);
        break;
      }
      case ScriptCommand::Kind::Hold:
        // The pointer stays where it went down; the press counts as held in between.
        if (frame == c.frame) input.PointerDown(c.from);
        // Frames are at least 1, so the release comes on a later frame than the press.
        if (frame == c.frame + c.frames) input.PointerUp(c.from);
        break;
      case ScriptCommand::Kind::Key:
        if (c.frame == frame) {
          const engine::Key key = c.key == "home"        ? engine::Key::Home
                                  : c.key == "enter"     ? engine::Key::Enter
                                  : c.key == "backspace" ? engine::Key::Backspace
                                  : c.key == "k"         ? engine::Key::K
                                                         : engine::Key::Escape;
          // Press and release go in together, so no key stays down into the next frame.
          input.KeyDown(key);
          input.KeyUp(key);
        }
        break;
      // The remaining kinds are not input; the caller collects them through the queries below.
      default:
        break;
    }
  }
  return std::nullopt;
}

// Jumps on the same frame add up: +60 and -10 give 50. A frame without any gives 0.
int64_t SessionScript::ClockJumpAt(int frame) const {
  int64_t seconds = 0;
  for (const auto& c : commands_)
    if (c.kind == ScriptCommand::Kind::Clock && c.frame == frame) seconds += c.seconds;
  return seconds;
}

// Meant for the screenshot and dump kinds, the two for which the parser fills in file.
std::vector<std::string> SessionScript::FilesAt(ScriptCommand::Kind kind, int frame) const {
  std::vector<std::string> files;
  for (const auto& c : commands_)
    if (c.kind == kind && c.frame == frame) files.push_back(c.file);
  return files;
}

std::vector<std::string> SessionScript::ScreenshotsAt(int frame) const {
  return FilesAt(ScriptCommand::Kind::Screenshot, frame);
}

std::vector<std::string> SessionScript::DumpsAt(int frame) const {
  return FilesAt(ScriptCommand::Kind::Dump, frame);
}

// Changes are kept one by one in script order, so a loss and a gain on the same frame both reach
// the caller.
std::vector<bool> SessionScript::FocusChangesAt(int frame) const {
  std::vector<bool> changes;
  for (const auto& c : commands_)
    if (c.kind == ScriptCommand::Kind::Focus && c.frame == frame) changes.push_back(c.focus);
  return changes;
}

// A placement written twice for one frame is returned twice.
std::vector<std::string> SessionScript::RewardedAdsAt(int frame) const {
  std::vector<std::string> placements;
  for (const auto& c : commands_)
    if (c.kind == ScriptCommand::Kind::RewardedAd && c.frame == frame) placements.push_back(c.text);
  return placements;
}

// Stops at the first name that show turns down; popups shown before it stay. The callback must be
// set if a popup falls on this frame, since calling an empty std::function throws.
std::optional<ScriptError> SessionScript::ShowPopups(
    int frame, const std::function<bool(const std::string& name)>& show) const {
  for (const auto& c : commands_) {
    if (c.kind != ScriptCommand::Kind::Popup || c.frame != frame) continue;
    if (!show(c.text)) return ScriptError{fileName_, c.line, "no popup named '" + c.text + "'"};
  }
  return std::nullopt;
}

// True on the exact frame of the quit alone, so a caller that jumps over that frame does not see
// it.
bool SessionScript::QuitsAt(int frame) const {
  for (const auto& c : commands_)
    if (c.kind == ScriptCommand::Kind::Quit && c.frame == frame) return true;
  return false;
}

}  // namespace siege::shell
