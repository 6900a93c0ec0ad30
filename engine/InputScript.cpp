/*
 * Turns a text script into a list of commands and plays them into Input over successive frames.
 * Parse throws at the first line it rejects, so a bad script yields no partial result. Step
 * resumes where the last call stopped: next_ is the current command, progress_ counts frames
 * inside a drag or wait, and pendingKeyUp_ carries a key's release over to the following call.
 */
#include "engine/InputScript.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace siege::engine {

namespace {
[[noreturn]] void Fail(int line, const std::string& why) {
  throw std::runtime_error("script line " + std::to_string(line) + ": " + why);
}
}  // namespace

InputScript InputScript::Parse(std::string_view text) {
  InputScript script;
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // The cut comes before any parsing, so a '#' also ends the string of a text command.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::string verb;
    if (!(words >> verb)) continue;
    // Wait is the starting kind, which is why the wait branch below sets none.
    Command c{Command::Wait};
    c.line = lineNo;
    auto point = [&](Vec2& p) {
      if (!(words >> p.x >> p.y)) Fail(lineNo, verb + " needs X Y");
    };
    if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
      c.kind = verb == "tap"    ? Command::Tap
               : verb == "down" ? Command::Down
               : verb == "move" ? Command::Move
                                : Command::Up;
      point(c.a);
    } else if (verb == "drag") {
      c.kind = Command::Drag;
      point(c.a);
      point(c.b);
      c.frames = 10;
      if (int frames = 0; words >> frames) {
        if (frames < 1) Fail(lineNo, "drag needs at least 1 frame");
        c.frames = frames;
      }
    } else if (verb == "key") {
      c.kind = Command::Key;
      // Other doubles as "no key pending" in Step, so a key command must not carry it.
      if (!(words >> c.text) || Input::KeyFromName(c.text) == siege::engine::Key::Other)
        Fail(lineNo, "unknown key '" + c.text + "'");
    } else if (verb == "text") {
      c.kind = Command::Text;
      std::getline(words >> std::ws, c.text);
    } else if (verb == "wait") {
      if (!(words >> c.frames) || c.frames < 0) Fail(lineNo, "wait needs a frame count");
    } else if (verb == "shot") {
      c.kind = Command::Shot;
      if (!(words >> c.text)) Fail(lineNo, "shot needs a file name");
    } else if (verb == "quit") {
      c.kind = Command::Quit;
    } else {
      Fail(lineNo, "unknown command '" + verb + "'");
    }
    std::string extra;
    // A text command has already taken the rest of its line, spaces included; other kinds must
    // have used up every word.
    if (c.kind != Command::Text && words >> extra) Fail(lineNo, "unexpected '" + extra + "'");
    script.commands_.push_back(std::move(c));
  }
  return script;
}

InputScript InputScript::Load(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read script " + path.string());
  std::stringstream all;
  all << in.rdbuf();
  return Parse(all.str());
}

bool InputScript::Step(Input& input, const Hooks& hooks) {
  // The release takes no frame of its own: the next command still runs in this call.
  if (pendingKeyUp_ != Key::Other) {
    input.KeyUp(pendingKeyUp_);
    pendingKeyUp_ = Key::Other;
  }
  while (next_ < commands_.size()) {
    const Command& c = commands_[next_];
    switch (c.kind) {
      case Command::Shot:
        if (hooks.shot) hooks.shot(c.text);
        ++next_;
        continue;  // takes no frame
      case Command::Quit:
        if (hooks.quit) hooks.quit();
        ++next_;
        // Ends this call with false even if commands follow; next_ has already moved past the
        // quit.
        return false;
      case Command::Tap:
        input.Tap(c.a);
        break;
      case Command::Down:
        input.PointerDown(c.a);
        break;
      case Command::Move:
        input.PointerMove(c.a);
        break;
      case Command::Up:
        input.PointerUp(c.a);
        break;
      case Command::Text:
        input.TextInput(c.text);
        break;
      case Command::Key:
        input.KeyDown(Input::KeyFromName(c.text));
        pendingKeyUp_ = Input::KeyFromName(c.text);
        break;
      case Command::Wait:
        // With wait 2 two calls return here; the third resets the counter and goes straight on to
        // the next command. Wait 0 takes no frame.
        if (progress_ < c.frames) {
          ++progress_;
          return true;
        }
        progress_ = 0;
        ++next_;
        continue;
      case Command::Drag: {
        // Frame 0 presses, frames 1..N move, frame N+1 releases.
        if (progress_ == 0) {
          input.PointerDown(c.a);
        } else if (progress_ <= c.frames) {
          // With 10 frames t runs from 0.1 to 1.0, so the last move lands on b before the release.
          // The whole drag takes 12 calls.
          float t = float(progress_) / float(c.frames);
          input.PointerMove(c.a + (c.b - c.a) * t);
        } else {
          input.PointerUp(c.b);
          progress_ = 0;
          ++next_;
          return true;
        }
        ++progress_;
        return true;
      }
    }
    ++next_;
    return true;
  }
  // Reached when no command is left to use this frame, for instance after a final wait or shot.
  return !Done();
}

}  // namespace siege::engine
