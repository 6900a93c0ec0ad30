/*
 * Feeds key and pointer events to an Input and reads them back after BeginFrame, which turns what
 * was queued since the last call into the state of the new frame. Down and up edges and axis
 * movement last for that one frame, while held keys and buttons stay until released. The last test
 * covers a headless Application: clipboard, settings, quitting and a permission answer that waits
 * for DeliverCallbacks.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Input.h"

namespace siege::engine {
namespace {

TEST(Input, EdgesLastOneFrameAndHeldStateStays) {
  Input in;
  in.KeyDown(Key::Escape);
  in.PointerDown({100, 200});
  EXPECT_FALSE(in.GetKeyDown(Key::Escape)) << "queued until the frame starts";
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown(Key::Escape));
  EXPECT_TRUE(in.GetKey(Key::Escape));
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_EQ(in.MousePosition(), (Vec2{100, 200}));
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown(Key::Escape));
  EXPECT_TRUE(in.GetKey(Key::Escape));
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  in.KeyUp(Key::Escape);
  in.PointerUp({100, 200});
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyUp(Key::Escape));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(0));
}

TEST(Input, MouseXAxisIsThisFramesHorizontalMovement) {
  Input in;
  in.PointerDown({500, 900});
  in.BeginFrame();
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0) << "a press is no movement";
  in.PointerMove({520, 900});
  in.PointerMove({560, 880});
  in.BeginFrame();
  // The press at x 500 is the starting point, so the two moves to 520 and 560 add up to 60.
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 60 * Input::kMouseAxisScale);
  // Screen y grows downwards but the axis counts up as positive: 900 to 880 gives +20.
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), 20 * Input::kMouseAxisScale);
  EXPECT_EQ(in.PointerEvents().size(), 1u) << "moves of one frame merge";
  in.BeginFrame();
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0);
  EXPECT_FLOAT_EQ(in.GetAxis("Unknown"), 0);
}

TEST(Input, TapIsPressAndReleaseInOrder) {
  Input in;
  in.Tap({10, 20});
  in.BeginFrame();
  ASSERT_EQ(in.PointerEvents().size(), 2u);
  EXPECT_EQ(in.PointerEvents()[0].phase, PointerPhase::Down);
  EXPECT_EQ(in.PointerEvents()[1].phase, PointerPhase::Up);
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  // Both edges show in the same frame although the button is already up again, so code that polls
  // still sees a tap.
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(0));
}

TEST(Application, HeadlessClipboardPermissionAndVersion) {
  Application app(true);
  EXPECT_EQ(&Application::Current(), &app);
  app.SetClipboardText("内测QQ群");
  EXPECT_EQ(app.GetClipboardText(), "内测QQ群");
  EXPECT_EQ(Application::Version(), "0.1.0");
  EXPECT_EQ(app.TargetFrameRate(), 60);
  EXPECT_TRUE(app.ScreenNeverSleeps());

  std::optional<PermissionResult> answer;
  app.RequestPermission("READ_PHONE_STATE", [&](PermissionResult r) { answer = r; });
  EXPECT_FALSE(answer.has_value()) << "the answer comes later";
  app.DeliverCallbacks();
  EXPECT_EQ(answer, PermissionResult::Granted);
  EXPECT_FALSE(app.QuitRequested());
  app.Quit();
  EXPECT_TRUE(app.QuitRequested());
}

}  // namespace
}  // namespace siege::engine
