/*
 * Parses short input scripts and replays them into an Input, one Step before each BeginFrame,
 * checking what a frame then reports. Step queues the input of one frame and returns false once
 * the script has quit; screenshots and quitting go out through the two hooks. A malformed script
 * is refused by Parse with an exception, before anything plays.
 */
#include <gtest/gtest.h>

#include "engine/InputScript.h"

namespace siege::engine {
namespace {

TEST(InputScript, PlaysTapsDragsKeysAndShotsFrameByFrame) {
  auto script = InputScript::Parse(
      "# menu\n"
      "tap 540 1260\n"
      "drag 100 100 100 400 3\n"
      "shot after_drag.png\n"
      "key Escape\n"
      "wait 2\n"
      "quit\n");
  Input in;
  std::vector<std::string> shots;
  bool quit = false;
  InputScript::Hooks hooks{[&](const std::string& f) { shots.push_back(f); }, [&] { quit = true; }};
  struct Frame {
    bool down, up, held;
    float y;
  } frames[] = {
      {true, true, false, 1260},  // tap
      {true, false, true, 100},   // drag: press
      {false, false, true, 200}, {false, false, true, 300},
      {false, false, true, 400}, {false, true, false, 400},  // release
  };
  // A drag over 3 frames takes 5 steps: the press at y 100, moves to 200, 300 and 400 (a third of
  // the 300 pixels each), then a release at 400.
  for (const Frame& f : frames) {
    ASSERT_TRUE(script.Step(in, hooks));
    in.BeginFrame();
    EXPECT_EQ(in.GetMouseButtonDown(0), f.down);
    EXPECT_EQ(in.GetMouseButtonUp(0), f.up);
    EXPECT_EQ(in.GetMouseButton(0), f.held);
    EXPECT_NEAR(in.MousePosition().y, f.y, 1e-3);
  }
  EXPECT_TRUE(shots.empty());
  ASSERT_TRUE(script.Step(in, hooks));  // shot, then the key
  in.BeginFrame();
  EXPECT_EQ(shots, std::vector<std::string>{"after_drag.png"});
  EXPECT_TRUE(in.GetKeyDown(Key::Escape));
  // Both wait steps return true; the step after them reaches quit, calls the hook and returns
  // false, so it isn't counted.
  int waited = 0;
  while (script.Step(in, hooks)) ++waited, in.BeginFrame();
  EXPECT_EQ(waited, 2);
  EXPECT_TRUE(quit);
  EXPECT_EQ(InputScript::Parse("drag 0 0 10 10\n").Commands()[0].frames, 10) << "default frames";
}

TEST(InputScript, MalformedLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {{"tap 1\n", "script line 1: tap needs X Y"},
               {"wait 1\njump 3 4\n", "script line 2: unknown command 'jump'"},
               {"key F13\n", "script line 1: unknown key 'F13'"},
               {"tap 1 2 3\n", "script line 1: unexpected '3'"},
               {"drag 0 0 1 1 0\n", "script line 1: drag needs at least 1 frame"}};
  for (const Case& c : cases) {
    try {
      InputScript::Parse(c.text);
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace siege::engine
